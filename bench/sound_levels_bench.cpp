// What a player hears, rendered through the mixer headless: the title music
// and every common effect at the volumes of a game folder's settings, in
// dBFS RMS and peak, a heavy fight at full volume (how often the limiter
// bends the sum), and how every looping track wraps. With a second
// argument the title music is also written there as a WAV file to listen to
// or measure with other tools.
//
//   bench_sound_levels_bench [game-folder] [title.wav]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/sound.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "tools/little_endian.h"

namespace {

constexpr int kRate = platform::internal::kMixRate;

std::vector<int16_t> Mix(int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  platform::internal::MixAudio(out.data(), frames);
  return out;
}

// A sound played once, from its start to its last frame.
std::vector<int16_t> MixWhole(int handle) {
  platform::PlaySound(handle, false);
  std::vector<int16_t> out = Mix(std::max(0, platform::GetSoundLengthMs(handle) - 2) * (kRate / 1000));
  while (platform::IsSoundPlaying(handle)) {
    const std::vector<int16_t> frame = Mix(1);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

double Dbfs(double level) { return level > 0 ? 20 * std::log10(level / 32768.0) : -999; }

struct Level {
  double sumSquares = 0;
  size_t samples = 0;
  int peak = 0;
  void Add(const std::vector<int16_t>& out) {
    for (int16_t s : out) {
      sumSquares += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    samples += out.size();
  }
  double RmsDbfs() const { return Dbfs(std::sqrt(sumSquares / static_cast<double>(std::max<size_t>(1, samples)))); }
};

void WriteStereoWav(const std::string& path, const std::vector<int16_t>& samples) {
  std::string data;
  for (int16_t s : samples) tools::PutU16(data, static_cast<uint16_t>(s));
  std::string out = "RIFF";
  tools::PutU32(out, static_cast<uint32_t>(36 + data.size()));
  out += "WAVEfmt ";
  tools::PutU32(out, 16);
  tools::PutU16(out, 1);
  tools::PutU16(out, 2);
  tools::PutU32(out, kRate);
  tools::PutU32(out, kRate * 4);
  tools::PutU16(out, 4);
  tools::PutU16(out, 16);
  out += "data";
  tools::PutU32(out, static_cast<uint32_t>(data.size()));
  std::ofstream(path, std::ios::binary) << out << data;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : KELVARIN_GAME_DIR;
  const std::string wavPath = argc > 2 ? argv[2] : "";
  if (::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
    return 1;
  }
  platform::UseHeadless({});
  if (!platform::StartPlatform()) return 1;
  LoadOptions();
  std::printf("effect volume %d, music volume %d\n", SeVolume, MusicVolume);

  LoadMusicTrack(TRACK_TITLE);
  const std::vector<int16_t> title = MixWhole(MusicHandles[0]);
  Level titleLevel;
  titleLevel.Add(title);
  std::printf("title music: %.1f dBFS RMS, peak %.1f dBFS\n", titleLevel.RmsDbfs(), Dbfs(titleLevel.peak));
  if (!wavPath.empty()) WriteStereoWav(wavPath, title);
  LoadMusicTrack(-1);
  Mix(kRate / 10);

  LoadCommonSoundEffects();
  Level all;
  for (int id = 0; id < kCommonSoundEffects; ++id) {
    const std::vector<int16_t> out = MixWhole(SeHandles[id]);
    Level one;
    one.Add(out);
    all.Add(out);
    std::printf("  effect %2d: %.1f dBFS RMS, peak %.1f dBFS\n", id, one.RmsDbfs(), Dbfs(one.peak));
  }
  std::printf("effects: %.1f dBFS RMS over all, peak %.1f dBFS\n", all.RmsDbfs(), Dbfs(all.peak));
  ReleaseAllSounds();
  Mix(kRate / 10);

  // A heavy fight at full volume: a stage track, and every 8 frames the
  // death, blast and shot effects all at once, for four seconds.
  SeVolume = 100;
  MusicVolume = 100;
  LoadCommonSoundEffects();
  LoadMusicTrack(1);
  PlayMusicSlot(0);
  Level fight;
  int bent = 0, full = 0;
  const int loud[] = {SE_DEATH, SE_GRENADE_BLAST, SE_ENEMY_DEATH0, SE_ENEMY_DEATH1, SE_ENEMY_DEATH2,
                      SE_BOSS_DEATH, SE_ENEMY_GRENADE_BLAST, SE_QUAKE0, SE_SHOTGUN, SE_ROCKET};
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 8 == 0)
      for (int id : loud) PlaySoundEffect(id);
    FlushSoundEffectRequests();
    const std::vector<int16_t> out = Mix(kRate * 17 / 1000);
    fight.Add(out);
    for (int16_t s : out) {
      bent += std::abs(static_cast<int>(s)) > platform::internal::kLimiterKnee;
      full += s == 32767 || s <= -32767;
    }
  }
  std::printf("heavy fight at volume 100: %.1f dBFS RMS, peak %.1f dBFS, %d samples bent by the limiter, "
              "%d at full scale\n", fight.RmsDbfs(), Dbfs(fight.peak), bent, full);
  ReleaseAllSounds();
  Mix(kRate / 10);

  for (const SoundFileUse& file : ListSoundFiles()) {
    if (!file.music || !file.loops) continue;
    const int handle = platform::LoadSound(file.path);
    if (handle <= 0) continue;
    const std::vector<int16_t> once = MixWhole(handle);
    int largest = 0;
    for (size_t i = 2; i < once.size(); ++i) largest = std::max(largest, std::abs(once[i] - once[i - 2]));
    // The frames at the loop's end and start, as the wrap plays them.
    const int wrap = std::max(std::abs(once[0] - once[once.size() - 2]), std::abs(once[1] - once.back()));
    std::printf("%-28s wrap step %5d, largest step inside %5d\n", file.path.c_str(), wrap, largest);
    platform::DeleteSound(handle);
    Mix(platform::internal::kStopRampFrames);
  }
  platform::StopPlatform();
  return 0;
}
