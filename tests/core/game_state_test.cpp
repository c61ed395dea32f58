// The resets each owner of the game's globals runs when the program starts,
// at each pass of the outer loop and at each stage start.
#include "core/game_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/area_pictures.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "support/declared_values.h"

namespace {

using test_support::DeclaredValue;

const std::vector<DeclaredValue> kProgramGlobals = {DECLARED(RunningFlag), DECLARED(RestartRequest)};

const std::vector<DeclaredValue> kPassGlobals = {
    DECLARED(StageNumber),   DECLARED(CurrentDifficulty),  DECLARED(Score),
    DECLARED(ScoreTable),    DECLARED(BestTimes),          DECLARED(FrameCounter),
    DECLARED(LeaveStageLoop), DECLARED(StageClearFlag),    DECLARED(StageClearCounter),
    DECLARED(PlayerDeathCounter), DECLARED(Paused),        DECLARED(PauseCursor),
    DECLARED(SwallowFireUntilRelease), DECLARED(ReloadSameStage),
    DECLARED(RestartFromStageSnapshot), DECLARED(AreaRestartFlag), DECLARED(ContinueUsed),
    DECLARED(FramePeriodMs), DECLARED(LastFrameTime),      DECLARED(FpsFrameCount),
    DECLARED(FpsLastTime),   DECLARED(FpsValue),           DECLARED(OffscreenHandle),
    DECLARED(FrameDrawnOffscreen),
};
// A display restart's request, the screenshot number read from its file and
// the run's play times outlive a pass start.
const std::vector<DeclaredValue> kPassKeeps = {
    DECLARED(RunningFlag), DECLARED(RestartRequest), DECLARED(ScreenshotCounter),
    DECLARED(LastClearedStage), DECLARED(TotalPlayTime),
};

const std::vector<DeclaredValue> kStageGlobals = {
    DECLARED(FrameCounter), DECLARED(StageEndState), DECLARED(StageClearCounter),
    DECLARED(ControlMode),  DECLARED(FlightMode),    DECLARED(HudFade),
    DECLARED(StageTimeBooked),
};
const std::vector<DeclaredValue> kStageKeeps = {
    DECLARED(StageNumber), DECLARED(Score), DECLARED(StageClearFlag), DECLARED(PlayerDeathCounter),
};

const std::vector<DeclaredValue> kNewGameGlobals = {
    DECLARED(Score), DECLARED(AreaScore), DECLARED(TotalPlayTime), DECLARED(AreaPlayTime),
    DECLARED(EstimatedAreaTime),
};
// The records and the difficulty chosen outlive a new game.
const std::vector<DeclaredValue> kNewGameKeeps = {
    DECLARED(ScoreTable), DECLARED(BestTimes), DECLARED(CurrentDifficulty), DECLARED(StageNumber),
};

const std::vector<DeclaredValue> kSoundHandleGlobals = {
    DECLARED(SeHandles), DECLARED(MusicHandles), DECLARED(LoadedTrack), DECLARED(PlayingSlot),
    DECLARED(RequestedSlot),
};
const std::vector<DeclaredValue> kSoundHandleKeeps = {
    DECLARED(SeVolumePercent), DECLARED(MusicSlotVolume), DECLARED(MusicFade), DECLARED(StageTrack),
};

const std::vector<DeclaredValue> kSoundGlobals = {
    DECLARED(SeHandles),     DECLARED(SeVolumePercent), DECLARED(SeCooldown),
    DECLARED(SeRequested),   DECLARED(MusicHandles),    DECLARED(MusicPlayType),
    DECLARED(MusicSlotVolume), DECLARED(MusicFade),     DECLARED(LoadedTrack),
    DECLARED(PlayingSlot),   DECLARED(RequestedSlot),   DECLARED(FadingSlot),
    DECLARED(StageTrack),
};
const std::vector<DeclaredValue> kVolumes = {DECLARED(SeVolume), DECLARED(MusicVolume)};

// A few tables of each part of the picture header, and the sets' books.
const std::vector<DeclaredValue> kPictureGlobals = {
    DECLARED(CursorPictures),   DECLARED(CrosshairPicture),   DECLARED(MenuHighlightPicture),
    DECLARED(BigFontPictures),  DECLARED(MiniFontPictures),   DECLARED(WeaponLabelPictures),
    DECLARED(MessageWindowPicture), DECLARED(EnemySpriteTable), DECLARED(ItemSpriteTable),
    DECLARED(EnemyBeamPicture), DECLARED(BackTilePictures),   DECLARED(NearSceneryPictures),
    DECLARED(SmokePicture),     DECLARED(AreaIndex),          DECLARED(StagePicturesLoaded),
    DECLARED(SceneryLoaded),    DECLARED(ScenerySet),         DECLARED(TrappedTextHeight),
};
// The texts read with the common set stay (only the line count goes).
const std::vector<DeclaredValue> kPictureKeeps = {DECLARED(PauseHelpText), DECLARED(TrappedText)};

const std::vector<DeclaredValue> kOptionGlobals = {
    DECLARED(MouseSensitivity), DECLARED(KeyBindings), DECLARED(PadBindings),
    DECLARED(DirectionIndices), DECLARED(AspectSetting), DECLARED(HiRes), DECLARED(Windowed),
};

const std::vector<DeclaredValue> kInputGlobals = {
    DECLARED(KeyHoldCounters), DECLARED(CursorX), DECLARED(CursorY), DECLARED(MouseMenuMode),
    DECLARED(PadAimMode),
};
// The pause keeps its cursor, and the pointer comparison its last place.
const std::vector<DeclaredValue> kInputKeeps = {
    DECLARED(SavedCursorX), DECLARED(LastPointerX), DECLARED(VirtualPad),
};

// Each reset puts its globals back to the values their headers declare and
// leaves alone what the game carries past that moment.
TEST(ResetRoutinesTest, EachResetPutsBackWhatItOwnsAndKeepsTheRest) {
  const test_support::ResetCase cases[] = {
      {"program start", ResetGameStateForProgram, kProgramGlobals, {}},
      {"pass start", ResetGameStateForPass, kPassGlobals, kPassKeeps},
      {"new game", ResetGameStateForNewGame, kNewGameGlobals, kNewGameKeeps},
      {"stage start", ResetGameStateForStage, kStageGlobals, kStageKeeps},
      {"sound handles", ForgetSoundHandles, kSoundHandleGlobals, kSoundHandleKeeps},
      {"every sound global", ResetSoundGlobals, kSoundGlobals, kVolumes},
      {"picture handles", ForgetPictureHandles, kPictureGlobals, kPictureKeeps},
      {"default settings", SetDefaultOptions, kOptionGlobals, kVolumes},
      {"input", ResetInputForPass, kInputGlobals, kInputKeeps},
  };
  test_support::ExpectResetsPutBackWhatTheyOwn(cases);
  // A new game gives the first AREA its par time of nine minutes and no other.
  ResetGameStateForNewGame();
  EXPECT_EQ(EstimatedAreaTime[0], 9 * 60 * 60);
  for (int area = 1; area < 4; ++area) EXPECT_EQ(EstimatedAreaTime[area], 0) << "AREA " << area + 1;
}

}  // namespace
