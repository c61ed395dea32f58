// Appending little-endian integers to a file image held in a string, the
// byte order of every file format the tools write.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

inline void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

}  // namespace tools
