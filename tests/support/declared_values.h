// The values the game's globals are declared with, kept before any test
// runs, so a test can check that a reset routine puts each of its globals
// back to exactly that value.
//
// The globals are constant-initialized, which the language finishes before
// any dynamic initialization: a DeclaredValue built at namespace scope of a
// test file reads the declared bytes, whatever order the tests run in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace test_support {

struct DeclaredValue {
  const char* name;
  void* global;
  std::vector<uint8_t> bytes;
};

template <typename T>
DeclaredValue Declared(const char* name, T& global) {
  const auto* first = reinterpret_cast<const uint8_t*>(&global);
  return {name, &global, std::vector<uint8_t>(first, first + sizeof global)};
}

// Writes a pattern no global is declared with over every global of the list.
inline constexpr uint8_t kScribble = 0xA5;
inline void ScribbleOver(std::span<const DeclaredValue> values) {
  for (const DeclaredValue& value : values) std::memset(value.global, kScribble, value.bytes.size());
}

// Every global of the list holds its declared bytes.
inline void ExpectDeclaredValues(std::span<const DeclaredValue> values) {
  for (const DeclaredValue& value : values) {
    EXPECT_EQ(std::memcmp(value.global, value.bytes.data(), value.bytes.size()), 0)
        << value.name << " is not back to its declared value";
  }
}

// Every global of the list still holds the pattern ScribbleOver wrote: no
// reset touched it.
inline void ExpectStillScribbled(std::span<const DeclaredValue> values) {
  for (const DeclaredValue& value : values) {
    const auto* bytes = static_cast<const uint8_t*>(value.global);
    bool untouched = true;
    for (size_t b = 0; b < value.bytes.size(); ++b) untouched = untouched && bytes[b] == kScribble;
    EXPECT_TRUE(untouched) << value.name << " was reset, but the game keeps it";
  }
}

// Puts the declared bytes back (a test that scribbled leaves no leftovers).
inline void RestoreDeclaredValues(std::span<const DeclaredValue> values) {
  for (const DeclaredValue& value : values) {
    std::memcpy(value.global, value.bytes.data(), value.bytes.size());
  }
}

// One reset routine, the globals it puts back and those it must leave alone.
struct ResetCase {
  const char* name;
  void (*reset)();
  std::span<const DeclaredValue> resets;
  std::span<const DeclaredValue> keeps;
};

// For each case: scribbles over both lists, runs the reset, checks that it
// put back what it owns and left the rest, then puts every value back.
inline void ExpectResetsPutBackWhatTheyOwn(std::span<const ResetCase> cases) {
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScribbleOver(c.resets);
    ScribbleOver(c.keeps);
    c.reset();
    ExpectDeclaredValues(c.resets);
    ExpectStillScribbled(c.keeps);
    RestoreDeclaredValues(c.keeps);
    RestoreDeclaredValues(c.resets);
  }
}

}  // namespace test_support

#define DECLARED(global) ::test_support::Declared(#global, global)
