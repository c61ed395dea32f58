// Sounds and our own small mixer.
//
// Every sound is decoded whole at load time (sound_files.h: WAV in every
// common form, Ogg Vorbis) and turned into 44100 Hz 16-bit stereo, so
// playing one is only a matter of walking through its samples. A handle owns
// three voices: starting it while it plays adds a voice, and a fourth start
// takes over the oldest. The mixer adds all voices at their handle's gain and
// keeps the sum within 16 bits through a soft limiter (LimitSample).
//
// Starts are immediate and loops wrap sample for sample, but nothing is ever
// cut: a stopped voice, a voice taken over by a new start and the voices of a
// deleted sound fade out over kStopRampFrames (a few milliseconds) as a
// fading voice of their sound, which no longer counts as playing. A deleted
// sound that still fades is kept aside until it is silent, and freed by the
// game's next call into the mixer, never on the audio thread.
//
// The SDL audio callback runs on its own thread; every change to the sounds
// or their voices from the game happens with the device locked.
//
// Without an audio device the mixer still keeps time: in headless mode the
// voices follow the virtual clock (AdvanceAudioMs), and in a window without a
// device they follow the real clock, so IsSoundPlaying turns false when the
// sound would have ended.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/sound_files.h"
#include "platform/system.h"

namespace platform {

namespace {

using internal::kMixRate;
using internal::kStopRampFrames;

constexpr int kVoicesPerSound = 3;
// Files larger than this are not sounds of ours.
constexpr long kMaxSoundFileBytes = 256L * 1024 * 1024;
constexpr int kMaxVolume = 255;
// Gains are applied in 16.16 fixed point.
constexpr int kGainOne = 1 << 16;

struct Voice {
  bool active = false;
  int fadeLeft = 0;     // a fading voice: frames of its stop ramp still to play
  bool loop = false;
  int64_t pos = 0;      // next frame to play
  int64_t basePos = 0;  // the position when the clock-driven count began
  int64_t msSinceBase = 0;
  uint64_t serial = 0;  // start order, to find the oldest voice
};

struct Sound {
  std::vector<int16_t> samples;  // interleaved stereo at kMixRate
  int64_t frames = 0;
  int volume = kMaxVolume;
  int gainQ16 = kGainOne;
  Voice voices[kVoicesPerSound];
  // Stopped voices playing out their ramp; as many as the voices, so a stop
  // of every voice at once fades them all.
  Voice fading[kVoicesPerSound];
};

struct SoundState {
  std::vector<std::unique_ptr<Sound>> sounds;  // handle h lives at h - 1
  // Deleted sounds whose fading voices still play out; freed once silent.
  std::vector<std::unique_ptr<Sound>> retiring;
  bool headless = false;
  SDL_AudioDeviceID device = 0;
  uint64_t nextSerial = 1;
  int64_t silentClockMs = -1;  // real-clock time the silent voices were last moved to
  std::vector<SoundStart> starts;
};

SoundState g_snd;

// Holds the audio device's lock (when there is a device) for a change to the
// voices or the list of sounds.
class AudioLock {
 public:
  AudioLock() : device_(g_snd.device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~AudioLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

Sound* FindSound(int handle) {
  if (handle <= 0 || handle > static_cast<int>(g_snd.sounds.size())) return nullptr;
  return g_snd.sounds[handle - 1].get();
}

bool IsFading(const Sound& sound) {
  for (const Voice& v : sound.fading)
    if (v.active) return true;
  return false;
}

// Moves every playing voice on by `ms` of clock time. The frame count is
// taken from the whole time since the voice started (or was last mixed), so a
// sound plays exactly its length however the time is cut into steps. Fading
// voices only count their ramp down.
void AdvanceSoundVoices(Sound& sound, int64_t ms) {
  for (Voice& v : sound.voices) {
    if (!v.active) continue;
    v.msSinceBase += ms;
    const int64_t pos = v.basePos + v.msSinceBase * kMixRate / 1000;
    if (pos < sound.frames) {
      v.pos = pos;
    } else if (v.loop && sound.frames > 0) {
      v.pos = pos % sound.frames;
    } else {
      v.active = false;
    }
  }
  const int64_t frames = std::max<int64_t>(1, ms * kMixRate / 1000);
  for (Voice& v : sound.fading) {
    if (!v.active) continue;
    v.fadeLeft = static_cast<int>(std::max<int64_t>(0, v.fadeLeft - frames));
    v.active = v.fadeLeft > 0;
  }
}

void AdvanceVoices(int64_t ms) {
  if (ms <= 0) return;
  for (auto& sound : g_snd.sounds)
    if (sound) AdvanceSoundVoices(*sound, ms);
  for (auto& sound : g_snd.retiring) AdvanceSoundVoices(*sound, ms);
}

// Turns a playing voice into a fading one (into a free fading slot, or the
// one nearest its end) and frees the voice.
void FadeOut(Sound& sound, Voice& voice) {
  if (!voice.active) return;
  Voice* slot = &sound.fading[0];
  for (Voice& f : sound.fading) {
    if (!f.active) {
      slot = &f;
      break;
    }
    if (f.fadeLeft < slot->fadeLeft) slot = &f;
  }
  *slot = voice;
  slot->fadeLeft = kStopRampFrames;
  voice = Voice{};
}

// Takes the retired sounds that have gone silent out of the mixer's reach;
// the caller frees them after letting go of the lock.
void SweepRetired(std::vector<std::unique_ptr<Sound>>* gone) {
  auto& retiring = g_snd.retiring;
  for (auto it = retiring.begin(); it != retiring.end();) {
    if (IsFading(**it)) {
      ++it;
    } else {
      gone->push_back(std::move(*it));
      it = retiring.erase(it);
    }
  }
}

// Takes a sound out of the list of handles: its playing voices fade out and
// it is kept until they are silent.
void Retire(std::unique_ptr<Sound> sound, std::vector<std::unique_ptr<Sound>>* gone) {
  if (!sound) return;
  for (Voice& v : sound->voices) FadeOut(*sound, v);
  if (IsFading(*sound)) {
    g_snd.retiring.push_back(std::move(sound));
  } else {
    gone->push_back(std::move(sound));
  }
}

// A window without an audio device: voices follow the real clock.
void CatchUpSilentDevice() {
  if (g_snd.headless || g_snd.device) return;
  const int64_t now = GetTimeMs();
  if (g_snd.silentClockMs >= 0) AdvanceVoices(now - g_snd.silentClockMs);
  g_snd.silentClockMs = now;
}


// Adds `n` frames of one voice into `acc` and moves it on, wrapping a loop
// at the sound's end. A fading voice is scaled down along its ramp and ends
// when the ramp reaches 0.
void MixVoice(const Sound& sound, Voice& v, int32_t* acc, int n) {
  const int64_t gain = sound.gainQ16;
  const int16_t* samples = sound.samples.data();
  int filled = 0;
  while (filled < n && v.active) {
    int64_t run = std::min<int64_t>(n - filled, sound.frames - v.pos);
    if (v.fadeLeft > 0) run = std::min<int64_t>(run, v.fadeLeft);
    const int16_t* src = samples + v.pos * 2;
    int32_t* dst = acc + filled * 2;
    if (v.fadeLeft > 0) {
      for (int64_t f = 0; f < run; ++f) {
        const int64_t left = v.fadeLeft - f;
        for (int c = 0; c < 2; ++c) {
          const int64_t level = (src[f * 2 + c] * gain) >> 16;
          dst[f * 2 + c] += static_cast<int32_t>(level * left / kStopRampFrames);
        }
      }
      v.fadeLeft -= static_cast<int>(run);
      if (v.fadeLeft == 0) v.active = false;
    } else if (gain > 0) {
      for (int64_t i = 0; i < run * 2; ++i) dst[i] += static_cast<int32_t>((src[i] * gain) >> 16);
    }
    filled += static_cast<int>(run);
    v.pos += run;
    if (v.pos >= sound.frames) {
      if (v.loop) {
        v.pos = 0;
      } else {
        v.active = false;
      }
    }
  }
  v.basePos = v.pos;
  v.msSinceBase = 0;
}

void MixSound(Sound& sound, int32_t* acc, int n) {
  if (sound.frames <= 0) return;
  for (Voice& v : sound.voices)
    if (v.active) MixVoice(sound, v, acc, n);
  for (Voice& v : sound.fading)
    if (v.active) MixVoice(sound, v, acc, n);
}

void MixInto(int16_t* out, int frames) {
  // Sums in 32 bits, a block at a time, then limits.
  constexpr int kBlock = 512;
  int32_t acc[kBlock * 2];
  int done = 0;
  while (done < frames) {
    const int n = std::min(kBlock, frames - done);
    std::fill(acc, acc + n * 2, 0);
    for (auto& sound : g_snd.sounds)
      if (sound) MixSound(*sound, acc, n);
    for (auto& sound : g_snd.retiring) MixSound(*sound, acc, n);
    int16_t* dst = out + done * 2;
    for (int i = 0; i < n * 2; ++i) dst[i] = internal::LimitSample(acc[i]);
    done += n;
  }
}

void SDLCALL AudioCallback(void*, Uint8* stream, int len) {
  // SDL holds the device lock while it calls us.
  MixInto(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * 2));
}

// ---- decoding -----------------------------------------------------------------

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::FILE* f = std::fopen(ResolvePath(path).c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxSoundFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  std::fclose(f);
  return ok;
}

// Turns decoded 16-bit samples of 1 or 2 channels at their rate into the
// mixer's stereo at kMixRate (linear interpolation between source frames).
// The frames after the last source frame lead back toward the first one, as
// a loop goes on, so a looping sound wraps as smoothly as it runs (a sound
// played once hears this only within the span of its last source frame).
bool ConvertToMixFormat(const snd::DecodedSound& decoded, Sound* sound) {
  const std::vector<int16_t>& src = decoded.samples;
  const int channels = decoded.channels;
  const int64_t rate = decoded.rate;
  if (channels < 1 || channels > 2 || rate <= 0) return false;
  const int64_t inFrames = static_cast<int64_t>(src.size()) / channels;
  if (inFrames <= 0) return false;
  const int64_t outFrames = std::max<int64_t>(1, inFrames * kMixRate / rate);
  if (outFrames > snd::kMaxSoundFrames) return false;
  sound->samples.assign(static_cast<size_t>(outFrames) * 2, 0);
  auto at = [&](int64_t frame, int channel) -> int32_t {
    return src[static_cast<size_t>(frame * channels + (channels == 2 ? channel : 0))];
  };
  for (int64_t i = 0; i < outFrames; ++i) {
    const int64_t num = i * rate;
    const int64_t idx = num / kMixRate;
    const int64_t frac = num % kMixRate;
    const int64_t next = idx + 1 < inFrames ? idx + 1 : 0;
    for (int c = 0; c < 2; ++c) {
      const int64_t a = at(idx, c);
      const int64_t b = at(next, c);
      sound->samples[static_cast<size_t>(i * 2 + c)] =
          static_cast<int16_t>(a + (b - a) * frac / kMixRate);
    }
  }
  sound->frames = outFrames;
  return true;
}

int ComputeGainQ16(int volume) {
  return static_cast<int>(std::lround(internal::VolumeGain(volume) * kGainOne));
}

}  // namespace

// ---- the game's calls -------------------------------------------------------

namespace {

int ReadSound(const std::string& path) {
  std::vector<uint8_t> file;
  if (!ReadWholeFile(path, &file)) return -1;
  snd::DecodedSound decoded;
  bool ok = false;
  if (file.size() >= 4 && std::memcmp(file.data(), "RIFF", 4) == 0)
    ok = snd::DecodeWav(file.data(), file.size(), &decoded);
  else if (file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0)
    ok = snd::DecodeOgg(file.data(), file.size(), &decoded);
  auto sound = std::make_unique<Sound>();
  if (!ok || !ConvertToMixFormat(decoded, sound.get())) return -1;
  CatchUpSilentDevice();
  std::vector<std::unique_ptr<Sound>> gone;
  AudioLock lock;
  SweepRetired(&gone);
  g_snd.sounds.push_back(std::move(sound));
  return static_cast<int>(g_snd.sounds.size());
}

}  // namespace

int LoadSound(const std::string& path) {
  const int handle = ReadSound(path);
  if (handle < 0) internal::RecordFailedLoad(path);
  return handle;
}

void PlaySound(int handle, bool loop) {
  CatchUpSilentDevice();
  {
    AudioLock lock;
    Sound* sound = FindSound(handle);
    if (!sound) return;
    Voice* voice = &sound->voices[0];
    for (Voice& v : sound->voices) {
      if (!v.active) {
        voice = &v;
        break;
      }
      if (v.serial < voice->serial) voice = &v;
    }
    FadeOut(*sound, *voice);  // a voice taken over fades out beside the new start
    *voice = Voice{};
    voice->active = true;
    voice->loop = loop;
    voice->serial = g_snd.nextSerial++;
  }
  if (g_snd.headless) g_snd.starts.push_back(SoundStart{handle, loop, GetTimeMs()});
}

void StopSound(int handle) {
  AudioLock lock;
  if (Sound* sound = FindSound(handle))
    for (Voice& v : sound->voices) FadeOut(*sound, v);
}

bool IsSoundPlaying(int handle) {
  CatchUpSilentDevice();
  AudioLock lock;
  const Sound* sound = FindSound(handle);
  if (!sound) return false;
  for (const Voice& v : sound->voices)
    if (v.active) return true;
  return false;
}

void SetSoundVolume(int handle, int volume) {
  const int v = std::clamp(volume, 0, kMaxVolume);
  const int gain = ComputeGainQ16(v);
  AudioLock lock;
  if (Sound* sound = FindSound(handle)) {
    sound->volume = v;
    sound->gainQ16 = gain;
  }
}

void DeleteSound(int handle) {
  CatchUpSilentDevice();
  std::vector<std::unique_ptr<Sound>> gone;
  {
    AudioLock lock;
    SweepRetired(&gone);
    if (handle > 0 && handle <= static_cast<int>(g_snd.sounds.size()))
      Retire(std::move(g_snd.sounds[handle - 1]), &gone);
  }
  // The samples are freed outside the lock.
}

void DeleteAllSounds() {
  CatchUpSilentDevice();
  std::vector<std::unique_ptr<Sound>> gone;
  {
    AudioLock lock;
    SweepRetired(&gone);
    // Handles keep counting up, so an old handle never names a new sound.
    for (auto& sound : g_snd.sounds) Retire(std::move(sound), &gone);
  }
}

int GetSoundLengthMs(int handle) {
  AudioLock lock;
  const Sound* sound = FindSound(handle);
  if (!sound) return 0;
  return static_cast<int>((sound->frames * 1000 + kMixRate - 1) / kMixRate);
}

const std::vector<SoundStart>& SoundStarts() { return g_snd.starts; }
void ClearSoundStarts() { g_snd.starts.clear(); }

// ---- seams ----------------------------------------------------------------------

namespace internal {

// The volume curve: 255 plays at full level, every 102 steps below that
// (255 / 2.5) divide the level by ten (20 dB), so 1 is 50 dB down; 0 is silent.
double VolumeGain(int volume) {
  if (volume <= 0) return 0.0;
  if (volume >= kMaxVolume) return 1.0;
  return std::pow(10.0, (volume - kMaxVolume) / static_cast<double>(kMaxVolume) * 2.5);
}

// Below the knee the sum passes untouched; above it the excess d is bent
// onto d x W / (d + W), W being the room between the knee and full scale:
// it starts at the slope of the straight line, halves the excess by full
// scale, and approaches full scale without ever reaching it, however many
// sounds pile up. The negative side is the mirror image.
int16_t LimitSample(int32_t sum) {
  const int64_t magnitude = sum < 0 ? -static_cast<int64_t>(sum) : sum;
  if (magnitude <= kLimiterKnee) return static_cast<int16_t>(sum);
  constexpr int64_t kRoom = kFullScale - kLimiterKnee;
  const int64_t excess = magnitude - kLimiterKnee;
  const int64_t bent = kLimiterKnee + excess * kRoom / (excess + kRoom);
  return static_cast<int16_t>(sum < 0 ? -bent : bent);
}

void MixAudio(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  AudioLock lock;
  MixInto(out, frames);
}

void AdvanceAudioMs(int64_t ms) {
  AudioLock lock;
  AdvanceVoices(ms);
}

void ResetSound(bool headless) {
  StopAudioDevice();
  std::vector<std::unique_ptr<Sound>> gone;
  gone.swap(g_snd.sounds);
  std::vector<std::unique_ptr<Sound>> retired;
  retired.swap(g_snd.retiring);
  g_snd.headless = headless;
  g_snd.nextSerial = 1;
  g_snd.silentClockMs = -1;
  g_snd.starts.clear();
}

bool StartAudioDevice() {
  if (g_snd.device) return true;
  if (g_snd.headless) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    // Voices that ran silently so far carry on from where the clock left them.
    CatchUpSilentDevice();
    g_snd.device = device;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void StopAudioDevice() {
  if (!g_snd.device) return;
  SDL_CloseAudioDevice(g_snd.device);
  g_snd.device = 0;
  g_snd.silentClockMs = -1;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  CatchUpSilentDevice();
}

}  // namespace internal

}  // namespace platform

namespace platform {

int GetSoundVolume(int handle) {
  AudioLock lock;
  const Sound* sound = FindSound(handle);
  return sound ? sound->volume : -1;
}

}  // namespace platform
