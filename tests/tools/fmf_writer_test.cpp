// The map writer: the bytes it writes and what the game's reader makes of
// them.
#include "tools/fmf_writer.h"

#include <gtest/gtest.h>

#include "world/fmf_map.h"
#include "world/stage_fixture.h"

namespace {

using stage_test::ScratchFolderTest;

// Assembles four bytes little-endian; the top byte is widened to uint32_t before the 24-bit shift
// so a value of 0x80 or more cannot land in int's sign bit.
uint32_t U32At(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
         (static_cast<uint8_t>(bytes[at + 2]) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

TEST(FmfWriter, EncodesChipsAsSheetRowAndColumn) {
  struct Case {
    int chip;
    uint16_t want;
  };
  // A chip number becomes (chip / 16) in the high byte and (chip % 16) in the low byte, e.g. 18
  // gives row 1, column 2 = 0x0102, and 528 gives row 33 = 0x2100.
  const Case cases[] = {{0, 0x0000}, {15, 0x000F}, {16, 0x0100}, {18, 0x0102},
                        {128, 0x0800}, {511, 0x1F0F}, {528, 0x2100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    EXPECT_EQ(EncodeFmfChip(c.chip), c.want);
  }
}

TEST(FmfWriter, HeaderDescribesTheLayersThatFollow) {
  FmfImage map = MakeFmfImage(3, 2, 5);
  map.chipWidth = 32;
  map.chipHeight = 16;
  const std::string bytes = EncodeFmfFile(map);
  // Twenty header bytes, then 3 x 2 cells x 2 bytes x 5 layers = 60 data bytes.
  ASSERT_EQ(bytes.size(), 20u + 3 * 2 * 2 * 5);
  EXPECT_EQ(bytes.substr(0, 4), "FMF_");
  EXPECT_EQ(U32At(bytes, 4), 3u * 2 * 2 * 5);
  EXPECT_EQ(U32At(bytes, 8), 3u);
  EXPECT_EQ(U32At(bytes, 12), 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 32);
  EXPECT_EQ(static_cast<uint8_t>(bytes[17]), 16);
  EXPECT_EQ(static_cast<uint8_t>(bytes[18]), 5);
  // The last header byte is the bits per cell, 16 here because no depth was passed.
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 16);
}

TEST(FmfWriter, EightBitMapsStoreTheLowByte) {
  // Fill 0, eight bits per cell: the 2 x 1 layer takes two data bytes, so 22 in all.
  FmfImage map = MakeFmfImage(2, 1, 1, 0, 8);
  SetFmfImageCell(map, 0, 1, 0, 0x1234);
  const std::string bytes = EncodeFmfFile(map);
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(U32At(bytes, 4), 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[19]), 8);
  EXPECT_EQ(static_cast<uint8_t>(bytes[20]), 0x00);
  // Only the low byte 0x34 of 0x1234 is kept.
  EXPECT_EQ(static_cast<uint8_t>(bytes[21]), 0x34);
}

TEST(FmfWriter, CellsOutsideTheMapAreIgnored) {
  FmfImage map = MakeFmfImage(4, 3, 2, 7);
  SetFmfImageCell(map, 0, -1, 0, 1);
  SetFmfImageCell(map, 0, 4, 0, 1);
  SetFmfImageCell(map, 0, 0, 3, 1);
  SetFmfImageCell(map, 2, 0, 0, 1);
  // Four writes fall outside width, height or layer count and change nothing; the 10 x 10 fill
  // keeps 2 x 2 cells, so 24 sevens lose 4 to nines.
  FillFmfImageRect(map, 1, 2, 1, 10, 10, 9);  // clipped to columns 2-3, rows 1-2
  int sevens = 0, nines = 0;
  for (const auto& layer : map.layers) {
    for (const uint16_t v : layer) {
      sevens += v == 7;
      nines += v == 9;
    }
  }
  EXPECT_EQ(sevens, 24 - 4);
  EXPECT_EQ(nines, 4);
  EXPECT_EQ(GetFmfImageCell(map, 1, 3, 2), 9);
  // A read outside the map gives kFmfEmptyCell rather than a neighbouring cell.
  EXPECT_EQ(GetFmfImageCell(map, 1, 4, 2), kFmfEmptyCell);
}

class FmfWriterFileTest : public ScratchFolderTest {};

TEST_F(FmfWriterFileTest, WrittenFilesReadBackCellForCell) {
  FmfImage map = MakeFmfImage(5, 4, 3);
  for (int layer = 0; layer < 3; ++layer) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Each cell gets a value distinct per layer, row and column, all above 0x8000, so a
        // swapped index or a lost top bit would show on read-back.
        SetFmfImageCell(map, layer, x, y, static_cast<uint16_t>(layer * 1000 + y * 10 + x + 0xA000));
      }
    }
  }
  ASSERT_TRUE(WriteFmfFile("deep/folder/test.fmf", map));  // makes its folders
  FmfMap reader;
  ASSERT_TRUE(LoadFmfMap(reader, "deep/folder/test.fmf"));
  EXPECT_EQ(GetFmfWidth(reader), 5u);
  EXPECT_EQ(GetFmfHeight(reader), 4u);
  for (int layer = 0; layer < 3; ++layer) {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        ASSERT_EQ(GetFmfCell(reader, static_cast<uint8_t>(layer), x, y),
                  layer * 1000 + y * 10 + x + 0xA000);
      }
    }
  }
}

TEST_F(FmfWriterFileTest, RewritingReplacesTheWholeFile) {
  ASSERT_TRUE(WriteFmfFile("m.fmf", MakeFmfImage(20, 20, 5)));
  ASSERT_TRUE(WriteFmfFile("m.fmf", MakeFmfImage(2, 2, 1)));
  // 2 x 2 x 1 x 2 bytes plus the 20-byte header; any tail left from the 20 x 20 x 5 file would
  // make it longer.
  EXPECT_EQ(ReadFile("m.fmf").size(), 20u + 8u);
}

}  // namespace
