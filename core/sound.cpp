// Sound effects with their per-frame requests and cooldowns, and the music
// slots.
#include "core/sound.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "core/settings.h"
#include "platform/sound.h"

namespace {

// ---- the files ----------------------------------------------------------------------

// Effects 0-48.
constexpr SoundEffectFile kCommonEffects[kCommonSoundEffects] = {
    {"data/se/menu/cursor.wav", 100},
    {"data/se/menu/ok.wav", 100},
    {"data/se/menu/cancel.wav", 100},
    {"data/se/jiki/jump.wav", 100},
    {"data/se/jiki/vernia.wav", 100},
    {"data/se/jiki/landing.wav", 100},
    {"data/se/jiki/change.wav", 100},
    {"data/se/jiki/hokyu.wav", 100},
    {"data/se/jiki/damage.wav", 100},
    {"data/se/jiki/death.wav", 100},
    {"data/se/jiki/handgun.wav", 100},
    {"data/se/jiki/rifle.wav", 100},
    {"data/se/jiki/shotgun.wav", 100},
    {"data/se/jiki/granade.wav", 100},
    {"data/se/jiki/granade_baku.wav", 100},
    {"data/se/jiki/rocket.wav", 100},
    {"data/se/jiki/missile.wav", 100},
    {"data/se/jiki/laser.wav", 100},
    {"data/se/jiki/rail.wav", 100},
    {"data/se/jiki/blade.wav", 100},
    {"data/se/jiki/repair.wav", 100},
    {"data/se/hit.wav", 100},
    {"data/se/bladehit.wav", 100},
    {"data/se/enemy_death0.wav", 100},
    {"data/se/enemy_death1.wav", 100},
    {"data/se/enemy_death2.wav", 100},
    {"data/se/boss_death.wav", 100},
    {"data/se/enemy_shot0.wav", 100},
    {"data/se/enemy_shot1.wav", 100},
    {"data/se/enemy_shot2.wav", 100},
    {"data/se/missile.wav", 100},
    {"data/se/gre_launch.wav", 100},
    {"data/se/gre_baku.wav", 100},
    {"data/se/enemy_charge.wav", 100},
    {"data/se/enemy_beam0.wav", 100},
    {"data/se/enemy_beam1.wav", 100},
    {"data/se/enemy_beam2.wav", 100},
    {"data/se/enemy_walk0.wav", 100},
    {"data/se/enemy_walk1.wav", 100},
    {"data/se/enemy_walk2.wav", 100},
    {"data/se/enemy_walk3.wav", 100},
    {"data/se/quake0.wav", 100},
    {"data/se/quake1.wav", 100},
    {"data/se/robo_down.wav", 100},
    {"data/se/kabehoukai0.wav", 100},
    {"data/se/kabehoukai1.wav", 100},
    {"data/se/kabehoukai2.wav", 100},
    {"data/se/gate_open.wav", 100},
    {"data/se/gate_close.wav", 100},
};

// Each stage's effects 49 on.
// stage 1
constexpr SoundEffectFile kStage01Effects[] = {
    {"data/se/stage1/bokan.wav", 100},
    {"data/se/stage1/elevator.wav", 100},
    {"data/se/stage1/tructer.wav", 100},
};
// stage 2
constexpr SoundEffectFile kStage02Effects[] = {
    {"data/se/stage1/tructer.wav", 100},
};
// stages 4, 9, 10, 40
constexpr SoundEffectFile kStage04Effects[] = {
    {"data/se/stage4/gear_start.wav", 100},
    {"data/se/stage4/gear.wav", 100},
    {"data/se/stage4/gear_stop.wav", 100},
};
// stage 5
constexpr SoundEffectFile kStage05Effects[] = {
    {"data/se/stage5/don.wav", 100},
};
// stage 6
constexpr SoundEffectFile kStage06Effects[] = {
    {"data/se/quake0.wav", 50},
    {"data/se/enemy_beam0.wav", 50},
    {"data/se/enemy_death2.wav", 50},
    {"data/se/tekijet.wav", 50},
};
// stage 8
constexpr SoundEffectFile kStage08Effects[] = {
    {"data/se/stage8/kuzure.wav", 100},
    {"data/se/stage8/kabehoukai0.wav", 100},
    {"data/se/stage5/don.wav", 80},
};
// stage 11
constexpr SoundEffectFile kStage11Effects[] = {
    {"data/se/stage11/dashstart.wav", 100},
    {"data/se/stage11/dash.wav", 100},
    {"data/se/stage11/dashstop.wav", 100},
    {"data/se/stage11/pile.wav", 100},
};
// stages 12, 13, 24, 36
constexpr SoundEffectFile kStage12Effects[] = {
    {"data/se/stage1/bokan.wav", 100},
    {"data/se/stage1/elevator.wav", 100},
};
// stage 15
constexpr SoundEffectFile kStage15Effects[] = {
    {"data/se/stage15/wire.wav", 100},
};
// stage 18
constexpr SoundEffectFile kStage18Effects[] = {
    {"data/se/stage18/alarm.wav", 100},
    {"data/se/stage18/yuka.wav", 100},
    {"data/se/stage18/saw.wav", 100},
    {"data/se/stage1/tructer.wav", 100},
};
// stage 19
constexpr SoundEffectFile kStage19Effects[] = {
    {"data/se/stage19/resha.wav", 100},
};
// stage 20
constexpr SoundEffectFile kStage20Effects[] = {
    {"data/se/stage18/alarm.wav", 100},
};
// stage 22
constexpr SoundEffectFile kStage22Effects[] = {
    {"data/se/stage22/shokushu1.wav", 100},
};
// stage 23
constexpr SoundEffectFile kStage23Effects[] = {
    {"data/se/stage23/fire.wav", 100},
};
// stage 25
constexpr SoundEffectFile kStage25Effects[] = {
    {"data/se/stage25/stg.wav", 100},
    {"data/se/stage25/hasshin.wav", 100},
};
// stage 26
constexpr SoundEffectFile kStage26Effects[] = {
    {"data/se/stage26/movearm.wav", 100},
    {"data/se/stage26/arm.wav", 100},
    {"data/se/stage26/stoparm.wav", 100},
};
// stage 27
constexpr SoundEffectFile kStage27Effects[] = {
    {"data/se/stage27/jet.wav", 100},
};
// stage 29
constexpr SoundEffectFile kStage29Effects[] = {
    {"data/se/stage25/stg.wav", 100},
};
// stage 30
constexpr SoundEffectFile kStage30Effects[] = {
    {"data/se/stage25/stg.wav", 100},
    {"data/se/stage5/don.wav", 100},
};
// stages 31, 33
constexpr SoundEffectFile kStage31Effects[] = {
    {"data/se/stage23/fire.wav", 100},
    {"data/se/stage5/don.wav", 100},
    {"data/se/stage15/wire.wav", 100},
};
// stage 32
constexpr SoundEffectFile kStage32Effects[] = {
    {"data/se/stage32/transform.wav", 100},
    {"data/se/stage32/blade.wav", 100},
};
// stage 34
constexpr SoundEffectFile kStage34Effects[] = {
    {"data/se/stage8/kuzure.wav", 100},
};
// stage 37
constexpr SoundEffectFile kStage37Effects[] = {
    {"data/se/stage25/stg.wav", 100},
    {"data/se/jiki/rifle.wav", 70},
    {"data/se/enemy_death2.wav", 50},
    {"data/se/stage32/blade.wav", 100},
    {"data/se/stage37/beam.wav", 50},
    {"data/se/enemy_death1.wav", 50},
};
// stage 38
constexpr SoundEffectFile kStage38Effects[] = {
    {"data/se/tekijet.wav", 100},
};
// stage 42
constexpr SoundEffectFile kStage42Effects[] = {
    {"data/se/stage25/stg.wav", 100},
    {"data/se/stage25/hasshin.wav", 100},
    {"data/se/stage4/gear_start.wav", 100},
    {"data/se/stage4/gear.wav", 100},
    {"data/se/stage4/gear_stop.wav", 100},
    {"data/se/tekijet.wav", 100},
    {"data/se/stage32/transform.wav", 100},
};
// stage 43
constexpr SoundEffectFile kStage43Effects[] = {
    {"data/se/stage43/houkai.wav", 100},
    {"data/se/stage43/jet.wav", 100},
};

// Stages 3, 7, 14, 16, 17, 21, 28, 35, 39 and 41 have no effects of their own.
constexpr std::span<const SoundEffectFile> kStageEffects[44] = {
    {}, kStage01Effects, kStage02Effects, {},
    kStage04Effects, kStage05Effects, kStage06Effects, {},
    kStage08Effects, kStage04Effects, kStage04Effects, kStage11Effects,
    kStage12Effects, kStage12Effects, {}, kStage15Effects,
    {}, {}, kStage18Effects, kStage19Effects,
    kStage20Effects, {}, kStage22Effects, kStage23Effects,
    kStage12Effects, kStage25Effects, kStage26Effects, kStage27Effects,
    {}, kStage29Effects, kStage30Effects, kStage31Effects,
    kStage32Effects, kStage31Effects, kStage34Effects, {},
    kStage12Effects, kStage37Effects, kStage38Effects, {},
    kStage04Effects, {}, kStage42Effects, kStage43Effects,
};

// One row per music track, each with kMusicSlots slots; an empty `{}` slot has a null path, which
// LoadMusicTrack skips and ListSoundFiles leaves out. Only the last boss row fills more than slot
// 0. The play type decides the loop flag that PlayMusicSlot passes when it starts a slot.
constexpr MusicSlotFile kTrackFiles[kMusicTracks][kMusicSlots] = {
    {{"data/music/titl.ogg", kMusicPlayOnce}, {}, {}},
    {{"data/music/bgm1A.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm1B.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm2A.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm2B.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm3A.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm3B.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm3C.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm4A.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bgm4B.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/speed.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bossA.ogg", kMusicPlayLoop}, {}, {}},
    {{"data/music/bossB.ogg", kMusicPlayLoop}, {}, {}},
    // The last boss: the intro once, then the first loop; the second loop
    // starts when the stage asks for slot 2.
    {{"data/music/intro_lastboss.ogg", kMusicPlayOnce},
     {"data/music/lastboss.ogg", kMusicPlayLoop},
     {"data/music/lastboss2.ogg", kMusicPlayLoop}},
    {{"data/music/gameover.ogg", kMusicPlayOnce}, {}, {}},
    {{"data/music/ending.ogg", kMusicPlayOnce}, {}, {}},
};

// Bounds check for ids that index SeHandles, SeVolumePercent, SeCooldown and SeRequested, so ids
// from callers outside 0 to kSoundEffectSlots - 1 are ignored.
constexpr bool IsEffectId(int id) { return id >= 0 && id < kSoundEffectSlots; }
// Also rejects PlayingSlot's value -1, which stands for no slot playing, so PlayingSlot can be
// used as an index only after this check.
constexpr bool IsMusicSlot(int slot) { return slot >= 0 && slot < kMusicSlots; }

// A handle of 0 means the slot holds no sound. The handle is set back to 0 after deletion, so a
// second call on the same slot does nothing and the slot reads as empty afterwards.
void StopAndDeleteSound(int32_t& handle) {
  if (handle == 0) return;
  if (platform::IsSoundPlaying(handle)) platform::StopSound(handle);
  platform::DeleteSound(handle);
  handle = 0;
}

// MusicVolume x 255 / 100 x MusicFade / 1000, in integers in that order.
int MusicBaseVolume() { return MusicVolume * 255 / 100 * MusicFade / kMusicFadeFull; }

// Stops and deletes every music slot and marks it kMusicSlotEmpty, so PlayMusicSlot will not start
// it. PlayingSlot and LoadedTrack are left alone; each caller resets them itself.
void EmptyMusicSlots() {
  for (int slot = 0; slot < kMusicSlots; ++slot) {
    StopAndDeleteSound(MusicHandles[slot]);
    MusicPlayType[slot] = kMusicSlotEmpty;
  }
}

}  // namespace

// ---- sound effects ----------------------------------------------------------------

void LoadCommonSoundEffects() {
  // Each common slot's earlier handle is stopped and deleted before the new load overwrites it.
  // The file's percent is stored for ApplySoundEffectVolumes to scale.
  for (int id = 0; id < kCommonSoundEffects; ++id) {
    StopAndDeleteSound(SeHandles[id]);
    SeHandles[id] = platform::LoadSound(kCommonEffects[id].path);
    SeVolumePercent[id] = kCommonEffects[id].percent;
  }
  // Starts at id 0, so the stage slots above the common ones are rescaled as well.
  ApplySoundEffectVolumes(0, false);
}

// Stage effects go into the slots right after the common ones, in list order. For stage 6, ids 49
// to 52 get its four files at 50 percent. An empty or out-of-range stage loads nothing and leaves
// all stage slots empty.
void LoadStageSoundEffects(int stage) {
  FreeStageSoundEffects();
  // Stage slots that this stage leaves unfilled keep 100 percent, so an earlier stage's percent
  // does not linger in them.
  for (int id = kCommonSoundEffects; id < kSoundEffectSlots; ++id) SeVolumePercent[id] = 100;
  int id = kCommonSoundEffects;
  for (const SoundEffectFile& file : StageSoundEffectFiles(stage)) {
    SeHandles[id] = platform::LoadSound(file.path);
    SeVolumePercent[id] = file.percent;
    ++id;
  }
  ApplySoundEffectVolumes(kCommonSoundEffects, false);
}

// Only the stage slots are freed; the common effects stay loaded across stages.
void FreeStageSoundEffects() {
  for (int id = kCommonSoundEffects; id < kSoundEffectSlots; ++id) {
    StopAndDeleteSound(SeHandles[id]);
  }
}

// Replaces each slot's percent with the effective volume, SeVolume x percent / 100, then hands the
// platform a 0-255 value. With SeVolume 80 and percent 50, the slot holds 40 and the handle gets
// 40 x 255 / 100 = 102. With resetPercent the percent first becomes 100, so the slot ends at
// SeVolume. firstId below 0 is treated as 0.
void ApplySoundEffectVolumes(int firstId, bool resetPercent) {
  for (int id = std::max(firstId, 0); id < kSoundEffectSlots; ++id) {
    if (resetPercent) SeVolumePercent[id] = 100;
    SeVolumePercent[id] = static_cast<int16_t>(SeVolume * SeVolumePercent[id] / 100);
    platform::SetSoundVolume(SeHandles[id], SeVolumePercent[id] * 255 / 100);
  }
}

void ClearSoundEffectCooldowns() { std::fill(std::begin(SeCooldown), std::end(SeCooldown), 0); }

void ClearSoundEffectRequests() { std::fill(std::begin(SeRequested), std::end(SeRequested), 0); }

// Nothing is played here; the effect is only marked for FlushSoundEffectRequests. The cooldown
// makes calls ignored until it runs out, so many requests in one frame start the sound once. A
// muted game, an unloaded slot or a bad id is ignored.
void PlaySoundEffect(int id) {
  if (SeVolume == 0 || !IsEffectId(id)) return;
  if (SeHandles[id] != 0 && SeCooldown[id] == 0) {
    SeRequested[id] = 1;
    SeCooldown[id] = kSoundEffectCooldown;
  }
}

// Called once per frame. A request sets the cooldown to N, and this same flush lowers it to N - 1.
// After N flushes in all it reaches 0, so an effect starts at most once every N frames.
void FlushSoundEffectRequests() {
  for (int id = 0; id < kSoundEffectSlots; ++id) {
    // SeVolume is checked again because the volume can drop to 0 between the request and the
    // flush.
    if (SeRequested[id] != 0 && SeVolume > 0) {
      // A sound still playing from an earlier start is cut and started again.
      if (platform::IsSoundPlaying(SeHandles[id])) platform::StopSound(SeHandles[id]);
      platform::PlaySound(SeHandles[id], false);
    }
    // Cooldowns count down whether or not the effect was requested this frame.
    if (SeCooldown[id] > 0) --SeCooldown[id];
  }
  ClearSoundEffectRequests();
}

// Stops a playing sound when asked to turn off, and starts a looping play only when nothing is
// sounding. A one-shot play still running when `on` is asked for stays one-shot; the loop starts
// on a later call after it ends.
void SetSoundEffectLoop(int id, bool on) {
  if (SeVolume == 0 || !IsEffectId(id) || SeHandles[id] == 0) return;
  const bool playing = platform::IsSoundPlaying(SeHandles[id]);
  if (playing && !on) platform::StopSound(SeHandles[id]);
  if (!playing && on) platform::PlaySound(SeHandles[id], true);
}

// False for a bad id or an unloaded slot, without asking the platform.
bool IsSoundEffectPlaying(int id) {
  if (!IsEffectId(id) || SeHandles[id] == 0) return false;
  return platform::IsSoundPlaying(SeHandles[id]);
}

// Stops the sounds but keeps their handles, requests and cooldowns, so effects can be played again
// without reloading.
void StopAllSoundEffects() {
  for (int32_t handle : SeHandles) {
    if (handle != 0 && platform::IsSoundPlaying(handle)) platform::StopSound(handle);
  }
}

// ---- music ------------------------------------------------------------------------

void LoadMusicTrack(int track) {
  // The per-slot fade volumes go back to full even when the load below is skipped.
  std::fill(std::begin(MusicSlotVolume), std::end(MusicSlotVolume), kMusicSlotFullVolume);
  // No music is loaded at volume 0: raising the volume later takes effect
  // at the next track load.
  if (MusicVolume == 0 || track >= kMusicTracks || track == LoadedTrack) return;
  // The old slots are emptied and LoadedTrack is cleared before loading, so if the files fail to
  // load no earlier track counts as loaded.
  EmptyMusicSlots();
  LoadedTrack = -1;
  // A new track starts at full fade, whatever fade the previous track had reached.
  MusicFade = kMusicFadeFull;
  if (const MusicSlotFile* files = GetMusicTrackFiles(track)) {
    for (int slot = 0; slot < kMusicSlots; ++slot) {
      // Slots without a file keep kMusicSlotEmpty from EmptyMusicSlots, so PlayMusicSlot never
      // starts them.
      if (files[slot].path == nullptr) continue;
      MusicHandles[slot] = platform::LoadSound(files[slot].path);
      MusicPlayType[slot] = files[slot].playType;
    }
  }
  ApplyMusicVolume();
  // No slot is playing yet, so the next PlayMusicSlot starts whatever slot it is given, slot 0
  // included.
  PlayingSlot = -1;
  // Recording the track makes a later request for the same track return early, so its music plays
  // on without a restart.
  LoadedTrack = static_cast<int16_t>(track);
}

// Every slot gets the same base volume, ignoring MusicSlotVolume. With MusicVolume 60 and
// MusicFade at kMusicFadeFull, the volume is 60 x 255 / 100 = 153.
void ApplyMusicVolume() {
  for (int32_t handle : MusicHandles) platform::SetSoundVolume(handle, MusicBaseVolume());
}

void PlayMusicSlot(int slot) {
  if (MusicVolume == 0 || !IsMusicSlot(slot)) return;
  // The last boss's intro has ended: its first loop takes over. In that frame
  // the requested intro slot still starts once more below; the next frame's
  // request (slot 1) stops it and starts the loop.
  if (LoadedTrack == TRACK_LAST_BOSS && PlayingSlot == 0 &&
      !platform::IsSoundPlaying(MusicHandles[0])) {
    // With PlayingSlot now 1, the stop below looks at the loop slot, which is silent, so the ended
    // intro is not stopped a second time.
    PlayingSlot = 1;
    RequestedSlot = 1;
  }
  // Asking again for the slot that is already playing does nothing, so a per-frame request does
  // not restart the music.
  if (slot == PlayingSlot) return;
  // The current slot is stopped only when it is a real slot with a sound loaded that is still
  // playing.
  if (IsMusicSlot(PlayingSlot) && MusicPlayType[PlayingSlot] != kMusicSlotEmpty &&
      platform::IsSoundPlaying(MusicHandles[PlayingSlot])) {
    platform::StopSound(MusicHandles[PlayingSlot]);
  }
  // An empty slot starts nothing, but PlayingSlot still moves to it, so the result is silence.
  if (MusicPlayType[slot] != kMusicSlotEmpty) {
    platform::PlaySound(MusicHandles[slot], MusicPlayType[slot] == kMusicPlayLoop);
  }
  PlayingSlot = static_cast<int16_t>(slot);
}

// Only stops the music; the slots stay loaded for a later PlayMusicSlot. At volume 0 it returns at
// once, and PlayingSlot keeps its value.
void StopMusic() {
  if (MusicVolume == 0) return;
  if (IsMusicSlot(PlayingSlot) && platform::IsSoundPlaying(MusicHandles[PlayingSlot])) {
    platform::StopSound(MusicHandles[PlayingSlot]);
  }
  PlayingSlot = -1;
  RequestedSlot = -1;
}

// Called each frame for a slot. The FadingSlot moves one step toward 0, from either side, and
// every other slot snaps back to full. The handle gets base x slot volume / kMusicSlotFullVolume,
// so a base of 153 at half of full gives 76.
void UpdateMusicSlotFade(int slot) {
  if (!IsMusicSlot(slot)) return;
  if (slot == FadingSlot) {
    if (MusicSlotVolume[slot] > 0) --MusicSlotVolume[slot];
    if (MusicSlotVolume[slot] < 0) ++MusicSlotVolume[slot];
  } else {
    MusicSlotVolume[slot] = kMusicSlotFullVolume;
  }
  platform::SetSoundVolume(MusicHandles[slot], MusicBaseVolume() * MusicSlotVolume[slot] / kMusicSlotFullVolume);
}

// Effect handles and music slots are each stopped and deleted first. DeleteAllSounds then clears
// whatever else the platform still holds.
void ReleaseAllSounds() {
  for (int32_t& handle : SeHandles) StopAndDeleteSound(handle);
  EmptyMusicSlots();
  PlayingSlot = -1;
  // The slots are empty now, so no track is loaded any more.
  LoadedTrack = -1;
  platform::DeleteAllSounds();
}

// ---- the files ----------------------------------------------------------------------

std::span<const SoundEffectFile> CommonSoundEffectFiles() { return kCommonEffects; }

// kStageEffects has 44 entries, so stages 0 to 43; anything outside that range yields an empty
// list.
std::span<const SoundEffectFile> StageSoundEffectFiles(int stage) {
  if (stage < 0 || stage >= static_cast<int>(std::size(kStageEffects))) return {};
  return kStageEffects[stage];
}

// Returns a row of kMusicSlots entries, or null for a track outside the table.
const MusicSlotFile* GetMusicTrackFiles(int track) {
  if (track < 0 || track >= kMusicTracks) return nullptr;
  return kTrackFiles[track];
}

// Keying by path lists each file once, however many stages share it. Effects get both flags false.
// A music entry overwrites the effect entry with the same path, setting the second flag and, for a
// looping slot, the third.
std::vector<SoundFileUse> ListSoundFiles() {
  std::map<std::string, SoundFileUse> files;
  auto addEffect = [&files](const SoundEffectFile& file) {
    files[file.path] = {file.path, false, false};
  };
  for (const SoundEffectFile& file : CommonSoundEffectFiles()) addEffect(file);
  // Stage 0 is skipped; its entry in kStageEffects is empty anyway.
  for (int stage = 1; stage <= 43; ++stage) {
    for (const SoundEffectFile& file : StageSoundEffectFiles(stage)) addEffect(file);
  }
  for (int track = 0; track < kMusicTracks; ++track) {
    for (int slot = 0; slot < kMusicSlots; ++slot) {
      const MusicSlotFile& file = kTrackFiles[track][slot];
      if (file.path != nullptr) {
        files[file.path] = {file.path, true, file.playType == kMusicPlayLoop};
      }
    }
  }
  std::vector<SoundFileUse> list;
  // The map iterates in path order, so the list comes out sorted by path.
  for (auto& [path, use] : files) list.push_back(use);
  return list;
}
