// Golden frames: a frame the game presented, compared pixel for pixel with a
// picture kept in tests/golden/.
//
// The comparison is of decoded pixels (red, green, blue), never of file
// bytes: the generated PNG files differ with the libpng and zlib versions,
// their pixels do not.
//
// Refreshing a golden frame: when a change alters a frame on purpose, the
// test fails and writes the frame it saw as a PNG into golden_frames/ in the
// build folder (the failure message gives the full path). Look at it; when
// it is right, copy it over tests/golden/<name>.png and commit it with the
// change. A missing golden file fails the same way, which is how a new one
// is made.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "tools/png_writer.h"

namespace golden_frames {

struct Frame {
  int w = 0, h = 0;
  std::vector<platform::Color> pixels;
};

// The frame the last flip showed.
inline Frame TakeFrame() {
  return {platform::LastPresentedWidth(), platform::LastPresentedHeight(),
          platform::LastPresentedFrame()};
}

// Where a frame that differs from its golden picture is written.
inline std::filesystem::path NewFramesFolder() {
  return std::filesystem::path(KELVARIN_GAME_DIR).parent_path() / "golden_frames";
}

inline std::string WriteNewFrame(const std::string& name, const Frame& frame) {
  const std::filesystem::path path = NewFramesFolder() / (name + ".png");
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const std::string png = tools::EncodePng(frame.w, frame.h, frame.pixels.data(), false);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return out.good() && !png.empty() ? path.string() : "(could not write " + path.string() + ")";
}

// The kept golden picture's pixels, read through the game's own picture
// loader (the platform must be started); empty when it cannot be read.
inline Frame LoadGolden(const std::string& name) {
  const std::string path = std::string(KELVARIN_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  Frame golden;
  const int handle = platform::LoadPicture(path);
  if (handle <= 0 || !platform::GetPictureSize(handle, &golden.w, &golden.h)) return {};
  golden.pixels.reserve(static_cast<size_t>(golden.w) * golden.h);
  for (int y = 0; y < golden.h; ++y) {
    for (int x = 0; x < golden.w; ++x) {
      golden.pixels.push_back(platform::GetPicturePixel(handle, x, y));
    }
  }
  platform::DeletePicture(handle);
  return golden;
}

// Compares the colours only: the loader keys (255, 0, 255) pixels out as
// transparent, the colour itself stays.
inline void ExpectMatchesGolden(const std::string& name, const Frame& frame) {
  SCOPED_TRACE(name);
  ASSERT_EQ(frame.w, 640);
  ASSERT_EQ(frame.h, 480);
  ASSERT_EQ(frame.pixels.size(), 640u * 480u);
  const Frame golden = LoadGolden(name);
  if (golden.pixels.empty()) {
    ADD_FAILURE() << "no golden picture tests/golden/" << name << ".png; the frame seen is "
                  << WriteNewFrame(name, frame);
    return;
  }
  ASSERT_EQ(golden.w, frame.w);
  ASSERT_EQ(golden.h, frame.h);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    if ((frame.pixels[i] & 0xFFFFFFu) == (golden.pixels[i] & 0xFFFFFFu)) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return;
  ADD_FAILURE() << differing << " pixels differ from tests/golden/" << name
                << ".png, the first at ("
                << first % frame.w << ", " << first / frame.w << "): 0x" << std::hex
                << (frame.pixels[first] & 0xFFFFFFu) << " against 0x"
                << (golden.pixels[first] & 0xFFFFFFu) << std::dec
                << ". The frame seen is " << WriteNewFrame(name, frame)
                << "; look at it and, when the change is meant, copy it over the golden picture.";
}

}  // namespace golden_frames
