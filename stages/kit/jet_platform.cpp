// The jet platforms: the deck's sway, its engine and the engine's flame.

#include "stages/kit/jet_platform.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"

namespace {

// The starting horizontal speed, the starting sway part of the vertical speed, and the two targets
// they swing toward.
struct SwayStart {
  double vx, swayVY, targetVX, targetVY;
};
constexpr SwayStart kSwayStarts[4] = {
    {0, 0, 0.8, 0.4},
    {0, 0, -0.8, -0.4},
    {0.7, 0.3, 0.8, 0.4},
    {-0.7, -0.3, -0.8, -0.4},
};

// A speed moves toward its target; the target changes sign when reached.
void SwingToward(double& speed, double& target, double step) {
  speed = ApproachDouble(speed, step, target);
  // The target flips only on a frame where the speed equals it exactly. With step 0.01 a speed
  // goes from 0 to 0.8 in about 80 frames, then takes about 160 frames to reach -0.8.
  if (speed == target) target = -target;
}

constexpr int16_t kEngineBack = kAngleLeft;
constexpr int32_t kWreckFireEvery = 4;
constexpr int16_t kWreckFireWay = 480;
constexpr int32_t kWreckFireWaySpread = 65;
constexpr double kEngineTurnStep = 8;

}  // namespace

void StartJetPlatformSway(Enemy& platform) {
  // Example: slots 2, 6 and 10 all take row 2, which is vx 0.7, sway vy 0.3 and targets 0.8 and
  // 0.4.
  const SwayStart& start = kSwayStarts[platform.slot % 4];
  platform.vx = start.vx;
  JetSwayVY(platform) = start.swayVY;
  JetSwayTargetVX(platform) = start.targetVX;
  JetSwayTargetVY(platform) = start.targetVY;
}

void SwayJetPlatform(Enemy& platform, double step) {
  SwingToward(platform.vx, JetSwayTargetVX(platform), step);
  // Only the sway part of the vertical speed swings here; JetDriftVY is left to the stage.
  SwingToward(JetSwayVY(platform), JetSwayTargetVY(platform), step);
}

bool BuildJetEngine(Enemy& platform, int16_t partType, int16_t angle) {
  // Parent -1 hangs the engine on the platform itself. The flame hangs on the engine slot and
  // carries kJetFlameParam, which UpdateJetPart reads back from part.frame.
  const PartTreeRow rows[] = {
      {PartList::kFront, kJetEngineSlot, partType, -32, 8, angle, -1, 0},
      {PartList::kFront, kJetFlameSlot, partType, 22, 0, angle, kJetEngineSlot, kJetFlameParam},
  };
  return BuildPartTree(platform, rows);
}

void TrailJetWreckFire(const Enemy& wreck, int16_t kind) {
  if (wreck.frameCount % kWreckFireEvery != 0) return;
  // (80..119) / 60 gives a speed of 1.33 to 1.98.
  const double speed = (GameRandom() % 40 + 80) / 60.0;
  // 480 plus a draw of 0..64 gives a way of 480 to 544.
  const auto moveAngle = static_cast<int16_t>(kWreckFireWay + GameRandom() % kWreckFireWaySpread);
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(kind, wreck.x, wreck.y, drawAngle, moveAngle, speed, 1, 1.0);
}

void UpdateJetPart(EnemyPart& part, const JetPartStyle& style) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    // On the first frame part.frame still holds the map parameter. A large flame swaps it for
    // picture 1 after taking its 125 % scale.
    if (part.frame == kJetFlameParam || part.frame == kJetLargeFlameParam) {
      part.blendMode = 1;
      part.blendValue = 255;
      part.viewMargin = 128;
      if (part.frame == kJetLargeFlameParam) {
        part.drawScale = 125;
        part.frame = 1;
      }
    }
  }
  // A false result ends this part's frame here.
  if (!VanishOrGoOn(part)) return;
  if (style.goesWithWreck && part.owner->frame == kJetPlatformWreckedFrame) {
    part.state = PART_DESTROYED;
    return;
  }
  // With no parent the part is the engine, placed on the platform. It turns toward 512 only while
  // its trigger is 1.
  if (part.parent == nullptr) {
    PlacePartOnOwner(part);
    if (style.engineTurns && part.trigger == 1) {
      part.drawAngle = TurnAngleTowards(kEngineBack, part.drawAngle, kEngineTurnStep);
    }
    return;
  }
  PlacePartOnParent(part);
  // The angle before the copy is kept so the sound plays once, on the frame the engine crosses 512
  // from below. For example, the angle going from 504 to 512 plays the sound.
  const double before = part.drawAngle;
  part.drawAngle = part.parent->drawAngle;
  if (style.jetSound >= 0 && before < kEngineBack && part.drawAngle >= kEngineBack) {
    PlaySoundEffect(style.jetSound);
  }
  if (!style.flameLoopsByAngle) {
    StepFlamePictures(part, 3, 4);
  } else if (part.drawAngle >= kEngineBack) {
    StepFlamePictures(part, 3, 4);
  } else {
    StepFlamePictures(part, 1, 2);
  }
}
