// The picture-load lists: every set fills its own rows only, no load of a set
// overwrites another, files cut in several places agree on their shape, and
// the lists the data generator reads cover every set.
#include "core/picture_loads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Entry = std::tuple<PictureTarget, int, int>;  // target, row, entry

// The entries a load fills (its cells and its hand-cut rectangles).
std::vector<Entry> EntriesOf(const PictureLoad& load) {
  std::vector<Entry> entries;
  for (int k = 0; k < load.cells; ++k) entries.emplace_back(load.target, load.row, load.first + k);
  for (const PictureCutRect& rect : load.rects)
    entries.emplace_back(load.target, load.row, rect.entry);
  return entries;
}

std::vector<const PictureLoad*> Concat(std::initializer_list<std::span<const PictureLoad>> lists) {
  std::vector<const PictureLoad*> loads;
  for (std::span<const PictureLoad> list : lists) {
    for (const PictureLoad& load : list) loads.push_back(&load);
  }
  return loads;
}

struct NamedSet {
  std::string name;
  std::vector<const PictureLoad*> loads;
};

std::vector<NamedSet> EverySet() {
  std::vector<NamedSet> sets;
  sets.push_back({"common", Concat({CommonPictureLoads()})});
  sets.push_back({"scenery", Concat({SceneryPictureLoads()})});
  for (int stage : kSpecialSceneryStages) {
    sets.push_back(
        {"special scenery " + std::to_string(stage), Concat({SpecialSceneryPictureLoads(stage)})});
  }
  for (int area = 0; area < 4; ++area) {
    sets.push_back({"AREA " + std::to_string(area),
                    Concat({AreaSharedPictureLoads(), AreaPictureLoads(area)})});
  }
  for (int stage = 1; stage <= 43; ++stage) {
    sets.push_back({"stage " + std::to_string(stage), Concat({StagePictureLoads(stage)})});
  }
  return sets;
}

TEST(PictureLoads, NoLoadOfASetOverwritesAnotherOfTheSameSet) {
  for (const NamedSet& set : EverySet()) {
    SCOPED_TRACE(set.name);
    std::set<Entry> seen;
    for (const PictureLoad* load : set.loads) {
      for (const Entry& entry : EntriesOf(*load)) {
        // Only the scenery's spotlight replaces a chip on purpose: terrain chip 511.
        const bool spotlight =
            set.name == "scenery" && entry == Entry{PictureTarget::TerrainTilePictures, 0, 511};
        if (!spotlight) {
          EXPECT_TRUE(seen.insert(entry).second)
              << load->path << " refills " << GetPictureTargetName(std::get<0>(entry)) << " row "
              << std::get<1>(entry) << " entry " << std::get<2>(entry);
        }
      }
    }
  }
}

// Which rows a set may fill.
bool AreaMayFill(PictureTarget target, int row) {
  switch (target) {
    case PictureTarget::EnemySpriteTable:
      return row <= 19 || row == 23;
    case PictureTarget::PartSpriteTable:
      return row <= 23;
    case PictureTarget::BulletSpriteTable:
      return row <= 15 && row != 2 && row != 7 && row != 14 && row != 15;
    case PictureTarget::MissileSpriteTable:
    case PictureTarget::EnemyBeamPicture:
      return true;
    case PictureTarget::ShotSpriteTable:
      return row == 3 || row == 15;
    case PictureTarget::EffectSpriteTable:
      return row == 16 || row == 17;
    default:
      return false;
  }
}

bool StageMayFill(PictureTarget target, int row) {
  switch (target) {
    case PictureTarget::EnemySpriteTable:
    case PictureTarget::PartSpriteTable:
      return row >= 24 && row <= 34;
    case PictureTarget::BulletSpriteTable:
      return row >= 16 && row <= 25;
    case PictureTarget::EffectSpriteTable:
      return row >= 30 && row <= 32;
    default:
      return false;
  }
}

bool CommonMayFill(PictureTarget target, int row) {
  switch (target) {
    case PictureTarget::EnemySpriteTable:
    case PictureTarget::PartSpriteTable:
    case PictureTarget::BulletSpriteTable:
    case PictureTarget::MissileSpriteTable:
    case PictureTarget::EnemyBeamPicture:
    case PictureTarget::BackTilePictures:
    case PictureTarget::TerrainTilePictures:
    case PictureTarget::FarSceneryPictures:
    case PictureTarget::NearSceneryPictures:
    case PictureTarget::SmokePicture:
    case PictureTarget::None:
      return false;
    case PictureTarget::ShotSpriteTable:
      return row != 3 && row != 15;
    case PictureTarget::EffectSpriteTable:
      return row != 16 && row != 17 && row < 30;
    default:
      return true;
  }
}

bool SceneryMayFill(PictureTarget target, int) {
  switch (target) {
    case PictureTarget::BackTilePictures:
    case PictureTarget::TerrainTilePictures:
    case PictureTarget::FarSceneryPictures:
    case PictureTarget::NearSceneryPictures:
    case PictureTarget::SmokePicture:
      return true;
    default:
      return false;
  }
}

TEST(PictureLoads, EachSetFillsOnlyTheRowsItOwns) {
  // The sets are freed separately, so a load in another set's rows would be
  // freed by the wrong set (or never).
  for (const NamedSet& set : EverySet()) {
    SCOPED_TRACE(set.name);
    for (const PictureLoad* load : set.loads) {
      bool allowed = false;
      if (set.name == "common")
        allowed = CommonMayFill(load->target, load->row);
      else if (set.name.find("scenery") != std::string::npos)
        allowed = SceneryMayFill(load->target, load->row);
      else if (set.name.rfind("AREA", 0) == 0)
        allowed = AreaMayFill(load->target, load->row);
      else
        allowed = StageMayFill(load->target, load->row);
      EXPECT_TRUE(allowed) << load->path << " into " << GetPictureTargetName(load->target)
                           << " row " << load->row;
    }
  }
  for (const PictureLoad& load : ScreenPictureLoads()) {
    EXPECT_EQ(load.target, PictureTarget::None) << load.path;
  }
}

TEST(PictureLoads, StagesShareListsWhereTheGameDoes) {
  EXPECT_EQ(StagePictureLoads(12).data(), StagePictureLoads(36).data());
  EXPECT_EQ(StagePictureLoads(31).data(), StagePictureLoads(33).data());
  EXPECT_NE(StagePictureLoads(12).data(), StagePictureLoads(13).data());
  // The shared lists read the first stage's folder for both stages.
  for (const PictureLoad& load : StagePictureLoads(33)) {
    EXPECT_NE(std::string(load.path).find("stage31/"), std::string::npos) << load.path;
  }
  for (int stage : {-1, 0, 3, 16, 44, 99}) {
    SCOPED_TRACE(stage);
    EXPECT_TRUE(StagePictureLoads(stage).empty());
  }
  for (int area : {-1, 4}) EXPECT_TRUE(AreaPictureLoads(area).empty());
  for (int stage : {1, 13, 20, 43}) EXPECT_TRUE(SpecialSceneryPictureLoads(stage).empty());
}

TEST(PictureLoads, Stage42FillsBulletRows16To22AndNoStageFillsRows23To25) {
  std::map<int, std::set<int>> stagesByRow;
  for (int stage = 1; stage <= 43; ++stage) {
    for (const PictureLoad& load : StagePictureLoads(stage)) {
      if (load.target == PictureTarget::BulletSpriteTable) stagesByRow[load.row].insert(stage);
    }
  }
  for (int row = 16; row <= 22; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(stagesByRow[row].count(42), 1u);
  }
  for (int row = 23; row <= 25; ++row) EXPECT_TRUE(stagesByRow[row].empty());
  EXPECT_EQ(stagesByRow[21], std::set<int>{42});
  EXPECT_EQ(stagesByRow[22], std::set<int>{42});
}

TEST(PictureLoads, AreaEnemyRows20To22AreNeverFilled) {
  for (int area = 0; area < 4; ++area) {
    for (const PictureLoad* load : Concat({AreaSharedPictureLoads(), AreaPictureLoads(area)})) {
      if (load->target == PictureTarget::EnemySpriteTable) {
        EXPECT_TRUE(load->row < 20 || load->row > 22) << load->path;
      }
    }
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(PictureLoads, EveryFileHasOneShapeForAllItsLoads) {
  const std::vector<PictureFileShape> files = ListPictureFiles();
  ASSERT_FALSE(files.empty());
  std::map<std::string, const PictureFileShape*> byLowerName;
  for (const PictureFileShape& file : files) {
    SCOPED_TRACE(file.path);
    ASSERT_FALSE(file.loads.empty());
    for (const PictureLoad* load : file.loads) {
      switch (load->cut) {
        case PictureCut::Grid:
          // Every grid of the file covers it exactly.
          EXPECT_EQ(load->across * load->cellW, file.width);
          EXPECT_EQ(load->down * load->cellH, file.height);
          break;
        case PictureCut::EqualRow:
          // A file with a known grid is cut by that grid everywhere, and all
          // equal rows of a file agree on the count.
          EXPECT_EQ(file.width, 0);
          EXPECT_EQ(load->cells, file.equalRowCells);
          break;
        case PictureCut::HandCut:
          EXPECT_EQ(file.width, 0) << "a hand-cut file is never also a grid";
          EXPECT_EQ(file.equalRowCells, 0);
          break;
        case PictureCut::Whole:
          break;
      }
    }
    // Spellings that differ only in letter case are one file to the game.
    const std::string lower = Lower(file.path);
    if (auto it = byLowerName.find(lower); it != byLowerName.end()) {
      EXPECT_EQ(it->second->width, file.width);
      EXPECT_EQ(it->second->height, file.height);
      EXPECT_EQ(it->second->equalRowCells, file.equalRowCells);
    }
    byLowerName[lower] = &file;
  }
}

TEST(PictureLoads, EqualRowLoadsOfAFileWithAKnownGridUseThatGrid) {
  // The AREA 1 table names "b_real_small.PNG", whose case twin ".png" is cut
  // 4 x 3 by the stage-9 set: one file, so both loads cut it 4 x 3.
  struct Case {
    const char* path;
    int across, down, cellW, cellH;
  };
  const Case cases[] = {
      {"data/bullet/standard1/b_real_small.PNG", 4, 3, 80, 48},
      {"data/bullet/standard1/b_real_small.png", 4, 3, 80, 48},
      {"data/enemy/standard1/teki07.bmp", 4, 1, 48, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int seen = 0;
    for (const PictureLoadUse& use : ListPictureLoads()) {
      if (use.path != c.path) continue;
      ++seen;
      EXPECT_EQ(use.load->cut, PictureCut::Grid);
      EXPECT_EQ(use.load->across, c.across);
      EXPECT_EQ(use.load->down, c.down);
      EXPECT_EQ(use.load->cellW, c.cellW);
      EXPECT_EQ(use.load->cellH, c.cellH);
    }
    EXPECT_GT(seen, 0);
  }
}

TEST(PictureLoads, TheStage42NearSceneryIsCutTwoWaysWithinOneSize) {
  const std::vector<PictureFileShape> files = ListPictureFiles();
  auto it = std::find_if(files.begin(), files.end(), [](const PictureFileShape& f) {
    return f.path == "data/enemy/stage42/mapb2_42.bmp";
  });
  ASSERT_NE(it, files.end());
  EXPECT_EQ(it->width, 1024);
  EXPECT_EQ(it->height, 384);
  ASSERT_EQ(it->loads.size(), 2u);
}

TEST(PictureLoads, ListedLoadsCoverEverySetWithItsNumbers) {
  const std::vector<PictureLoadUse> uses = ListPictureLoads();
  std::map<std::pair<PictureSet, int>, size_t> counts;
  std::set<std::string> paths;
  for (const PictureLoadUse& use : uses) {
    ++counts[{use.set, use.setNumber}];
    paths.insert(use.path);
    EXPECT_EQ(use.path.find('%'), std::string::npos) << use.path;
  }
  EXPECT_EQ((counts[{PictureSet::Common, 0}]), CommonPictureLoads().size());
  for (int set : kScenerySets) {
    EXPECT_EQ((counts[{PictureSet::Scenery, set}]), SceneryPictureLoads().size());
  }
  for (int stage : kSpecialSceneryStages) {
    EXPECT_EQ((counts[{PictureSet::SpecialScenery, stage}]),
              SpecialSceneryPictureLoads(stage).size());
  }
  for (int area = 0; area < 4; ++area) {
    EXPECT_EQ((counts[{PictureSet::Area, area}]), AreaPictureLoads(area).size());
  }
  for (int stage = 1; stage <= 43; ++stage) {
    EXPECT_EQ((counts[{PictureSet::Stage, stage}]), StagePictureLoads(stage).size());
  }
  EXPECT_EQ((counts[{PictureSet::Screen, 0}]), ScreenPictureLoads().size());
  // The scenery names get their set number in two digits.
  for (const char* path : {"data/map/stage01/haikei.bmp", "data/map/stage13/spotlight.png",
                           "data/map/stage25/mapb2.bmp", "data/map/stage37/smoke.png"}) {
    EXPECT_EQ(paths.count(path), 1u) << path;
  }
  // Every file listed once in the shapes.
  std::set<std::string> shapePaths;
  for (const PictureFileShape& file : ListPictureFiles()) {
    EXPECT_TRUE(shapePaths.insert(file.path).second) << file.path;
  }
  EXPECT_EQ(shapePaths, paths);
}

TEST(PictureLoads, FormatPicturePathNeverOverrunsItsBuffer) {
  char small[12];
  FormatPicturePath(SceneryPictureLoads()[0], 13, small, static_cast<int>(sizeof small));
  EXPECT_EQ(std::string(small), "data/map/st");
  EXPECT_EQ(GetPicturePath(SceneryPictureLoads()[0], 13), "data/map/stage13/haikei.bmp");
  EXPECT_EQ(GetPicturePath(CommonPictureLoads()[0], 13), "data/cursor.png");
}

}  // namespace
