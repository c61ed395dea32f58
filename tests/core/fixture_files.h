// Small game folders made by the tests: a temporary folder the test runs in,
// tiny BMP and WAV writers, and picture files written in the exact shape the
// picture-load lists expect, with colours that tell every file and cell apart.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

namespace fixture_files {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of w x h pixels; pixel(x, y) gives 0x00RRGGBB.
template <typename PixelFn>
std::string EncodeBmp(int w, int h, PixelFn pixel) {
  const int rowBytes = (w * 3 + 3) & ~3;
  const uint32_t dataBytes = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(h);
  std::string s;
  s.reserve(54 + dataBytes);
  s += "BM";
  PutLe(s, 54 + dataBytes, 4);
  PutLe(s, 0, 4);
  PutLe(s, 54, 4);
  PutLe(s, 40, 4);
  PutLe(s, static_cast<uint32_t>(w), 4);
  PutLe(s, static_cast<uint32_t>(h), 4);
  PutLe(s, 1, 2);
  PutLe(s, 24, 2);
  PutLe(s, 0, 4);
  PutLe(s, dataBytes, 4);
  PutLe(s, 2835, 4);
  PutLe(s, 2835, 4);
  PutLe(s, 0, 4);
  PutLe(s, 0, 4);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = s.size();
    for (int x = 0; x < w; ++x) {
      const uint32_t c = pixel(x, y);
      s.push_back(static_cast<char>(c & 0xFF));
      s.push_back(static_cast<char>((c >> 8) & 0xFF));
      s.push_back(static_cast<char>((c >> 16) & 0xFF));
    }
    while (s.size() - start < static_cast<size_t>(rowBytes)) s.push_back('\0');
  }
  return s;
}

// A 16-bit mono PCM WAV of `ms` milliseconds of a quiet square wave.
inline std::string EncodeWav(int ms, int rate = 22050) {
  const uint32_t samples = static_cast<uint32_t>(static_cast<int64_t>(rate) * ms / 1000);
  std::string s = "RIFF";
  PutLe(s, 36 + samples * 2, 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, 1, 2);
  PutLe(s, 1, 2);
  PutLe(s, static_cast<uint32_t>(rate), 4);
  PutLe(s, static_cast<uint32_t>(rate) * 2, 4);
  PutLe(s, 2, 2);
  PutLe(s, 16, 2);
  s += "data";
  PutLe(s, samples * 2, 4);
  for (uint32_t i = 0; i < samples; ++i) PutLe(s, (i / 20) % 2 ? 0x0400 : 0xFC00, 2);
  return s;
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
  AreaIndex = 0;
  FreeCommonGraphics();  // with the AREA set: AreaIndex -1
  StagePicturesLoaded = 1;
  FreeStageEnemyGraphics();
  SceneryLoaded = 1;
  FreeSceneryGraphics();
  ReleaseAllSounds();
  for (int id = 0; id < kSoundEffectSlots; ++id) {
    SeVolumePercent[id] = 0;
    SeCooldown[id] = 0;
    SeRequested[id] = 0;
  }
  for (int slot = 0; slot < kMusicSlots; ++slot) MusicSlotVolume[slot] = 255;
  MusicFade = 1000;
  LoadedTrack = -1;
  PlayingSlot = -1;
  RequestedSlot = -1;
  FadingSlot = -1;
  StageTrack = -1;
  TrappedTextHeight = 0;
}

// Runs each test in a fresh temporary game folder with a fresh headless
// platform, and puts everything back afterwards.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kelvarin_core_XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder_ = made;
    oldFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    platform::HeadlessConfig config;
    config.recordDraws = true;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    ResetPictureAndSoundGlobals();
  }

  void TearDown() override {
    ResetPictureAndSoundGlobals();
    platform::StopPlatform();
    std::filesystem::current_path(oldFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Removes the data folder (to show that a kept set does not read its files again).
  void RemoveData() { std::filesystem::remove_all(folder_ / "data"); }

  std::filesystem::path folder_;
  std::filesystem::path oldFolder_;
};

}  // namespace fixture_files
