// Sound effects and music.
//
// Effects live in 56 numbered slots: 0-48 the common ones, loaded once per
// pass of the outer loop, 49-55 the stage's own, loaded with each stage. Game
// code only requests an effect by number; the requests of a frame are started
// together when the frame is presented, each effect at most once per 8 frames.
// Music is one of 16 tracks, loaded into up to three slots and played slot by
// slot (the last boss's track: an intro, then two loops). Volumes come from
// the settings (SeVolume, MusicVolume: 0 turns the whole path off).
//
// The file lists are data (below) so that the placeholder-data generator
// writes exactly the files these loads read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr int kSoundEffectSlots = 56;
inline constexpr int kCommonSoundEffects = 49;  // ids 0-48; 49-55 are the stage's
inline constexpr int kMusicSlots = 3;
inline constexpr int kMusicTracks = 16;
// Frames an effect waits after a request before it can be requested again.
inline constexpr int16_t kSoundEffectCooldown = 8;

// SoundEffectId: the common effects.
enum SoundEffectId : int16_t {
  SE_MENU_CURSOR = 0,
  SE_MENU_OK = 1,
  SE_MENU_CANCEL = 2,
  SE_JUMP = 3,
  SE_THRUSTER = 4,
  SE_LANDING = 5,
  SE_WEAPON_CHANGE = 6,
  SE_RESUPPLY = 7,
  SE_DAMAGE = 8,
  SE_DEATH = 9,
  SE_HANDGUN = 10,
  SE_RIFLE = 11,
  SE_SHOTGUN = 12,
  SE_GRENADE = 13,
  SE_GRENADE_BLAST = 14,
  SE_ROCKET = 15,
  SE_MISSILE = 16,
  SE_LIGHTNING = 17,
  SE_RAILGUN = 18,
  SE_BLADE = 19,
  SE_REPAIR = 20,
  SE_HIT = 21,
  SE_BLADE_HIT = 22,
  SE_ENEMY_DEATH0 = 23,
  SE_ENEMY_DEATH1 = 24,
  SE_ENEMY_DEATH2 = 25,
  SE_BOSS_DEATH = 26,
  SE_ENEMY_SHOT0 = 27,
  SE_ENEMY_SHOT1 = 28,
  SE_ENEMY_SHOT2 = 29,
  SE_ENEMY_MISSILE = 30,
  SE_GRENADE_LAUNCH = 31,
  SE_ENEMY_GRENADE_BLAST = 32,
  SE_ENEMY_CHARGE = 33,
  SE_ENEMY_BEAM0 = 34,
  SE_ENEMY_BEAM1 = 35,
  SE_ENEMY_BEAM2 = 36,
  SE_ENEMY_WALK0 = 37,
  SE_ENEMY_WALK1 = 38,
  SE_ENEMY_WALK2 = 39,
  SE_ENEMY_WALK3 = 40,
  SE_QUAKE0 = 41,
  SE_QUAKE1 = 42,
  SE_ROBOT_DOWN = 43,
  SE_WALL_COLLAPSE0 = 44,
  SE_WALL_COLLAPSE1 = 45,
  SE_WALL_COLLAPSE2 = 46,
  SE_GATE_OPEN = 47,
  SE_GATE_CLOSE = 48,
  // Slots 49-55: the effects each stage loads for itself.
  SE_STAGE_0 = 49,
  SE_STAGE_1 = 50,
  SE_STAGE_2 = 51,
  SE_STAGE_3 = 52,
  SE_STAGE_4 = 53,
  SE_STAGE_5 = 54,
  SE_STAGE_6 = 55,
};

// MusicTrack.
enum MusicTrack : int16_t {
  TRACK_TITLE = 0,
  // 1-9 the stage tracks
  TRACK_SPEED = 10,
  TRACK_BOSS_A = 11,
  TRACK_BOSS_B = 12,
  TRACK_LAST_BOSS = 13,
  TRACK_GAME_OVER = 14,
  TRACK_ENDING = 15,
};

// MusicPlayType values.
inline constexpr int32_t kMusicPlayOnce = 1;
inline constexpr int32_t kMusicPlayLoop = 3;
inline constexpr int32_t kMusicSlotEmpty = -1;

// ---- SoundState -----------------------------------------------------------------

// Sound handle of each effect; 0 = not loaded.
inline int32_t SeHandles[kSoundEffectSlots] = {};
// Per-effect volume: set as a percentage, then replaced by the effective
// volume 0-100 when the volumes are applied.
inline int16_t SeVolumePercent[kSoundEffectSlots] = {};
// Frames before the effect may be requested again.
inline int16_t SeCooldown[kSoundEffectSlots] = {};
// 1 = start at this frame's present.
inline uint8_t SeRequested[kSoundEffectSlots] = {};
// The three music slots (MusicSlot 0-2).
inline int32_t MusicHandles[kMusicSlots] = {};
// kMusicPlayOnce, kMusicPlayLoop, or kMusicSlotEmpty.
inline int32_t MusicPlayType[kMusicSlots] = {kMusicSlotEmpty, kMusicSlotEmpty, kMusicSlotEmpty};
// Per-slot volume 0-255 (fades); full while a slot is not fading.
inline constexpr int16_t kMusicSlotFullVolume = 255;
inline int16_t MusicSlotVolume[kMusicSlots] = {kMusicSlotFullVolume, kMusicSlotFullVolume,
                                               kMusicSlotFullVolume};
// Per-mille master factor of the music; every track load sets it full.
inline constexpr int16_t kMusicFadeFull = 1000;
inline int16_t MusicFade = kMusicFadeFull;
// The track in the slots, -1 none.
inline int16_t LoadedTrack = -1;
// The slot playing, -1 none.
inline int16_t PlayingSlot = -1;
// The slot stage code wants playing, -1 none (the stage loop plays it each frame).
inline int16_t RequestedSlot = -1;
// The slot being faded out, -1 none (set by stage code, reset by the stage load).
inline int16_t FadingSlot = -1;
// The stage's track, set by the stage load.
inline int16_t StageTrack = -1;

// Each pass of the outer loop starts holding no sound: the handles of the
// effects and of the music slots are forgotten, no track loaded or playing.
inline void ForgetSoundHandles() {
  for (int32_t& handle : SeHandles) handle = 0;
  for (int32_t& handle : MusicHandles) handle = 0;
  LoadedTrack = -1;
  PlayingSlot = -1;
  RequestedSlot = -1;
}

// Every sound global as declared: no handles, no volumes, cooldowns or
// requests, empty music slots at full volume, nothing fading, no stage track.
inline void ResetSoundGlobals() {
  ForgetSoundHandles();
  for (int id = 0; id < kSoundEffectSlots; ++id) {
    SeVolumePercent[id] = 0;
    SeCooldown[id] = 0;
    SeRequested[id] = 0;
  }
  for (int slot = 0; slot < kMusicSlots; ++slot) {
    MusicPlayType[slot] = kMusicSlotEmpty;
    MusicSlotVolume[slot] = kMusicSlotFullVolume;
  }
  MusicFade = kMusicFadeFull;
  FadingSlot = -1;
  StageTrack = -1;
}

// ---- sound effects ----------------------------------------------------------------

// Loads effects 0-48 at 100 % and applies the volumes from id 0.
void LoadCommonSoundEffects();
// Frees the stage's effects, loads those of `stage` with their percentages
// (100 unless the list says otherwise) and applies the volumes from id 49.
void LoadStageSoundEffects(int stage);
// Stops and deletes effects 49-55 (handles 0).
void FreeStageSoundEffects();
// For ids firstId to 55: percentage (100 first when resetPercent) becomes
// SeVolume x percentage / 100, and the sound plays at that x 255 / 100.
void ApplySoundEffectVolumes(int firstId, bool resetPercent);
void ClearSoundEffectCooldowns();
void ClearSoundEffectRequests();
// Requests an effect for this frame's present: nothing when SeVolume is 0,
// the id is outside 0-55, it is not loaded or its cooldown runs.
void PlaySoundEffect(int id);
// At the present: starts every requested effect from the beginning (cutting
// it if it plays), counts the cooldowns down, clears the requests.
void FlushSoundEffectRequests();
// Starts (from the beginning, looping) or stops a sustained effect; a loop
// that already plays keeps playing.
void SetSoundEffectLoop(int id, bool on);
// False for an id outside 0-55 or not loaded, else whether it plays.
bool IsSoundEffectPlaying(int id);
void StopAllSoundEffects();

// ---- music ------------------------------------------------------------------------

// Loads a track into the slots (all slot volumes back to 255 first). Nothing
// more at music volume 0, for a track of 16 or more, or for the loaded track.
// A negative track frees the music and loads nothing.
void LoadMusicTrack(int track);
// Every slot at MusicVolume x 255 / 100 x MusicFade / 1000.
void ApplyMusicVolume();
// Plays a slot (the stage loop calls it each frame with RequestedSlot); hands
// the last boss's intro over to its first loop once the intro has ended.
void PlayMusicSlot(int slot);
// Stops the playing slot; PlayingSlot and RequestedSlot -1. The track stays loaded.
void StopMusic();
// Fades the slot one step toward silence while it is FadingSlot, else sets it
// back to full, and applies its volume.
void UpdateMusicSlotFade(int slot);
// Stops and deletes every effect and music slot and lets the platform free
// all sound memory (end of each pass of the outer loop).
void ReleaseAllSounds();

// ---- the files ----------------------------------------------------------------------

struct SoundEffectFile {
  const char* path;  // relative to the game folder
  int16_t percent;   // volume percentage the effect starts with
};

// Effects 0-48 in id order.
std::span<const SoundEffectFile> CommonSoundEffectFiles();
// The stage's effects in id order from 49 (at most 7; empty for stages without).
std::span<const SoundEffectFile> StageSoundEffectFiles(int stage);

struct MusicSlotFile {
  const char* path;  // nullptr: the slot stays empty
  int32_t playType;  // kMusicPlayOnce or kMusicPlayLoop
};
// The three slots of a track 0-15 (nullptr outside).
const MusicSlotFile* GetMusicTrackFiles(int track);

// For the data generator: every sound file once, sorted by name.
struct SoundFileUse {
  std::string path;
  bool music;  // Ogg Vorbis music rather than a WAV effect
  bool loops;  // music played in a loop
};
std::vector<SoundFileUse> ListSoundFiles();
