// The default font: one TrueType face at 16 pixels, rendered anti-aliased by
// SDL2_ttf into coverage masks that graphics.cpp blends onto the target.
// SDL2_ttf needs no video device, so text draws in headless mode too.
#include <SDL_ttf.h>

#include <cstdio>
#include <unordered_map>

#include "platform/graphics_internal.h"

#ifndef KELVARIN_FONT
#define KELVARIN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace platform::gfx {
namespace {

constexpr int kFontSize = 16;
// Strings drawn again and again (menu lines, the staff roll) are rendered
// once; the cache is simply emptied when it fills.
constexpr size_t kCacheSize = 128;

TTF_Font* g_font = nullptr;
bool g_fontTried = false;
bool g_ttfStartedHere = false;
std::unordered_map<std::string, TextCoverage> g_cache;

TTF_Font* Font() {
  if (g_font != nullptr || g_fontTried) return g_font;
  g_fontTried = true;
  if (TTF_WasInit() == 0) {
    if (TTF_Init() != 0) return nullptr;
    g_ttfStartedHere = true;
  }
  g_font = TTF_OpenFont(KELVARIN_FONT, kFontSize);
  if (g_font == nullptr) std::fprintf(stderr, "text: cannot open font %s\n", KELVARIN_FONT);
  return g_font;
}

// UTF-8 first; a string that is not valid UTF-8 is read as Latin-1 so that
// text from any data file still shows.
SDL_Surface* RenderWhite(TTF_Font* font, const std::string& text) {
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (surface == nullptr) surface = TTF_RenderText_Blended(font, text.c_str(), white);
  return surface;
}

}  // namespace

const TextCoverage* RenderTextCoverage(const std::string& text) {
  if (text.empty()) return nullptr;
  const auto cached = g_cache.find(text);
  if (cached != g_cache.end()) return &cached->second;
  TTF_Font* font = Font();
  if (font == nullptr) return nullptr;
  SDL_Surface* surface = RenderWhite(font, text);
  if (surface == nullptr) return nullptr;
  TextCoverage coverage;
  if (surface->format->BytesPerPixel == 4 && surface->w > 0 && surface->h > 0 && SDL_LockSurface(surface) == 0) {
    const uint32_t alphaMask = surface->format->Amask;
    const int alphaShift = surface->format->Ashift;
    coverage.w = surface->w;
    coverage.h = surface->h;
    coverage.alpha.resize(static_cast<size_t>(coverage.w) * coverage.h);
    for (int y = 0; y < coverage.h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<size_t>(y) * surface->pitch);
      for (int x = 0; x < coverage.w; ++x) {
        coverage.alpha[static_cast<size_t>(y) * coverage.w + x] =
            static_cast<uint8_t>((row[x] & alphaMask) >> alphaShift);
      }
    }
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  if (coverage.alpha.empty()) return nullptr;
  coverage.advance = MeasureText(text);
  if (g_cache.size() >= kCacheSize) g_cache.clear();
  return &g_cache.emplace(text, std::move(coverage)).first->second;
}

int MeasureText(const std::string& text) {
  if (text.empty()) return 0;
  TTF_Font* font = Font();
  if (font == nullptr) return 0;
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 && TTF_SizeText(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

void CloseTextFont() {
  g_cache.clear();
  if (g_font != nullptr) TTF_CloseFont(g_font);
  g_font = nullptr;
  g_fontTried = false;
  if (g_ttfStartedHere) TTF_Quit();
  g_ttfStartedHere = false;
}

}  // namespace platform::gfx
