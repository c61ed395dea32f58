// The tile-map file reader: header checks, cell reads, and damaged files
// that must load whole or fail cleanly.
#include "world/fmf_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/fmf_writer.h"
#include "world/stage_fixture.h"

namespace {

using stage_test::ScratchFolderTest;

class FmfMapTest : public ScratchFolderTest {
 protected:
  // A 3 x 2 map of two 16-bit layers with distinct cells.
  static FmfImage SmallMap() {
    FmfImage map = MakeFmfImage(3, 2, 2);
    for (int layer = 0; layer < 2; ++layer) {
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          SetFmfImageCell(map, layer, x, y, static_cast<uint16_t>(0x0100 * (layer + 1) + y * 3 + x));
        }
      }
    }
    return map;
  }

  static void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
};

// dataSize 24 is 3 x 2 cells, 2 bytes each, in 2 layers; the chip sizes set on the image come back
// unchanged from the header.
TEST_F(FmfMapTest, ReadsHeaderAndLittleEndianCellsOfEveryLayer) {
  FmfImage image = SmallMap();
  image.chipWidth = 32;
  image.chipHeight = 24;
  WriteFile("a.fmf", EncodeFmfFile(image));
  FmfMap map;
  ASSERT_TRUE(LoadFmfMap(map, "a.fmf"));
  EXPECT_EQ(map.dataSize, 24u);
  EXPECT_EQ(map.chipWidth, 32);
  EXPECT_EQ(map.chipHeight, 24);
  EXPECT_EQ(map.layerCount, 2);
  EXPECT_EQ(map.bitsPerCell, 16);
  EXPECT_EQ(GetFmfCell(map, 0, 0, 0), 0x0100);
  // Cell (2, 1) of layer 0 has row-major index 1 * 3 + 2 = 5, so SmallMap wrote 0x0100 + 5 there.
  EXPECT_EQ(GetFmfCell(map, 0, 2, 1), 0x0105);
  EXPECT_EQ(GetFmfCell(map, 1, 1, 0), 0x0201);
  EXPECT_EQ(GetFmfCell(map, 1, 2, 1), 0x0205);
  // Layer 1 starts width x height x 2 bytes into the data.
  ASSERT_NE(GetFmfLayer(map, 1), nullptr);
  EXPECT_EQ(GetFmfLayer(map, 1) - GetFmfLayer(map, 0), 12);
}

TEST_F(FmfMapTest, EightBitLayersHoldOneByteACell) {
  // The 2 x 2 layers hold one byte a cell, so layer 1 starts 2 * 2 = 4 bytes after layer 0, as
  // checked below.
  FmfImage image = MakeFmfImage(2, 2, 2, 0, 8);
  SetFmfImageCell(image, 1, 1, 1, 0xF5);
  WriteFile("b.fmf", EncodeFmfFile(image));
  FmfMap map;
  ASSERT_TRUE(LoadFmfMap(map, "b.fmf"));
  EXPECT_EQ(GetFmfCell(map, 1, 1, 1), 0xF5);
  // A cell never set reads 0, not -1, since it is inside the map.
  EXPECT_EQ(GetFmfCell(map, 1, 0, 1), 0);
  EXPECT_EQ(GetFmfLayer(map, 1) - GetFmfLayer(map, 0), 4);
}

TEST_F(FmfMapTest, ReadsOutsideTheMapOrItsLayersGiveMinusOne) {
  WriteFile("a.fmf", EncodeFmfFile(SmallMap()));
  FmfMap map;
  ASSERT_TRUE(LoadFmfMap(map, "a.fmf"));
  struct Case {
    uint8_t layer;
    int64_t x, y;
  };
  // Each case misses by one coordinate: x or y at -1 or equal to the width (3) or height (2),
  // layer equal to layerCount (2) or 255, and x at plus or minus 2^32, which would land on 0 if
  // only the low 32 bits were checked.
  const Case cases[] = {{0, -1, 0}, {0, 0, -1}, {0, 3, 0}, {0, 0, 2}, {2, 0, 0},
                        {255, 1, 1}, {0, 4294967296LL, 0}, {0, -4294967296LL, 0}};
  for (const Case& c : cases) {
    // The layer goes through int{} so gtest prints a number rather than a uint8_t character.
    SCOPED_TRACE(testing::Message() << int{c.layer} << " " << c.x << "," << c.y);
    EXPECT_EQ(GetFmfCell(map, c.layer, c.x, c.y), -1);
  }
  EXPECT_EQ(GetFmfLayer(map, 2), nullptr);
}

TEST_F(FmfMapTest, NothingLoadedReadsNothingAndFreesHarmlessly) {
  FmfMap map;
  EXPECT_EQ(map.cells, nullptr);
  EXPECT_EQ(GetFmfLayer(map, 0), nullptr);
  EXPECT_EQ(GetFmfCell(map, 0, 0, 0), -1);
  // Freeing twice on a map that never loaded must not fault and must leave cells null.
  FreeFmfMap(map);
  FreeFmfMap(map);
  EXPECT_EQ(map.cells, nullptr);
}

TEST_F(FmfMapTest, BadHeadersFailWithNothingLoaded) {
  const std::string good = EncodeFmfFile(SmallMap());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string wrongMagic = good;
  wrongMagic[3] = 'X';
  std::string zeroWidth = good;
  // The patches below rely on this header layout: data size at byte 4, width at 8, height at 12,
  // layer count at byte 18, each little-endian.
  PutU32(zeroWidth, 8, 0);
  std::string zeroHeight = good;
  PutU32(zeroHeight, 12, 0);
  std::string sizeShortByOne = good;
  // 23 is one byte short of the 24 bytes that two 3 x 2 layers of 16-bit cells need.
  PutU32(sizeShortByOne, 4, 23);
  std::string tooManyLayers = good;
  tooManyLayers[18] = 3;  // three layers do not fit in 24 bytes
  std::string eightBitClaimTooWide = good;
  PutU32(eightBitClaimTooWide, 8, 0xFFFFFFFFu);  // width x height overflows 32 bits
  std::string hugeDataSize = good;
  PutU32(hugeDataSize, 4, 0xFFFFFFFFu);  // far more than the file holds
  const Case cases[] = {
      {"empty file", ""},
      {"19 header bytes", good.substr(0, 19)},
      {"wrong magic", wrongMagic},
      {"width 0", zeroWidth},
      {"height 0", zeroHeight},
      {"data size short of the layers", sizeShortByOne},
      {"more layers than data", tooManyLayers},
      {"width beyond the data", eightBitClaimTooWide},
      {"data size beyond the file", hugeDataSize},
      {"data cut one byte short", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.fmf", c.bytes);
    FmfMap map;
    // A good file first, so a failure must also drop what was loaded.
    WriteFile("good.fmf", good);
    ASSERT_TRUE(LoadFmfMap(map, "good.fmf"));
    // The second load reuses the map that already holds good.fmf, so each case also checks that a
    // failed load leaves no earlier buffer behind.
    EXPECT_FALSE(LoadFmfMap(map, "bad.fmf"));
    EXPECT_EQ(map.cells, nullptr);
    EXPECT_EQ(GetFmfCell(map, 0, 0, 0), -1);
  }
}

TEST_F(FmfMapTest, MissingFileFails) {
  FmfMap map;
  EXPECT_FALSE(LoadFmfMap(map, "nowhere/map.fmf"));
  EXPECT_EQ(map.cells, nullptr);
}

TEST_F(FmfMapTest, ExtraBytesAfterTheDataAreIgnored) {
  // Bytes after dataSize are never read, so the trailing text changes no cell.
  WriteFile("a.fmf", EncodeFmfFile(SmallMap()) + "trailing");
  FmfMap map;
  ASSERT_TRUE(LoadFmfMap(map, "a.fmf"));
  EXPECT_EQ(GetFmfCell(map, 1, 2, 1), 0x0205);
}

TEST_F(FmfMapTest, FileNamesMatchWhateverTheirLetterCase) {
  WriteFile("Data/MAP.FMF", EncodeFmfFile(SmallMap()));
  FmfMap map;
  // The file was written as Data/MAP.FMF, so the load must match the folder and the name without
  // regard to case.
  EXPECT_TRUE(LoadFmfMap(map, "data/map.fmf"));
}

TEST_F(FmfMapTest, EveryTruncationFailsCleanly) {
  const std::string good = EncodeFmfFile(SmallMap());
  // Every prefix from 0 bytes to one short of the whole file is tried, so cuts fall in the header
  // and in the cell data alike.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFile("cut.fmf", good.substr(0, length));
    FmfMap map;
    EXPECT_FALSE(LoadFmfMap(map, "cut.fmf"));
    EXPECT_EQ(map.cells, nullptr);
  }
}

TEST_F(FmfMapTest, EveryBitFlipLoadsConsistentlyOrFails) {
  const std::string good = EncodeFmfFile(SmallMap());
  int loaded = 0, failed = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      SCOPED_TRACE(testing::Message() << "byte " << at << " bit " << bit);
      std::string bytes = good;
      // Each of the 8 bits of each byte is flipped alone, giving 8 x good.size() variants.
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
      WriteFile("flip.fmf", bytes);
      FmfMap map;
      if (!LoadFmfMap(map, "flip.fmf")) {
        ++failed;
        EXPECT_EQ(map.cells, nullptr);
        continue;
      }
      ++loaded;
      // Whatever loaded must describe only bytes that were read: every cell
      // of every layer lies inside the buffer.
      const uint64_t cellBytes = map.bitsPerCell == 8 ? 1 : 2;
      // Sizes are multiplied in 64 bits, so a flipped width or height cannot wrap this check round
      // to a small number.
      ASSERT_GE(static_cast<uint64_t>(map.dataSize),
                uint64_t{map.width} * map.height * cellBytes * map.layerCount);
      for (uint8_t layer = 0; layer < map.layerCount; ++layer) {
        for (uint32_t y = 0; y < map.height; ++y) {
          for (uint32_t x = 0; x < map.width; ++x) {
            // Inside the loaded dimensions a read must never give -1; every in-range cell is a
            // byte or a 16-bit value.
            const int32_t v = GetFmfCell(map, layer, x, y);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 0xFFFF);
          }
        }
      }
    }
  }
  // Flips of the cell data and of the unused chip size load; flips of the
  // magic and of the size fields fail.
  EXPECT_GT(loaded, 0);
  // Both outcomes must occur, so the flips exercise both the accept path and the reject path.
  EXPECT_GT(failed, 0);
}

}  // namespace
