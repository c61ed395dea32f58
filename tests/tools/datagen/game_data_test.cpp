// The generated game folder (the one the build writes for the game and the
// tests): every picture of the load table loads through the game's own
// loaders with the cells it is cut into, every sound decodes, the texts fit
// their readers, and every stage loads with its start, bounds, triggers,
// goal and enemies where the course table put them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/balance.h"
#include "core/game_state.h"
#include "core/picture_loads.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/standard/gates_and_placers.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "support/mixed_sound.h"
#include "support/scratch_folder.h"
#include "tools/stage_courses.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using test_support::ReadFile;

// Lines without their line ends.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Runs each test inside the generated game folder, the platform headless.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = std::filesystem::current_path();
    ASSERT_TRUE(std::filesystem::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    std::filesystem::current_path(KELVARIN_GAME_DIR);
    platform::UseHeadless(platform::HeadlessConfig{});
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
    BuildSinCosTables();
    SeVolume = 0;
    MusicVolume = 0;
  }
  void TearDown() override {
    FreeStageResources(true);
    FreeCommonGraphics();
    platform::StopPlatform();
    std::filesystem::current_path(oldFolder_);
  }
  std::filesystem::path oldFolder_;
};

// ---- pictures ------------------------------------------------------------------

TEST_F(GameDataTest, EveryPictureLoadFillsItsEntriesWithCellsOfItsGrid) {
  const std::vector<PictureLoadUse> uses = ListPictureLoads();
  ASSERT_GT(uses.size(), 600u);
  std::vector<int32_t> row;
  for (const PictureLoadUse& use : uses) {
    const PictureLoad& load = *use.load;
    SCOPED_TRACE(use.path);
    const int rowLength = std::max<int>(GetPictureTargetShape(load.target).rowLength, 16);
    row.assign(static_cast<size_t>(rowLength), 0);
    LoadPictureInto(load, use.setNumber, row.data(), rowLength);
    std::vector<int> filled;
    for (int k = 0; k < load.cells; ++k) filled.push_back(load.first + k);
    for (const PictureCutRect& rect : load.rects) filled.push_back(rect.entry);
    int firstW = 0, firstH = 0;
    for (size_t k = 0; k < filled.size(); ++k) {
      const int32_t handle = row[static_cast<size_t>(filled[k])];
      ASSERT_GT(handle, 0) << "entry " << filled[k];
      int w = 0, h = 0;
      ASSERT_TRUE(platform::GetPictureSize(handle, &w, &h));
      if (load.cut == PictureCut::Grid) {
        EXPECT_EQ(w, load.cellW);
        EXPECT_EQ(h, load.cellH);
      }
      if (load.cut == PictureCut::EqualRow) {
        if (k == 0) {
          firstW = w;
          firstH = h;
        }
        EXPECT_EQ(w, firstW);
        EXPECT_EQ(h, firstH);
      }
      if (load.cut == PictureCut::HandCut && k > 0) {
        EXPECT_EQ(w, load.rects[k - 1].w);
        EXPECT_EQ(h, load.rects[k - 1].h);
      }
    }
    FreePictureEntries(row.data(), rowLength);
  }
}

TEST_F(GameDataTest, EveryPictureFileHasTheShapeItsLoadsNeed) {
  for (const PictureFileShape& file : ListPictureFiles()) {
    SCOPED_TRACE(file.path);
    const int picture = platform::LoadPicture(file.path);
    ASSERT_GT(picture, 0);
    int w = 0, h = 0;
    ASSERT_TRUE(platform::GetPictureSize(picture, &w, &h));
    if (file.width > 0) {
      EXPECT_EQ(w, file.width);
      EXPECT_EQ(h, file.height);
    }
    if (file.equalRowCells > 0) {
      EXPECT_EQ(w % file.equalRowCells, 0);
    }
    EXPECT_GE(w, file.minWidth);
    EXPECT_GE(h, file.minHeight);
    // Not a blank sheet: something is drawn on the transparent colour.
    bool drawn = false;
    for (int y = 0; y < h && !drawn; y += std::max(1, h / 64)) {
      for (int x = 0; x < w && !drawn; ++x) drawn = (platform::GetPicturePixel(picture, x, y) >> 24) != 0;
    }
    EXPECT_TRUE(drawn);
    platform::DeletePicture(picture);
  }
}

// Cell k of a font sheet is character k: letters and digits are drawn and
// all differ, the space is empty.
TEST_F(GameDataTest, FontSheetsHoldReadableGlyphs) {
  LoadCommonGraphics();
  const std::pair<const char*, const int32_t*> fonts[] = {
      {"big", BigFontPictures},      {"big normal", BigFont2Pictures}, {"small", SmallFontPictures},
      {"small normal", SmallFont2Pictures}, {"mini", MiniFontPictures}};
  const std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:-/.!?";
  for (const auto& [name, glyphs] : fonts) {
    SCOPED_TRACE(name);
    std::set<std::string> seen;
    for (char ch : codes) {
      SCOPED_TRACE(ch);
      const int32_t glyph = glyphs[static_cast<unsigned char>(ch)];
      int w = 0, h = 0;
      ASSERT_TRUE(platform::GetPictureSize(glyph, &w, &h));
      std::string shape;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) shape.push_back((platform::GetPicturePixel(glyph, x, y) >> 24) ? '#' : '.');
      }
      EXPECT_NE(shape.find('#'), std::string::npos);
      EXPECT_TRUE(seen.insert(shape).second) << "looks like another glyph";
    }
    int w = 0, h = 0;
    ASSERT_TRUE(platform::GetPictureSize(glyphs[static_cast<unsigned char>(' ')], &w, &h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) EXPECT_EQ(platform::GetPicturePixel(glyphs[static_cast<unsigned char>(' ')], x, y) >> 24, 0u);
    }
  }
}

// ---- the shared asset list ----------------------------------------------------------

// Every picture, sound, music, text and map file of the project's asset list
// is written under the name the game asks for.
TEST_F(GameDataTest, EveryFileOfTheAssetListIsWritten) {
  const std::string list = std::string(KELVARIN_SOURCE_DIR) + "/../shared/assets/manifest.tsv";
  std::ifstream in(list);
  if (!in) GTEST_SKIP() << "no asset list beside the source folder";
  std::string line;
  std::getline(in, line);  // heading
  int checked = 0;
  while (std::getline(in, line)) {
    const std::string path = line.substr(0, line.find('\t'));
    const size_t kindStart = line.find('\t') + 1;
    const std::string kind = line.substr(kindStart, line.find('\t', kindStart) - kindStart);
    if (kind != "picture" && kind != "sound" && kind != "music" && kind != "text" && kind != "map") {
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    ++checked;
  }
  EXPECT_GT(checked, 900);
  EXPECT_TRUE(std::filesystem::is_directory("Option/sav"));
  EXPECT_TRUE(std::filesystem::is_directory("ScreenShots"));
}

// ---- sounds ----------------------------------------------------------------------------

TEST_F(GameDataTest, EverySoundDecodesAndNoTwoAreAlike) {
  const std::vector<SoundFileUse> files = ListSoundFiles();
  ASSERT_GT(files.size(), 90u);
  std::map<std::string, std::string> byContent;
  for (const SoundFileUse& file : files) {
    SCOPED_TRACE(file.path);
    const int sound = platform::LoadSound(file.path);
    ASSERT_GT(sound, 0);
    const int ms = platform::GetSoundLengthMs(sound);
    EXPECT_GT(ms, 30);
    if (file.music) {
      EXPECT_GE(ms, 2000);
      EXPECT_LE(ms, 20000);  // short loops keep the folder small
    } else {
      EXPECT_LE(ms, 1000);
    }
    platform::DeleteSound(sound);
    const std::string bytes = ReadFile(file.path);
    const auto [it, fresh] = byContent.emplace(bytes, file.path);
    EXPECT_TRUE(fresh) << "sounds the same as " << it->second;
  }
}

// Every looping track runs on across its loop point: the step from its last
// frame to its first, as the mixer plays the wrap, is no larger than the
// largest step the track itself makes around it (within 3 ms either side,
// so a track whose own steps are large elsewhere cannot hide a seam), and
// its end is not faded out (its last 400 ms are about as loud as the whole).
TEST_F(GameDataTest, EveryLoopingTrackWrapsWithoutASeam) {
  constexpr int kFramesPerMs = platform::internal::kMixRate / 1000;
  int loops = 0;
  for (const SoundFileUse& file : ListSoundFiles()) {
    if (!file.music || !file.loops) continue;
    SCOPED_TRACE(file.path);
    ++loops;
    const int handle = platform::LoadSound(file.path);
    ASSERT_GT(handle, 0);
    // One whole play; a loop goes on from its last frame to the first
    // again (the mixer wraps sample for sample).
    std::vector<int16_t> out = test_support::MixWholeSound(handle);
    const size_t frames = out.size() / 2;
    out.push_back(out[0]);
    out.push_back(out[1]);
    // The steps around the wrap: the last and the first 3 ms.
    const size_t near = static_cast<size_t>(3 * kFramesPerMs) * 2;
    int largest = 0;
    for (size_t i = 2; i < frames * 2; ++i) {
      if (i < near || i >= frames * 2 - near) largest = std::max(largest, std::abs(out[i] - out[i - 2]));
    }
    const int wrap = std::max(std::abs(out[frames * 2] - out[frames * 2 - 2]),
                              std::abs(out[frames * 2 + 1] - out[frames * 2 - 1]));
    EXPECT_LE(wrap, largest);
    const size_t lastBeat = static_cast<size_t>(400 * kFramesPerMs) * 2;
    EXPECT_GE(test_support::Rms(out.data() + frames * 2 - lastBeat, out.data() + frames * 2),
              0.5 * test_support::Rms(out.data(), out.data() + frames * 2));
    platform::DeleteSound(handle);
  }
  EXPECT_GE(loops, 10);
}

// ---- texts ---------------------------------------------------------------------------

TEST_F(GameDataTest, TheCommonSetReadsEveryHelpTextAndTheTrappedMessage) {
  LoadCommonGraphics();
  for (int item = 0; item < 6; ++item) {
    SCOPED_TRACE(item);
    EXPECT_GT(std::strlen(PauseHelpText[item][0]), 0u);
  }
  EXPECT_EQ(TrappedTextHeight, 3 * 64);
  for (int line = 0; line < 3; ++line) EXPECT_GT(std::strlen(TrappedText[line]), 0u);
}

TEST_F(GameDataTest, StoryAndStaffTextsAreReadToTheirEnd) {
  struct Case {
    std::string path;
    size_t maxLines;
  };
  std::vector<Case> cases;
  for (int stage : {1, 6, 11, 13, 18, 22, 25, 27, 35, 37, 40, 42}) {
    cases.push_back({"data/demo/demo" + std::to_string(stage) + ".txt", 120});
  }
  cases.push_back({"data/end/staff.txt", 115});
  for (int item = 1; item <= 6; ++item) {
    cases.push_back({"data/demo/PauseMenu" + std::to_string(item) + ".txt", 4});
  }
  cases.push_back({"data/demo/trapped.txt", 3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::vector<std::string> lines = ReadLines(c.path);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), c.maxLines);
    for (const std::string& line : lines) {
      // The readers stop at an empty line and keep 63 characters.
      EXPECT_FALSE(line.empty());
      EXPECT_LE(line.size(), 63u) << line;
    }
  }
  // The staff roll has its part-two separator with lines after it.
  const std::vector<std::string> staff = ReadLines("data/end/staff.txt");
  const auto separator = std::find_if(staff.begin(), staff.end(),
                                      [](const std::string& l) { return l.rfind("+++", 0) == 0; });
  ASSERT_NE(separator, staff.end());
  EXPECT_GT(staff.end() - separator, 2);
  EXPECT_GT(separator - staff.begin(), 2);
}

TEST_F(GameDataTest, TheBalanceFileHoldsTheBuiltInFactors) {
  for (auto& table : BalanceTable) {
    for (auto& row : table) {
      for (int32_t& value : row) value = -1;
    }
  }
  BalanceAltPercent = -1;
  LoadBalanceTable();
  for (int d = 0; d < 4; ++d) {
    for (int c = 0; c < 6; ++c) {
      SCOPED_TRACE(testing::Message() << "difficulty " << d << " column " << c);
      EXPECT_EQ(BalanceTable[0][d][c], kBuiltInBalance[d][c]);
    }
  }
  EXPECT_EQ(BalanceAltPercent, kBuiltInAltPercent);
  EXPECT_EQ(ReadLines("data/balance.txt").size(), 38u);
}

// ---- stages ------------------------------------------------------------------------------

void ExpectStageAsBuilt(const tools::StageCourse& course) {
  ASSERT_EQ(course.error, "");
  EXPECT_EQ(MapWidth, course.width);
  EXPECT_EQ(MapHeight, course.height);
  EXPECT_EQ(CheckpointX[0], course.start.col * 32 + 16);
  EXPECT_EQ(CheckpointY[0], course.start.row * 32 + 16);
  for (size_t i = 0; i < course.checkpoints.size(); ++i) {
    EXPECT_EQ(CheckpointX[i + 1], course.checkpoints[i].col * 32 + 16);
    EXPECT_EQ(CheckpointY[i + 1], course.checkpoints[i].row * 32 + 16);
  }
  EXPECT_EQ(PlayerAimAngle, course.startAim);
  EXPECT_EQ(CameraBoundLeft, course.bounds.x1);
  EXPECT_EQ(CameraBoundTop, course.bounds.y1);
  EXPECT_EQ(CameraBoundRight, course.bounds.x2);
  EXPECT_EQ(CameraBoundBottom, course.bounds.y2);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "trigger " << i);
    EXPECT_EQ(SceneTriggerX[i][0], course.triggers[i].x1);
    EXPECT_EQ(SceneTriggerY[i][0], course.triggers[i].y1);
    EXPECT_EQ(SceneTriggerX[i][1], course.triggers[i].x2);
    EXPECT_EQ(SceneTriggerY[i][1], course.triggers[i].y2);
  }
  EXPECT_EQ(GoalLeft, course.goal.x1);
  EXPECT_EQ(GoalTop, course.goal.y1);
  EXPECT_EQ(GoalRight, course.goal.x2);
  EXPECT_EQ(GoalBottom, course.goal.y2);
  EXPECT_EQ(ExitDirection, course.exitDirection);
  // The ground: flat floors are full blocks with air above.
  for (int col = 0; col < course.width; ++col) {
    const int floor = course.floorRow[static_cast<size_t>(col)];
    if (floor < 0) continue;
    if (course.stage == 19 && TileMap[floor][col] == 0) {
      // Stage 19's train: its cars write their roofs as they enter; the
      // running ground lies a row under them.
      EXPECT_EQ(TileMap[floor + 1][col], 1) << "column " << col;
      continue;
    }
    EXPECT_EQ(TileMap[floor][col], 1) << "column " << col;
    EXPECT_EQ(TileMap[floor - 1][col], 0) << "column " << col;
  }
  // Every enemy in its cell and scene list.
  for (const tools::PlacedEnemy& enemy : course.enemies) {
    SCOPED_TRACE(testing::Message() << "enemy " << enemy.spawnCode << " at " << enemy.col << "," << enemy.row);
    EXPECT_EQ(MapEnemyLayer[enemy.row][enemy.col], enemy.spawnCode);
    const int h = MapHintGrid[enemy.row][enemy.col];
    EXPECT_EQ(h % 100, enemy.scene + (enemy.verticalVariant ? 8 : 0));
    EXPECT_EQ(h % 1000 >= 100, enemy.mustKill);
    EXPECT_EQ(h / 1000, enemy.param > 0 ? enemy.param : 0);
    bool listed = false;
    for (int k = 0; k < kSceneSpawnMax && SceneSpawnCol[enemy.scene - 1][k] >= 0; ++k) {
      listed = listed || (SceneSpawnCol[enemy.scene - 1][k] == enemy.col &&
                          SceneSpawnRow[enemy.scene - 1][k] == enemy.row);
    }
    EXPECT_TRUE(listed);
  }
}

TEST_F(GameDataTest, EveryStageLoadsWithEverythingWhereTheCourseTablePutIt) {
  for (int stage = 1; stage <= 43; ++stage) {
    for (bool easy : {false, true}) {
      if (easy && !tools::StageHasEasyMap(stage)) continue;
      SCOPED_TRACE(testing::Message() << "stage " << stage << (easy ? " easy map" : ""));
      CurrentDifficulty = easy ? 1 : 2;  // NORMAL reads the easier map where there is one
      StageNumber = stage;
      ASSERT_TRUE(LoadStage(static_cast<int16_t>(stage))) << StageLoadMessage;
      ExpectStageAsBuilt(tools::BuildStageCourse(stage, easy));
      if (HasFailure()) return;
    }
  }
}


// ---- the campaign's items ------------------------------------------------------------

// The items the item placers of a loaded map lay, left to right, read as the
// game reads a placer's cell: its scene hint (9-14 the vertical variant) and
// its parameter (1000 x p).
std::vector<int> ItemsLaidOnTheLoadedMap() {
  constexpr int32_t kItemPlacerType = 23;  // in any band: band x 64 + type
  std::vector<int> items;
  for (int col = 0; col < MapWidth; ++col) {
    for (int row = 0; row < MapHeight; ++row) {
      if (MapEnemyLayer[row][col] < 0 || MapEnemyLayer[row][col] % 64 != kItemPlacerType) continue;
      const int hint = MapHintGrid[row][col];
      Enemy placer{};
      placer.frame = static_cast<int16_t>(hint / 1000);
      placer.verticalVariant = hint % 100 >= 9 && hint % 100 <= 14 ? 1 : 0;
      items.push_back(GetPlacedItemType(placer));
    }
  }
  return items;
}

// AREA 1-4 of a stage.
int AreaOfStage(int stage) { return GetAreaIndexOfStage(stage) + 1; }

// The README's table of where the campaign lays each gun: per weapon id, the
// stage its first item lies on (0 for the handgun, in hand from the start)
// and the stages of its first LEVEL2 and LEVEL3 items.
struct GunRow {
  int first = -1, level2 = -1, level3 = -1;
};
std::map<std::string, GunRow> ReadmeGunTable() {
  std::map<std::string, GunRow> rows;
  bool inTable = false;
  for (const std::string& line : ReadLines(std::string(KELVARIN_SOURCE_DIR) + "/README.md")) {
    if (line.rfind("| gun |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("|", 0) != 0) break;
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) {
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    if (cells.size() < 4 || cells[0].rfind("---", 0) == 0) continue;
    const auto stageOf = [](const std::string& text) {
      return text.rfind("stage ", 0) == 0 ? std::atoi(text.c_str() + 6) : 0;
    };
    rows[cells[0]] = {stageOf(cells[1]), stageOf(cells[2]), stageOf(cells[3])};
  }
  return rows;
}

TEST_F(GameDataTest, AreaOneLaysEveryGunAndEveryAreaRefillsTheGunsMetSoFar) {
  // Item types per stage, read from every generated map; the easier map
  // lays the same items as the full one.
  std::map<int, std::vector<int>> laid;
  for (int stage = 1; stage <= 43; ++stage) {
    for (bool easy : {false, true}) {
      if (easy && !tools::StageHasEasyMap(stage)) continue;
      SCOPED_TRACE(testing::Message() << "stage " << stage << (easy ? " easy map" : ""));
      CurrentDifficulty = easy ? 1 : 2;
      StageNumber = stage;
      ASSERT_TRUE(LoadStage(static_cast<int16_t>(stage))) << StageLoadMessage;
      std::vector<int> items = ItemsLaidOnTheLoadedMap();
      for (int item : items) EXPECT_TRUE(item >= 0 && item <= 25) << item;
      // The AREAs' own placers, halved on the easier map like every standard
      // enemy, lay the plain handgun's item; they are no part of this.
      items.erase(std::remove(items.begin(), items.end(), 0), items.end());
      if (easy) {
        EXPECT_EQ(items, laid[stage]);
      } else {
        laid[stage] = items;
      }
    }
  }

  constexpr int kGuns = 8;
  constexpr int kLargeRepair = 25;
  // Where each gun is first laid, and first laid at each level.
  int firstAt[kGuns][3];
  for (auto& gun : firstAt) std::fill(gun, gun + 3, -1);
  for (const auto& [stage, items] : laid) {
    int guns = 0;
    for (int item : items) {
      if (item < 0 || item >= 24) continue;
      ++guns;
      int& first = firstAt[item % kGuns][item / kGuns];
      if (first < 0) first = stage;
    }
    // Every stage the mech walks through lays a gun of its own; on stage 1
    // the mech rides hidden in the drop container, on stage 28 aboard the
    // airship.
    if (stage > 1 && stage != 28) {
      EXPECT_GT(guns, 0) << "stage " << stage;
    }
  }
  for (int gun = 0; gun < kGuns; ++gun) {
    SCOPED_TRACE(testing::Message() << "gun " << gun);
    // Met in AREA 1: its first item there (the handgun, in hand from the
    // start, at a higher level).
    const int met = firstAt[gun][gun == 0 ? 1 : 0];
    ASSERT_GT(met, 0);
    EXPECT_EQ(AreaOfStage(met), 1);
    // The higher levels come later, LEVEL3 after LEVEL2.
    EXPECT_GT(firstAt[gun][2], firstAt[gun][1]);
    if (gun > 0) {
      EXPECT_GT(firstAt[gun][1], firstAt[gun][0]);
    }
  }
  // Every AREA lays ammunition for each gun met by its end: an item of the
  // gun beyond the one that first brought it.
  for (int area = 1; area <= 4; ++area) {
    for (int gun = 1; gun < kGuns; ++gun) {
      SCOPED_TRACE(testing::Message() << "AREA " << area << ", gun " << gun);
      int refills = 0;
      for (const auto& [stage, items] : laid) {
        if (AreaOfStage(stage) != area) continue;
        for (int item : items) {
          if (item < 24 && item % kGuns == gun && !(stage == firstAt[gun][0] && item == gun)) {
            ++refills;
          }
        }
      }
      if (AreaOfStage(firstAt[gun][0]) <= area) {
        EXPECT_GE(refills, 1);
      }
    }
  }
  // From AREA 2 on every stage but the carriers' lays a large repair kit.
  for (int stage = 14; stage <= 43; ++stage) {
    if (stage == 36) continue;
    const std::vector<int>& items = laid[stage];
    EXPECT_NE(std::find(items.begin(), items.end(), kLargeRepair), items.end()) << "stage " << stage;
  }

  // The README tells a player the same.
  const char* const kCaptions[kGuns] = {"HANDGUN", "AS RIFLE", "SHOTGUN", "GRENADE",
                                        "ROCKET",  "MISSILE",  "LIGHTNING", "RAILGUN"};
  const std::map<std::string, GunRow> readme = ReadmeGunTable();
  for (int gun = 0; gun < kGuns; ++gun) {
    SCOPED_TRACE(kCaptions[gun]);
    const auto row = readme.find(kCaptions[gun]);
    ASSERT_NE(row, readme.end()) << "no README row";
    EXPECT_EQ(row->second.first, gun == 0 ? 0 : firstAt[gun][0]);
    EXPECT_EQ(row->second.level2, firstAt[gun][1]);
    EXPECT_EQ(row->second.level3, firstAt[gun][2]);
  }
}

}  // namespace
