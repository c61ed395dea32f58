// One full frame of play on the generated game data, headless: input, the
// world step with all its drawing, the panel and overlays, and the present.
//
// Every generated stage is first played for a short while and the one with
// the slowest median frame is taken as the busiest; it is then played again
// from its start for 1,000 frames. The mech walks right from the checkpoint,
// hopping over what stands in its way and firing at the pointer ahead of it;
// its hit points are topped up before each frame so the fight goes on.
// Prints the median and 99th percentile of the whole frame, and how it
// splits: the world step's own work (updates, the mech, the camera, the
// events), the drawing of the scenery and terrain, the drawing of the
// records (mech, enemies with parts, missiles, bullets, shots, effects,
// items, markers), the panel and overlays, and input with the present.
//
// The two drawing shares are measured by drawing the world once more, right
// after each frame, with the draw-only routines of the paused frame (the
// world step draws each object inside its update, so its own drawing cannot
// be timed apart); that extra drawing is cleared before the next frame. It
// makes hit flashes fade twice as fast, which no game state depends on.
//
// With the screen drawn in bands on several threads (the default, as many as
// the cores the process may run on), the drawing shares count only the
// recording of the draws: the bands themselves are drawn in the present.
//
// Also prints the frames a second of this headless run (from the mean whole
// frame; goal 3,000), and hashes of every frame shown while the stages are
// tried and in the full run: a change that should move no pixel must leave
// them as they were (the second only where the same stage is the busiest).
//
// Goal: a median under 2 ms and a 99th percentile under 4 ms on one core.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/balance.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/standard/standard_behaviours.h"
#include "game/game_loops.h"
#include "game/startup.h"
#include "game/world_step.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/system.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"
#include "world/world_draw.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProbeFrames = 300;
constexpr int kFrames = 1000;
// The pointer the mech aims and fires at, ahead of it in the play view.
constexpr int kPointerX = 560, kPointerY = 220;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Figures {
  double median = 0, p99 = 0;
};
Figures Summarise(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

// The times of one frame, in milliseconds.
struct FrameTimes {
  double whole = 0;     // input to the end of the present
  double step = 0;      // the world step with its drawing
  double panel = 0;     // shake borders, panel and overlays
  double scenery = 0;   // scenery and terrain drawn once more
  double records = 0;   // every record drawn once more
};

// A scratch game folder with the generated data linked in, so nothing the
// run writes lands in the build's game folder.
fs::path MakeGameFolder() {
  const fs::path game = KELVARIN_GAME_DIR;
  const fs::path folder = fs::temp_directory_path() / ("kelvarin_frame_bench_" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder / "Option" / "sav");
  fs::create_directory_symlink(game / "data", folder / "data");
  fs::create_directory_symlink(game / "data_noenc", folder / "data_noenc");
  return folder;
}

// The program's start-up, as one pass of the outer loop makes it.
bool StartGame() {
  platform::UseHeadless(platform::HeadlessConfig{});
  if (!platform::StartPlatform()) return false;
  RegisterStandardBehaviours();
  InitGameState();
  if (!platform::SetScreenMode(640, 480)) return false;
  SeVolume = 0;
  MusicVolume = 0;
  LoadBalanceTable();
  LoadCommonSoundEffects();
  LoadCommonGraphics();
  return true;
}

// A stage from its start, as the stage loop prepares it, on HARD (the full
// maps) with the game's random numbers seeded as a new game seeds them.
bool StartStage(int16_t stage) {
  InitNewGameState();
  SeedGameRandom(1);
  CurrentDifficulty = 2;
  StageNumber = stage;
  PlayerHp = 200;
  StageClearFlag = 0;
  ResetAllEnemies();
  ResetAllEnemyMissiles();
  ResetAllEnemyParts();
  ResetAllShots();
  ResetAllEnemyBullets();
  for (Effect& effect : EffectTable) effect = Effect{};
  for (InfoMarker& marker : InfoMarkerPool) marker = InfoMarker{};
  for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
  ShakeOn = ShakeFrame = ShakeDuration = ShakeIntensity = 0;
  ShakeX = ShakeY = 0;
  FrameCounter = 0;
  ControlMode = 0;
  FlightMode = 0;
  HudFade = 255;
  StageClearCounter = 0;
  StageEndState = EndState::NONE;
  TimeOverFlash = 0;
  ReloadSameStage = 0;
  if (!LoadStage(stage)) return false;
  PlayerStateAux = 0;
  PlacePlayerAtCheckpoint();
  platform::ReleaseAllScriptedKeys();
  return true;
}

// Walk right, let go of JUMP on landing and press it again, hold it in the
// air to burn the jet; fire at the pointer all along.
void ScriptInput(bool& jumpDown) {
  platform::SetScriptedKey(kKeyArrowRight, true);
  jumpDown = PlayerAirState == 0 ? !jumpDown : true;
  platform::SetScriptedKey(kDefaultKeyBindings[KEY_JUMP], jumpDown);
  platform::SetScriptedMouse(kPointerX, kPointerY, platform::kMouseLeft);
}

// The scenery and terrain of the play view, drawn as the passes draw them.
void DrawSceneryAndTerrain() {
  DrawFarBackgroundLayer(FarLayerDivisor);
  DrawNearBackgroundLayer(NearLayerDivisor);
  DrawSmokeOverlay();
  DrawMapBackTiles();
  DrawMapTerrainTiles(1);
  DrawHazardWall();
}

// Every record of the world, drawn as the passes draw them.
void DrawRecords() {
  DrawEnemyRange(0, kEnemyPoolSize);
  DrawItemPickups();
  DrawEffectRange(0, kEffectSlots);
  DrawEnemyMissileRange(0, 64);
  DrawPlayer();
  DrawEnemyBulletRange(0, 256);
  DrawShotRange(0, kShotPoolSize);
  DrawItemPickupLabels();
  DrawWeaponStatusText();
  DrawInfoMarkers();
}

// One frame of the stage loop's unpaused branch, timed, then the world
// drawn once more for the split.
FrameTimes PlayFrame(bool& jumpDown) {
  PlayerHp = 200;
  ScriptInput(jumpDown);
  FrameTimes t;
  const Clock::time_point start = Clock::now();
  PollInput(true);
  FrameCounter = (FrameCounter + 1) % 268435455;
  platform::SetClipRect(0, 0, 640, 400);
  const Clock::time_point stepStart = Clock::now();
  if (StageClearCounter <= kClearCountFrozen) {
    UpdateScreenShake();
    RunGameFrame();
  }
  const Clock::time_point panelStart = Clock::now();
  SavedCursorX = CursorX;
  SavedCursorY = CursorY;
  DrawShakeBorders();
  DrawHudAndOverlays();
  const Clock::time_point panelEnd = Clock::now();
  PresentFrame(true);
  const Clock::time_point end = Clock::now();
  t.whole = Ms(start, end);
  t.step = Ms(stepStart, panelStart);
  t.panel = Ms(panelStart, panelEnd);

  platform::SetClipRect(0, 0, 640, 400);
  const Clock::time_point sceneryStart = Clock::now();
  DrawSceneryAndTerrain();
  const Clock::time_point recordsStart = Clock::now();
  DrawRecords();
  const Clock::time_point recordsEnd = Clock::now();
  t.scenery = Ms(sceneryStart, recordsStart);
  t.records = Ms(recordsStart, recordsEnd);
  platform::ResetClipRect();
  platform::ClearDrawTarget();
  return t;
}

// Running hashes of the frames shown (outside the timing).
constexpr uint64_t kHashStart = 1469598103934665603ull;

void HashShownFrame(uint64_t* hash) {
  uint64_t h = *hash;
  for (platform::Color c : platform::LastPresentedFrame()) h = (h ^ c) * 1099511628211ull;
  *hash = h;
}

int LiveEnemies() {
  int n = 0;
  for (int i = 0; i < kEnemyPoolSize; ++i) n += EnemyPool[i].state != ENEMY_FREE;
  return n;
}

}  // namespace

// Usage: bench_frame_bench [stage]: the full run plays the stage named
// instead of the busiest (so runs on a busy machine compare alike).
int main(int argc, char** argv) {
  const int16_t chosenStage = argc > 1 ? static_cast<int16_t>(std::atoi(argv[1])) : 0;
  const fs::path previous = fs::current_path();
  if (!fs::exists(fs::path(KELVARIN_GAME_DIR) / "data")) {
    std::printf("no generated game data in %s: build the game_data target first\n", KELVARIN_GAME_DIR);
    return 1;
  }
  const fs::path folder = MakeGameFolder();
  fs::current_path(folder);
  if (!StartGame()) {
    std::printf("the platform did not start\n");
    return 1;
  }

  // Find the busiest stage.
  struct Probe {
    int16_t stage;
    double median;
    int enemies;
  };
  std::vector<Probe> probes;
  uint64_t probeHash = kHashStart, runHash = kHashStart;
  for (int16_t stage = 1; stage <= kLastStage; ++stage) {
    if (!StartStage(stage)) {
      std::printf("stage %d did not load: %s\n", stage, StageLoadMessage);
      continue;
    }
    bool jumpDown = false;
    std::vector<double> whole;
    int mostEnemies = 0;
    for (int frame = 0; frame < kProbeFrames; ++frame) {
      whole.push_back(PlayFrame(jumpDown).whole);
      HashShownFrame(&probeHash);
      mostEnemies = std::max(mostEnemies, LiveEnemies());
    }
    probes.push_back({stage, Summarise(whole).median, mostEnemies});
    FreeStageResources(false);
  }
  if (probes.empty()) return 1;
  std::sort(probes.begin(), probes.end(), [](const Probe& a, const Probe& b) { return a.median > b.median; });
  std::printf("busiest stages (median frame over their first %d frames, most live enemies):\n", kProbeFrames);
  for (size_t i = 0; i < std::min<size_t>(5, probes.size()); ++i) {
    std::printf("  stage %2d: %.3f ms, %d enemies\n", probes[i].stage, probes[i].median, probes[i].enemies);
  }

  // The busiest one, in full.
  const int16_t busiest = chosenStage >= 1 && chosenStage <= kLastStage ? chosenStage : probes[0].stage;
  if (!StartStage(busiest)) return 1;
  bool jumpDown = false;
  std::vector<double> whole, step, panel, scenery, records, rest, updates;
  int mostEnemies = 0, mostShots = 0, mostEffects = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const FrameTimes t = PlayFrame(jumpDown);
    HashShownFrame(&runHash);
    whole.push_back(t.whole);
    step.push_back(t.step);
    panel.push_back(t.panel);
    scenery.push_back(t.scenery);
    records.push_back(t.records);
    updates.push_back(std::max(0.0, t.step - t.scenery - t.records));
    rest.push_back(std::max(0.0, t.whole - t.step - t.panel));
    mostEnemies = std::max(mostEnemies, LiveEnemies());
    int shots = 0, effects = 0;
    for (int s = 0; s < kShotPoolSize; ++s) shots += Shots.state[s] != 0;
    for (const Effect& e : EffectTable) effects += e.state != EFFECT_FREE;
    mostShots = std::max(mostShots, shots);
    mostEffects = std::max(mostEffects, effects);
  }
  const int drawThreads = platform::gfx::DrawThreads();
  FreeStageResources(true);
  FreeCommonGraphics();
  ReleaseAllSounds();
  platform::StopPlatform();
  fs::current_path(previous);
  std::error_code error;
  fs::remove_all(folder, error);

  const Figures w = Summarise(whole), s = Summarise(step), p = Summarise(panel),
                sc = Summarise(scenery), r = Summarise(records), u = Summarise(updates),
                o = Summarise(rest);
  double total = 0;
  for (double ms : whole) total += ms;
  std::printf("\nstage %d, %d frames from its start (at most %d enemies, %d shots, %d effects live), "
              "%d drawing threads\n",
              busiest, kFrames, mostEnemies, mostShots, mostEffects, drawThreads);
  std::printf("  headless frames a second  : %.0f (goal 3,000)\n", 1000.0 * kFrames / total);
  std::printf("  whole frame               : median %.3f ms, p99 %.3f ms (goal: under 2 and 4)\n",
              w.median, w.p99);
  std::printf("  world step with drawing   : median %.3f ms, p99 %.3f ms\n", s.median, s.p99);
  std::printf("  split (median, p99):\n");
  std::printf("    world step's own work   : %.3f ms, %.3f ms\n", u.median, u.p99);
  std::printf("    scenery and terrain     : %.3f ms, %.3f ms\n", sc.median, sc.p99);
  std::printf("    records                 : %.3f ms, %.3f ms\n", r.median, r.p99);
  std::printf("    panel and overlays      : %.3f ms, %.3f ms\n", p.median, p.p99);
  std::printf("    input and present       : %.3f ms, %.3f ms\n", o.median, o.p99);
  std::printf("  hashes of the frames shown: %016llx trying the stages, %016llx in the full run\n",
              static_cast<unsigned long long>(probeHash), static_cast<unsigned long long>(runHash));
  return 0;
}
