// Small game folders made by the tests: a temporary folder the test runs in,
// BMP and WAV fixtures made with the tools' writers, and picture files written in the exact shape the
// picture-load lists expect, with colours that tell every file and cell apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/area_pictures.h"
#include "core/game_state.h"
#include "core/picture_loads.h"
#include "core/pictures.h"
#include "core/sound.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"
#include "tools/bmp_writer.h"
#include "tools/wav_writer.h"

namespace fixture_files {

using test_support::WriteFile;

// A 24-bit BMP of w x h pixels; pixel(x, y) gives 0x00RRGGBB.
template <typename PixelFn>
std::string EncodeBmp(int w, int h, PixelFn pixel) {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(pixel(x, y));
  }
  return tools::EncodeBmp24(w, h, pixels.data());
}

// A 16-bit mono PCM WAV of `ms` milliseconds of a quiet square wave.
inline std::string EncodeWav(int ms, int rate = 22050) {
  const uint32_t count = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
  std::vector<int16_t> samples(count);
  for (uint32_t i = 0; i < count; ++i) samples[i] = (i / 20) % 2 ? 1024 : -1024;
  return tools::EncodeWav16Mono(rate, samples);
}

// ---- picture files in the shape the loads expect ------------------------------

inline const std::vector<PictureFileShape>& AllPictureFiles() {
  static const std::vector<PictureFileShape> files = ListPictureFiles();
  return files;
}

inline const PictureFileShape* FindPictureFile(const std::string& path) {
  for (const PictureFileShape& file : AllPictureFiles()) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

// A number for each file name, so that every file has colours of its own.
inline int FileNumber(const std::string& path) {
  static std::map<std::string, int> numbers;
  auto it = numbers.find(path);
  if (it == numbers.end()) it = numbers.emplace(path, static_cast<int>(numbers.size()) + 1).first;
  return it->second;
}

// The colour of cell `cell` of a fixture file (0x00RRGGBB); never the
// transparent magenta.
inline uint32_t CellColor(const std::string& path, int cell) {
  const int n = FileNumber(path);
  const uint32_t r = static_cast<uint32_t>(n % 200);
  const uint32_t g = static_cast<uint32_t>(n / 200 % 200);
  const uint32_t b = static_cast<uint32_t>(cell % 250);
  return (r << 16) | (g << 8) | b;
}

inline uint32_t Rgb(platform::Color c) { return c & 0x00FFFFFFu; }

// Cell size of equal-row fixtures.
inline constexpr int kRowCellW = 6;
inline constexpr int kRowCellH = 5;
// Size of whole-picture fixtures.
inline constexpr int kWholeW = 7;
inline constexpr int kWholeH = 3;

// Writes one file so that every load of it cuts as intended: grid cells and
// equal-row cells carry CellColor(path, cell index); a hand-cut file carries
// CellColor(path, 1 + index of the rectangle a pixel lies in), 0 elsewhere.
inline void WritePictureFile(const std::string& path) {
  const PictureFileShape* shape = FindPictureFile(path);
  ASSERT_NE(shape, nullptr) << path;
  const PictureLoad* grid = nullptr;
  const PictureLoad* handCut = nullptr;
  for (const PictureLoad* load : shape->loads) {
    if (load->cut == PictureCut::Grid && grid == nullptr) grid = load;
    if (load->cut == PictureCut::HandCut) handCut = load;
  }
  std::string bytes;
  if (grid != nullptr) {
    bytes = EncodeBmp(shape->width, shape->height, [&](int x, int y) {
      return CellColor(path, (y / grid->cellH) * grid->across + x / grid->cellW);
    });
  } else if (shape->equalRowCells > 0) {
    bytes = EncodeBmp(shape->equalRowCells * kRowCellW, kRowCellH,
                      [&](int x, int) { return CellColor(path, x / kRowCellW); });
  } else if (handCut != nullptr) {
    bytes = EncodeBmp(shape->minWidth, shape->minHeight, [&](int x, int y) {
      for (size_t r = 0; r < handCut->rects.size(); ++r) {
        const PictureCutRect& rect = handCut->rects[r];
        if (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h) {
          return CellColor(path, static_cast<int>(r) + 1);
        }
      }
      return CellColor(path, 0);
    });
  } else {
    bytes = EncodeBmp(kWholeW, kWholeH, [&](int, int) { return CellColor(path, 0); });
  }
  WriteFile(path, bytes);
}

// Writes the files of a list of loads (once each).
inline void WritePictureFiles(std::span<const PictureLoad> loads, int setNumber = 0) {
  for (const PictureLoad& load : loads) {
    const std::string path = GetPicturePath(load, setNumber);
    if (!std::filesystem::exists(path)) WritePictureFile(path);
  }
}

// Checks that the entries of a load hold the right cells of its file.
inline void ExpectLoadFilled(const PictureLoad& load, int setNumber = 0) {
  const std::string path = GetPicturePath(load, setNumber);
  SCOPED_TRACE(std::string(GetPictureTargetName(load.target)) + " row " + std::to_string(load.row) +
               " from " + path);
  const int32_t* row = GetPictureTargetEntries(load.target, load.row);
  ASSERT_NE(row, nullptr);
  const PictureFileShape* shape = FindPictureFile(path);
  ASSERT_NE(shape, nullptr);
  const bool sizedByGrid = shape->width > 0;
  for (int k = 0; k < load.cells; ++k) {
    const int32_t handle = row[load.first + k];
    ASSERT_GT(handle, 0) << "entry " << load.first + k;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::GetPictureSize(handle, &w, &h));
    switch (load.cut) {
      case PictureCut::Grid:
        EXPECT_EQ(w, load.cellW);
        EXPECT_EQ(h, load.cellH);
        EXPECT_EQ(Rgb(platform::GetPicturePixel(handle, 0, 0)), CellColor(path, k));
        break;
      case PictureCut::EqualRow:
        if (!sizedByGrid) {
          EXPECT_EQ(w, kRowCellW);
          EXPECT_EQ(h, kRowCellH);
        }
        EXPECT_EQ(Rgb(platform::GetPicturePixel(handle, 0, 0)), CellColor(path, k));
        break;
      case PictureCut::Whole:
        if (!sizedByGrid && shape->equalRowCells == 0 && shape->minWidth == 0) {
          EXPECT_EQ(w, kWholeW);
          EXPECT_EQ(h, kWholeH);
        }
        if (shape->minWidth == 0) {
          EXPECT_EQ(Rgb(platform::GetPicturePixel(handle, 0, 0)), CellColor(path, 0));
        }
        break;
      case PictureCut::HandCut:
        EXPECT_EQ(w, shape->minWidth);
        EXPECT_EQ(h, shape->minHeight);
        for (size_t r = 0; r < load.rects.size(); ++r) {
          const PictureCutRect& rect = load.rects[r];
          const int32_t cut = row[rect.entry];
          ASSERT_GT(cut, 0) << "cut entry " << rect.entry;
          ASSERT_TRUE(platform::GetPictureSize(cut, &w, &h));
          EXPECT_EQ(w, rect.w);
          EXPECT_EQ(h, rect.h);
          EXPECT_EQ(Rgb(platform::GetPicturePixel(cut, 0, 0)),
                    CellColor(path, static_cast<int>(r) + 1));
        }
        break;
    }
  }
}

// Every entry of a table zero?
template <size_t N>
bool AllZero(const int32_t (&entries)[N]) {
  for (int32_t e : entries) {
    if (e != 0) return false;
  }
  return true;
}
template <size_t Rows, size_t Cols>
bool AllZero(const int32_t (&table)[Rows][Cols]) {
  for (const auto& row : table) {
    if (!AllZero(row)) return false;
  }
  return true;
}

// Every picture and sound global back to its start value (the platform has
// just been reset, so the handles they held mean nothing any more).
inline void ResetPictureAndSoundGlobals() {
  ForgetPictureHandles();
  ResetSoundGlobals();
}

// Runs each test in a fresh temporary game folder with a fresh headless
// platform, and puts everything back afterwards.
class GameFolderTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
    platform::HeadlessConfig config;
    config.recordDraws = true;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    ResetPictureAndSoundGlobals();
  }

  void TearDown() override {
    ResetPictureAndSoundGlobals();
    platform::StopPlatform();
    ScratchFolderTest::TearDown();
  }

  // Removes the data folder (to show that a kept set does not read its files again).
  void RemoveData() { std::filesystem::remove_all(folder_ / "data"); }
};

}  // namespace fixture_files
