// Every sound file the game loads, from the game's own sound tables
// (core/sound.h): effects as short distinct tones (WAV), music as short
// phrases (Ogg Vorbis) that loop without a seam where the game loops them.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/sound.h"
#include "tools/datagen/art.h"
#include "tools/datagen/datagen.h"
#include "tools/ogg_writer.h"
#include "tools/wav_writer.h"

namespace datagen {

namespace {

using std::numbers::pi;
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 22050;
// Music is written at 16 dB under full scale (RMS), its peaks at most 3 dB
// under: the music volume the player folder starts with then sets where it
// sits beside the effects.
const double kMusicRms = std::pow(10.0, -16.0 / 20);
const double kMusicPeak = std::pow(10.0, -3.0 / 20);

uint32_t HashOf(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : text) {
    h ^= static_cast<uint32_t>(std::tolower(ch));
    h *= 16777619u;
  }
  return h;
}

// Deterministic white noise.
struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// The kinds of effect, each with its own shape of sound.
enum class EffectKind { Blip, Rise, Fall, Shot, Blast, Buzz, Thud, Rumble, Hum, Siren, Swoosh, Chime };

EffectKind KindOf(const std::string& name) {
  struct Rule {
    const char* word;
    EffectKind kind;
  };
  static const Rule kRules[] = {
      {"cursor", EffectKind::Blip},   {"ok", EffectKind::Rise},        {"cancel", EffectKind::Fall},
      {"jump", EffectKind::Rise},     {"vernia", EffectKind::Hum},     {"landing", EffectKind::Thud},
      {"change", EffectKind::Blip},   {"hokyu", EffectKind::Chime},    {"repair", EffectKind::Chime},
      {"damage", EffectKind::Fall},   {"death", EffectKind::Blast},    {"baku", EffectKind::Blast},
      {"bokan", EffectKind::Blast},   {"kabehoukai", EffectKind::Blast}, {"houkai", EffectKind::Rumble},
      {"kuzure", EffectKind::Rumble}, {"quake", EffectKind::Rumble},   {"don", EffectKind::Thud},
      {"walk", EffectKind::Thud},     {"robo_down", EffectKind::Thud}, {"laser", EffectKind::Buzz},
      {"beam", EffectKind::Buzz},     {"charge", EffectKind::Rise},    {"rail", EffectKind::Fall},
      {"blade", EffectKind::Swoosh},  {"saw", EffectKind::Buzz},       {"wire", EffectKind::Swoosh},
      {"dash", EffectKind::Swoosh},   {"jet", EffectKind::Hum},        {"gear", EffectKind::Hum},
      {"elevator", EffectKind::Hum},  {"tructer", EffectKind::Hum},    {"resha", EffectKind::Hum},
      {"yuka", EffectKind::Hum},      {"arm", EffectKind::Hum},        {"alarm", EffectKind::Siren},
      {"gate", EffectKind::Hum},      {"fire", EffectKind::Rumble},    {"shokushu", EffectKind::Swoosh},
      {"transform", EffectKind::Rise}, {"hasshin", EffectKind::Rise},  {"stg", EffectKind::Hum},
      {"pile", EffectKind::Thud},     {"hit", EffectKind::Blip},
  };
  for (const Rule& rule : kRules) {
    if (name.find(rule.word) != std::string::npos) return rule.kind;
  }
  return EffectKind::Shot;  // guns, missiles and the rest
}

std::vector<int16_t> SynthesizeEffect(const std::string& path) {
  const std::string name = BaseName(path);
  const uint32_t h = HashOf(path);
  const EffectKind kind = KindOf(name);
  // The pitch sets every effect apart: 0.75 to 1.5 times the kind's own.
  const double pitch = 0.75 + static_cast<double>(h % 1000) / 1333.0;
  Noise noise{h | 1u};
  double seconds = 0.2;
  switch (kind) {
    case EffectKind::Blip: seconds = 0.07; break;
    case EffectKind::Rise:
    case EffectKind::Fall: seconds = 0.25; break;
    case EffectKind::Shot: seconds = 0.18; break;
    case EffectKind::Blast: seconds = 0.7; break;
    case EffectKind::Buzz: seconds = 0.4; break;
    case EffectKind::Thud: seconds = 0.15; break;
    case EffectKind::Rumble: seconds = 0.9; break;
    case EffectKind::Hum: seconds = 0.5; break;  // some loop: whole periods below
    case EffectKind::Siren: seconds = 0.8; break;
    case EffectKind::Swoosh: seconds = 0.22; break;
    case EffectKind::Chime: seconds = 0.35; break;
  }
  const int n = static_cast<int>(seconds * kEffectRate);
  std::vector<int16_t> out(static_cast<size_t>(n));
  double phase = 0, low = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kEffectRate;
    const double u = static_cast<double>(i) / n;  // 0..1 over the effect
    double f = 440 * pitch, v = 0, env = 1;
    switch (kind) {
      case EffectKind::Blip: f = 1200 * pitch; env = 1 - u; break;
      case EffectKind::Rise: f = (300 + 900 * u) * pitch; env = 1 - u * u; break;
      case EffectKind::Fall: f = (900 - 600 * u) * pitch; env = 1 - u; break;
      case EffectKind::Shot: f = 180 * pitch * (1 - 0.5 * u); env = std::exp(-u * 6); break;
      case EffectKind::Blast: f = 70 * pitch; env = std::exp(-u * 4); break;
      case EffectKind::Buzz: f = 220 * pitch; env = u < 0.9 ? 1 : (1 - u) * 10; break;
      case EffectKind::Thud: f = 90 * pitch * (1 - 0.4 * u); env = std::exp(-u * 5); break;
      case EffectKind::Rumble: f = 45 * pitch; env = std::sin(u * pi); break;
      case EffectKind::Hum: f = 110 * pitch; env = 1; break;
      case EffectKind::Siren: f = 600 + 300 * std::sin(t * 2 * pi * 2.5); env = u < 0.95 ? 1 : (1 - u) * 20; break;
      case EffectKind::Swoosh: f = 0; env = std::sin(u * pi); break;
      case EffectKind::Chime: f = 660 * pitch * (u < 0.33 ? 1.0 : u < 0.66 ? 1.25 : 1.5); env = 1 - 0.5 * u; break;
    }
    phase += f / kEffectRate;
    const double tone = std::sin(2 * pi * phase);
    const double hiss = noise.Next();
    low += (hiss - low) * 0.08;  // a darker noise for blasts and rumbles
    switch (kind) {
      case EffectKind::Shot: v = 0.55 * hiss * std::exp(-u * 10) + 0.5 * tone; break;
      case EffectKind::Blast: v = 0.9 * low * 3 + 0.3 * tone; break;
      case EffectKind::Rumble: v = 0.8 * low * 3 + 0.3 * tone; break;
      case EffectKind::Buzz: v = 0.5 * (tone > 0 ? 1 : -1) * 0.6 + 0.2 * tone; break;
      case EffectKind::Hum: v = 0.5 * tone + 0.2 * std::sin(4 * pi * phase) + 0.1 * low; break;
      case EffectKind::Swoosh: v = 0.7 * hiss * (0.3 + 0.7 * std::sin(u * pi)); break;
      case EffectKind::Thud: v = 0.8 * tone + 0.3 * low; break;
      default: v = 0.6 * tone; break;
    }
    // A 3 ms fade at both ends keeps the starts and loops free of clicks.
    const double edge = std::min({1.0, i / (0.003 * kEffectRate), (n - 1 - i) / (0.003 * kEffectRate)});
    const double s = std::clamp(v * env * edge, -1.0, 1.0);
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(s * 20000));
  }
  return out;
}

// ---- music ------------------------------------------------------------------------

double NoteFrequency(int semitoneFromA) { return 220.0 * std::pow(2.0, semitoneFromA / 12.0); }

// A phrase of `beats` beats: a bass line on every beat and an arpeggio on
// every half beat, both in a minor key chosen from the name. Each note rings
// on a little past its step and into the next. A looping track is made as a
// circle: the notes at its end ring on into its start, so the waveform runs
// on across the loop point as it does across any beat. A track played once
// fades out over its last two beats instead.
std::vector<float> SynthesizeTrack(const std::string& path, bool loops) {
  const uint32_t h = HashOf(path);
  const std::string name = BaseName(path);
  const int beats = loops ? 16 : (name == "gameover" || name == "intro_lastboss") ? 8 : 24;
  // Tempo, key, chord order, arpeggio and lead voice all come from the
  // name, so no two tracks sound alike.
  const double bpm = 104 + (h % 9) * 8;
  const int beatSamples = static_cast<int>(kMusicRate * 60.0 / bpm);
  const int total = beats * beatSamples;
  const int root = static_cast<int>((h / 9) % 12) - 6;
  static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  static const int kProgressions[4][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 2, 5, 4}};
  const int* chords = kProgressions[(h / 108) % 4];
  static const int kArpeggios[3][3] = {{0, 2, 4}, {4, 2, 0}, {0, 4, 2}};
  const int* arpeggio = kArpeggios[(h / 432) % 3];
  const bool squareLead = ((h >> 20) & 1) != 0;
  // A 4 ms attack and a release over the half step a note rings on.
  constexpr int kAttack = kMusicRate * 4 / 1000;
  std::vector<double> mix(static_cast<size_t>(total), 0.0);
  const auto addNote = [&](int start, int step, double freq, double volume, bool square) {
    const int ring = step / 2;
    for (int i = 0; i < step + ring; ++i) {
      const int at = loops ? (start + i) % total : start + i;
      if (at >= total) break;
      const double t = static_cast<double>(i) / kMusicRate;
      const double release = i < step ? 1.0 : 1.0 - static_cast<double>(i - step) / ring;
      const double env = std::exp(-2.0 * i / step) * release * std::min(1.0, static_cast<double>(i) / kAttack);
      const double wave = square ? (std::sin(2 * pi * freq * t) > 0 ? 0.6 : -0.6)
                                 : std::sin(2 * pi * freq * t);
      mix[static_cast<size_t>(at)] += volume * env * wave;
    }
  };
  for (int beat = 0; beat < beats; ++beat) {
    const int chord = chords[(beat / 4) % 4];
    const int bassStep = kMinor[chord % 7];
    addNote(beat * beatSamples, beatSamples, NoteFrequency(root + bassStep - 12) / 2, 0.35, false);
    for (int half = 0; half < 2; ++half) {
      const int step = chord + arpeggio[(beat * 2 + half) % 3];
      const int semis = kMinor[step % 7] + 12 * (step / 7);
      addNote(beat * beatSamples + half * beatSamples / 2, beatSamples / 2,
              NoteFrequency(root + semis + 12), 0.16, squareLead);
    }
  }
  if (!loops) {
    const int fade = 2 * beatSamples;
    for (int i = 0; i < fade; ++i) mix[static_cast<size_t>(total - fade + i)] *= 1.0 - static_cast<double>(i) / fade;
  }
  // Every track at one level, kMusicRms, with its peaks at most kMusicPeak.
  double sumSquares = 0, peak = 0;
  for (double v : mix) {
    sumSquares += v * v;
    peak = std::max(peak, std::abs(v));
  }
  const double rms = std::sqrt(sumSquares / total);
  const double gain = std::min(kMusicRms / rms, kMusicPeak / peak);
  std::vector<float> out(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) out[static_cast<size_t>(i)] = static_cast<float>(mix[static_cast<size_t>(i)] * gain);
  return out;
}

}  // namespace

void WriteSounds(Output& out) {
  for (const SoundFileUse& file : ListSoundFiles()) {
    if (file.music) {
      WriteGeneratedFile(out, file.path,
                         tools::EncodeOggVorbis(kMusicRate, 1, SynthesizeTrack(file.path, file.loops), 0.1f));
    } else {
      WriteGeneratedFile(out, file.path, tools::EncodeWav16Mono(kEffectRate, SynthesizeEffect(file.path)));
    }
  }
}

}  // namespace datagen
