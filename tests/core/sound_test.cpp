// Sound-effect requests with their cooldown, volumes per stage, sustained
// loops, and the music slots with the last boss's intro handing over to its
// loop in virtual time.
#include "core/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/settings.h"
#include "fixture_files.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace {

using fixture_files::EncodeWav;
using fixture_files::WriteFile;

class SoundTest : public fixture_files::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    savedSeVolume_ = SeVolume;
    savedMusicVolume_ = MusicVolume;
    SeVolume = 100;
    MusicVolume = 100;
  }
  void TearDown() override {
    SeVolume = savedSeVolume_;
    MusicVolume = savedMusicVolume_;
    GameFolderTest::TearDown();
  }

  // Every effect file of the common set and of the given stages, `ms` long.
  static void WriteEffectFiles(std::initializer_list<int> stages, int ms = 1000) {
    for (const SoundEffectFile& file : CommonSoundEffectFiles())
      WriteFile(file.path, EncodeWav(ms));
    for (int stage : stages) {
      for (const SoundEffectFile& file : StageSoundEffectFiles(stage)) {
        WriteFile(file.path, EncodeWav(ms));
      }
    }
  }

  // The music of a track; the platform reads sound files by their contents,
  // so a WAV serves for an .ogg name.
  static void WriteTrackFiles(int track, int ms) {
    const MusicSlotFile* files = GetMusicTrackFiles(track);
    for (int slot = 0; slot < kMusicSlots; ++slot) {
      if (files[slot].path != nullptr) WriteFile(files[slot].path, EncodeWav(ms));
    }
  }

  static int StartsOf(int handle) {
    int n = 0;
    for (const platform::SoundStart& start : platform::SoundStarts()) n += start.handle == handle;
    return n;
  }

  static void AdvanceOneFrame() { platform::WaitUntilMs(platform::GetTimeMs() + 17); }

  int16_t savedSeVolume_ = 0;
  int16_t savedMusicVolume_ = 0;
};

// ---- sound effects --------------------------------------------------------------

TEST_F(SoundTest, RequestsStartAtMostOncePerEightFrames) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> requestsPerFrame;  // ids requested in each frame
    std::vector<int> startFrames;                    // frames in which effect 21 starts
  };
  const Case cases[] = {
      {"consecutive frames", {{21}, {21}}, {0}},
      {"frames 0 and 8", {{21}, {}, {}, {}, {}, {}, {}, {}, {21}}, {0, 8}},
      {"frames 0 and 7", {{21}, {}, {}, {}, {}, {}, {}, {21}, {}}, {0}},
      {"twice in one frame", {{21, 21}}, {0}},
      {"every frame", std::vector<std::vector<int>>(17, std::vector<int>{21}), {0, 8, 16}},
  };
  WriteEffectFiles({});
  LoadCommonSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearSoundEffectCooldowns();
    ClearSoundEffectRequests();
    platform::ClearSoundStarts();
    std::vector<int> started;
    for (size_t frame = 0; frame < c.requestsPerFrame.size(); ++frame) {
      for (int id : c.requestsPerFrame[frame]) PlaySoundEffect(id);
      const int before = StartsOf(SeHandles[21]);
      FlushSoundEffectRequests();
      if (StartsOf(SeHandles[21]) > before) started.push_back(static_cast<int>(frame));
      AdvanceOneFrame();
    }
    EXPECT_EQ(started, c.startFrames);
    EXPECT_EQ(platform::SoundStarts().size(), c.startFrames.size()) << "no other effect started";
  }
}

TEST_F(SoundTest, ARequestedEffectStartsOnceFromTheBeginning) {
  WriteEffectFiles({});
  LoadCommonSoundEffects();
  PlaySoundEffect(SE_JUMP);
  EXPECT_EQ(SeRequested[SE_JUMP], 1);
  EXPECT_EQ(SeCooldown[SE_JUMP], kSoundEffectCooldown);
  FlushSoundEffectRequests();
  ASSERT_EQ(platform::SoundStarts().size(), 1u);
  EXPECT_EQ(platform::SoundStarts()[0].handle, SeHandles[SE_JUMP]);
  EXPECT_FALSE(platform::SoundStarts()[0].loop);
  EXPECT_TRUE(IsSoundEffectPlaying(SE_JUMP));
  EXPECT_EQ(SeRequested[SE_JUMP], 0);
  EXPECT_EQ(SeCooldown[SE_JUMP], kSoundEffectCooldown - 1);
}

TEST_F(SoundTest, NoRequestIsTakenAtVolumeZeroForBadIdsOrUnloadedEffects) {
  WriteEffectFiles({});
  LoadCommonSoundEffects();
  SeVolume = 0;
  PlaySoundEffect(SE_HIT);
  EXPECT_EQ(SeCooldown[SE_HIT], 0);
  SeVolume = 100;
  for (int id : {-1, 56, 1000, -32768}) {
    PlaySoundEffect(id);
    SetSoundEffectLoop(id, true);
    EXPECT_FALSE(IsSoundEffectPlaying(id));
  }
  PlaySoundEffect(49);  // no stage effects loaded
  EXPECT_EQ(SeCooldown[49], 0);
  FlushSoundEffectRequests();
  EXPECT_TRUE(platform::SoundStarts().empty());
}

// The effective volume 0-100 reaches the sound as that x 255 / 100 of the
// platform's 0-255: at an effect volume of 50 a common effect plays at 127,
// the stage-6 quake (50 %) at 25 x 255 / 100 = 63.
TEST_F(SoundTest, EffectVolumesFollowTheSettingAndTheStagePercentages) {
  struct Case {
    int stage;
    int id;
    int effective;  // SeVolume 50
    int level;      // what the sound is set to, of 255; -1 where no sound is loaded
  };
  const Case cases[] = {
      {6, 0, 50, 127},  {6, 48, 50, 127}, {6, 49, 25, 63},  {6, 52, 25, 63},
      {6, 53, 50, -1},  {37, 50, 35, 89}, {37, 51, 25, 63}, {37, 52, 50, 127},
      {37, 53, 25, 63}, {8, 51, 40, 102}, {1, 51, 50, 127},
  };
  SeVolume = 50;
  WriteEffectFiles({1, 6, 8, 37});
  LoadCommonSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " id " + std::to_string(c.id));
    LoadStageSoundEffects(c.stage);
    EXPECT_EQ(SeVolumePercent[c.id], c.effective);
    if (c.level < 0) {
      EXPECT_EQ(SeHandles[c.id], 0);
    } else {
      ASSERT_GT(SeHandles[c.id], 0);
      EXPECT_EQ(platform::GetSoundVolume(SeHandles[c.id]), c.level);
    }
  }
  // The option menu re-applies every effect at the plain setting.
  LoadStageSoundEffects(6);
  SeVolume = 80;
  ApplySoundEffectVolumes(0, true);
  EXPECT_EQ(SeVolumePercent[49], 80);
  EXPECT_EQ(SeVolumePercent[3], 80);
  EXPECT_EQ(platform::GetSoundVolume(SeHandles[49]), 204);
  EXPECT_EQ(platform::GetSoundVolume(SeHandles[3]), 204);
  // The ends of the scale: full and the quietest step above silence.
  for (const auto& [setting, level] : {std::pair{100, 255}, std::pair{1, 2}}) {
    SeVolume = static_cast<int16_t>(setting);
    ApplySoundEffectVolumes(0, true);
    EXPECT_EQ(platform::GetSoundVolume(SeHandles[0]), level) << setting;
  }
}

TEST_F(SoundTest, EachStageReplacesTheStageEffects) {
  WriteEffectFiles({6, 5});
  LoadStageSoundEffects(6);
  for (int id = 49; id <= 52; ++id) EXPECT_GT(SeHandles[id], 0) << id;
  const int32_t quake = SeHandles[49];
  SetSoundEffectLoop(49, true);
  ASSERT_TRUE(IsSoundEffectPlaying(49));

  LoadStageSoundEffects(5);
  EXPECT_FALSE(platform::IsSoundPlaying(quake)) << "stopped before being freed";
  EXPECT_GT(SeHandles[49], 0);
  for (int id = 50; id <= 55; ++id) EXPECT_EQ(SeHandles[id], 0) << id;

  LoadStageSoundEffects(3);  // a stage without effects of its own
  for (int id = 49; id <= 55; ++id) EXPECT_EQ(SeHandles[id], 0) << id;
}

TEST_F(SoundTest, ALoopStartsOnceAndStopsWhenSwitchedOff) {
  WriteEffectFiles({});
  LoadCommonSoundEffects();
  SetSoundEffectLoop(SE_THRUSTER, true);
  AdvanceOneFrame();
  SetSoundEffectLoop(SE_THRUSTER, true);
  ASSERT_EQ(platform::SoundStarts().size(), 1u);
  EXPECT_TRUE(platform::SoundStarts()[0].loop);
  EXPECT_TRUE(IsSoundEffectPlaying(SE_THRUSTER));
  SetSoundEffectLoop(SE_THRUSTER, false);
  EXPECT_FALSE(IsSoundEffectPlaying(SE_THRUSTER));
  SetSoundEffectLoop(SE_THRUSTER, false);
  EXPECT_EQ(platform::SoundStarts().size(), 1u);
}

TEST_F(SoundTest, StopAllAndReleaseAll) {
  WriteEffectFiles({1});
  LoadCommonSoundEffects();
  LoadStageSoundEffects(1);
  PlaySoundEffect(SE_MENU_OK);
  PlaySoundEffect(50);
  FlushSoundEffectRequests();
  ASSERT_TRUE(IsSoundEffectPlaying(SE_MENU_OK));
  ASSERT_TRUE(IsSoundEffectPlaying(50));
  StopAllSoundEffects();
  EXPECT_FALSE(IsSoundEffectPlaying(SE_MENU_OK));
  EXPECT_FALSE(IsSoundEffectPlaying(50));
  EXPECT_GT(SeHandles[SE_MENU_OK], 0) << "stopped, not freed";

  ReleaseAllSounds();
  for (int32_t handle : SeHandles) EXPECT_EQ(handle, 0);
  for (int32_t handle : MusicHandles) EXPECT_EQ(handle, 0);
  EXPECT_EQ(PlayingSlot, -1);
}

// Releasing the sounds empties the music slots, so the track counts as no
// longer loaded: the next pass of the outer loop (after a display change)
// loads the same track again instead of taking it for loaded and staying
// silent.
TEST_F(SoundTest, AfterReleasingAllSoundsTheSameTrackLoadsAgain) {
  WriteTrackFiles(14, 1000);
  LoadMusicTrack(14);
  ASSERT_EQ(LoadedTrack, 14);
  ASSERT_GT(MusicHandles[0], 0);
  ReleaseAllSounds();
  EXPECT_EQ(LoadedTrack, -1);
  LoadMusicTrack(14);
  EXPECT_EQ(LoadedTrack, 14);
  ASSERT_GT(MusicHandles[0], 0);
  platform::ClearSoundStarts();
  PlayMusicSlot(0);
  EXPECT_EQ(StartsOf(MusicHandles[0]), 1);
  EXPECT_TRUE(platform::IsSoundPlaying(MusicHandles[0]));
}

// ---- music ------------------------------------------------------------------------

TEST_F(SoundTest, ATrackFillsItsSlotsWithTheirPlayTypes) {
  WriteTrackFiles(TRACK_LAST_BOSS, 200);
  MusicFade = 300;
  LoadMusicTrack(TRACK_LAST_BOSS);
  EXPECT_EQ(LoadedTrack, TRACK_LAST_BOSS);
  EXPECT_EQ(MusicFade, 1000);
  EXPECT_EQ(PlayingSlot, -1);
  for (int slot = 0; slot < 3; ++slot) EXPECT_GT(MusicHandles[slot], 0) << slot;
  EXPECT_EQ(MusicPlayType[0], kMusicPlayOnce);
  EXPECT_EQ(MusicPlayType[1], kMusicPlayLoop);
  EXPECT_EQ(MusicPlayType[2], kMusicPlayLoop);

  WriteTrackFiles(3, 200);
  LoadMusicTrack(3);
  EXPECT_GT(MusicHandles[0], 0);
  EXPECT_EQ(MusicHandles[1], 0);
  EXPECT_EQ(MusicPlayType[1], kMusicSlotEmpty);
  EXPECT_EQ(MusicHandles[2], 0);
}

TEST_F(SoundTest, LoadingTheLoadedTrackKeepsItPlayingUndisturbed) {
  WriteTrackFiles(1, 2000);
  LoadMusicTrack(1);
  PlayMusicSlot(0);
  const int32_t handle = MusicHandles[0];
  ASSERT_TRUE(platform::IsSoundPlaying(handle));
  MusicSlotVolume[0] = 10;
  AdvanceOneFrame();
  LoadMusicTrack(1);
  EXPECT_EQ(MusicHandles[0], handle);
  EXPECT_TRUE(platform::IsSoundPlaying(handle));
  EXPECT_EQ(StartsOf(handle), 1);
  EXPECT_EQ(MusicSlotVolume[0], 255);
  PlayMusicSlot(0);  // the stage loop's call in the next frame
  EXPECT_EQ(StartsOf(handle), 1);
}

TEST_F(SoundTest, LoadingTrackMinusOneFreesTheMusic) {
  WriteTrackFiles(2, 2000);
  LoadMusicTrack(2);
  PlayMusicSlot(0);
  const int32_t handle = MusicHandles[0];
  LoadMusicTrack(-1);
  EXPECT_FALSE(platform::IsSoundPlaying(handle));
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(MusicHandles[slot], 0);
    EXPECT_EQ(MusicPlayType[slot], kMusicSlotEmpty);
  }
  EXPECT_EQ(LoadedTrack, -1);
  EXPECT_EQ(PlayingSlot, -1);
}

TEST_F(SoundTest, NoMusicIsLoadedAtVolumeZero) {
  WriteTrackFiles(TRACK_TITLE, 200);
  MusicVolume = 0;
  LoadMusicTrack(TRACK_TITLE);
  EXPECT_EQ(LoadedTrack, -1);
  EXPECT_EQ(MusicHandles[0], 0);
  PlayMusicSlot(0);
  EXPECT_TRUE(platform::SoundStarts().empty());
  // Raising the volume takes effect at the next track load.
  MusicVolume = 40;
  PlayMusicSlot(0);
  EXPECT_TRUE(platform::SoundStarts().empty());
  LoadMusicTrack(TRACK_TITLE);
  EXPECT_GT(MusicHandles[0], 0);
  for (int track : {16, 99}) {
    LoadMusicTrack(track);
    EXPECT_EQ(LoadedTrack, TRACK_TITLE) << "tracks of 16 and above are ignored";
  }
}

TEST_F(SoundTest, StopMusicKeepsTheTrackLoaded) {
  WriteTrackFiles(11, 2000);
  LoadMusicTrack(11);
  RequestedSlot = 0;
  PlayMusicSlot(RequestedSlot);
  ASSERT_TRUE(platform::IsSoundPlaying(MusicHandles[0]));
  StopMusic();
  EXPECT_FALSE(platform::IsSoundPlaying(MusicHandles[0]));
  EXPECT_EQ(PlayingSlot, -1);
  EXPECT_EQ(RequestedSlot, -1);
  EXPECT_EQ(LoadedTrack, 11);
  EXPECT_GT(MusicHandles[0], 0);
  for (int slot : {-1, 3}) PlayMusicSlot(slot);
  EXPECT_EQ(PlayingSlot, -1);
}

TEST_F(SoundTest, TheLastBossIntroHandsOverToItsLoop) {
  WriteTrackFiles(TRACK_LAST_BOSS, 100);  // the intro ends after about six frames
  LoadMusicTrack(TRACK_LAST_BOSS);
  const int32_t intro = MusicHandles[0];
  const int32_t loop = MusicHandles[1];
  RequestedSlot = 0;

  // The stage loop plays the requested slot every frame.
  int handOverFrame = -1;
  for (int frame = 0; frame < 40 && handOverFrame < 0; ++frame) {
    PlayMusicSlot(RequestedSlot);
    if (RequestedSlot == 1) handOverFrame = frame;
    AdvanceOneFrame();
  }
  ASSERT_GE(handOverFrame, 4);
  ASSERT_LE(handOverFrame, 12);
  // In the hand-over frame the requested intro slot starts once more ...
  EXPECT_EQ(StartsOf(intro), 2);
  EXPECT_EQ(PlayingSlot, 0);
  EXPECT_EQ(StartsOf(loop), 0);
  // ... and the next frame's request stops it and starts the first loop.
  PlayMusicSlot(RequestedSlot);
  EXPECT_EQ(PlayingSlot, 1);
  EXPECT_FALSE(platform::IsSoundPlaying(intro));
  ASSERT_EQ(StartsOf(loop), 1);
  EXPECT_TRUE(platform::SoundStarts().back().loop);
  for (int frame = 0; frame < 20; ++frame) {
    AdvanceOneFrame();
    PlayMusicSlot(RequestedSlot);
  }
  EXPECT_EQ(StartsOf(loop), 1);
  EXPECT_TRUE(platform::IsSoundPlaying(loop));
  // The second loop only when the stage asks for it.
  RequestedSlot = 2;
  PlayMusicSlot(RequestedSlot);
  EXPECT_FALSE(platform::IsSoundPlaying(loop));
  EXPECT_TRUE(platform::IsSoundPlaying(MusicHandles[2]));
  EXPECT_EQ(PlayingSlot, 2);
}

TEST_F(SoundTest, AFadingSlotStepsDownToSilenceAndOthersReturnToFull) {
  WriteTrackFiles(TRACK_LAST_BOSS, 200);
  LoadMusicTrack(TRACK_LAST_BOSS);
  FadingSlot = 1;
  MusicSlotVolume[1] = 3;
  MusicSlotVolume[0] = 17;
  for (int i = 0; i < 5; ++i) UpdateMusicSlotFade(1);
  EXPECT_EQ(MusicSlotVolume[1], 0);
  UpdateMusicSlotFade(0);
  EXPECT_EQ(MusicSlotVolume[0], 255);
  UpdateMusicSlotFade(-1);
  UpdateMusicSlotFade(3);
  FadingSlot = -1;
  UpdateMusicSlotFade(1);
  EXPECT_EQ(MusicSlotVolume[1], 255);
}

}  // namespace
