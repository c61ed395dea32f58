// The picture-load lists: every set fills its own rows only, no load of a set
// overwrites another, files cut in several places agree on their shape, the
// lists the data generator reads cover every set, and every load agrees with
// the project's asset list, which was written apart from these lists.
#include "core/picture_loads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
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

// ---- against the project's asset list ------------------------------------------
// manifest.tsv lists every file of the game with the cut its loads make (cells,
// grid and cell size where the game fixes them), the sets that load it, and in
// its notes the table entries each set fills. It was drawn up apart from these
// lists, so a wrong file name, grid or frame range shows up as a difference.

struct ListedPicture {
  std::string path;
  int cells = 0;                                   // 0: loaded whole, or cut by hand
  int across = 0, down = 0, cellW = 0, cellH = 0;  // 0: the grid is not fixed
  int width = 0, height = 0;
  std::string loaded;
  std::string notes;
};

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

int NumberOrZero(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

// The picture rows of the asset list by path; nothing when the list is not
// beside the source folder (a copy of the game's code on its own).
std::optional<std::map<std::string, ListedPicture>> ReadListedPictures() {
  std::ifstream in(std::string(KELVARIN_SOURCE_DIR) + "/../shared/assets/manifest.tsv");
  if (!in) return std::nullopt;
  std::map<std::string, ListedPicture> pictures;
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = SplitFields(line);
    if (f.size() < 11 || f[1] != "picture") continue;
    pictures[f[0]] = {f[0],
                      NumberOrZero(f[2]),
                      NumberOrZero(f[3]),
                      NumberOrZero(f[4]),
                      NumberOrZero(f[5]),
                      NumberOrZero(f[6]),
                      NumberOrZero(f[7]),
                      NumberOrZero(f[8]),
                      f[9],
                      f[10]};
  }
  return pictures;
}

// "0-3, 8" -> 0, 1, 2, 3, 8
std::vector<int> NumberList(const std::string& text) {
  std::vector<int> numbers;
  static const std::regex item(R"((\d+)(?:-(\d+))?)");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
    const int from = std::stoi((*it)[1]);
    const int to = (*it)[2].matched ? std::stoi((*it)[2]) : from;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
  }
  return numbers;
}

// The rectangles of a "hand-cut: (x,y,w,h)->entry, ..." note, in its order.
std::vector<std::tuple<int, int, int, int, int>> ListedHandCuts(const std::string& notes) {
  std::vector<std::tuple<int, int, int, int, int>> rects;
  const size_t at = notes.find("hand-cut: ");
  if (at == std::string::npos) return rects;
  const std::string cuts = notes.substr(at, notes.find(';', at) - at);
  static const std::regex rect(R"(\((\d+),(\d+),(\d+),(\d+)\)->(\d+))");
  for (std::sregex_iterator it(cuts.begin(), cuts.end(), rect), end; it != end; ++it) {
    rects.emplace_back(std::stoi((*it)[5]), std::stoi((*it)[1]), std::stoi((*it)[2]),
                       std::stoi((*it)[3]), std::stoi((*it)[4]));
  }
  return rects;
}

// A second cut the notes give for a file that one stage cuts another way
// ("... the same file is cut as 8 cells, 4 x 2 of 256 x 192").
struct ListedGrid {
  int cells = 0, across = 0, down = 0, cellW = 0, cellH = 0;
};
std::optional<ListedGrid> ListedSecondCut(const std::string& notes) {
  static const std::regex cut(R"(cut as (\d+) cells, (\d+) x (\d+) of (\d+) x (\d+))");
  std::smatch m;
  if (!std::regex_search(notes, m, cut)) return std::nullopt;
  return ListedGrid{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                    std::stoi(m[5])};
}

// Stages that load the file whole although the list cuts it ("loaded uncut on stage 42").
std::set<int> ListedUncutStages(const std::string& notes) {
  std::set<int> stages;
  static const std::regex uncut(R"(loaded uncut on stages? ([\d, -]+))");
  std::smatch m;
  if (std::regex_search(notes, m, uncut)) {
    for (int stage : NumberList(m[1])) stages.insert(stage);
  }
  return stages;
}

std::string SetName(const PictureLoadUse& use) {
  const std::string number = std::to_string(use.setNumber);
  switch (use.set) {
    case PictureSet::Common: return "common set";
    case PictureSet::Scenery: return "scenery set " + number;
    case PictureSet::SpecialScenery: return "own scenery of stage " + number;
    case PictureSet::AreaShared: return "every AREA set";
    case PictureSet::Area: return "AREA set " + number;
    case PictureSet::Stage: return "stage set " + number;
    case PictureSet::Screen: return "screens";
  }
  return "?";
}

TEST(PictureLoadsAgainstAssetList, EveryLoadCutsAListedFileAsTheListSays) {
  const auto listed = ReadListedPictures();
  if (!listed) {
    GTEST_SKIP() << "no asset list beside the source folder";
  }
  // The grid of a file, also where the list gives it only under the other
  // letter case of the name (one file to the game).
  std::map<std::string, const ListedPicture*> gridByLowerName;
  for (const auto& [path, picture] : *listed) {
    if (picture.across > 0) gridByLowerName[Lower(path)] = &picture;
  }
  for (const PictureLoadUse& use : ListPictureLoads()) {
    SCOPED_TRACE(use.path + " in the " + SetName(use));
    const auto found = listed->find(use.path);
    if (found == listed->end()) {
      ADD_FAILURE() << "the asset list has no such picture";
      continue;
    }
    const ListedPicture& file = found->second;
    const PictureLoad& load = *use.load;
    switch (load.cut) {
      case PictureCut::Whole: {
        const bool uncutHere = use.set == PictureSet::Stage &&
                               ListedUncutStages(file.notes).count(use.setNumber) > 0;
        if (!uncutHere) {
          EXPECT_EQ(file.cells, 0) << "the list cuts it into cells";
        }
        break;
      }
      case PictureCut::Grid:
      case PictureCut::EqualRow: {
        const std::optional<ListedGrid> second = ListedSecondCut(file.notes);
        if (second && use.set == PictureSet::Stage && load.cut == PictureCut::Grid &&
            load.cells == second->cells && load.across == second->across &&
            load.down == second->down && load.cellW == second->cellW &&
            load.cellH == second->cellH) {
          break;  // the other cut the list names for this file
        }
        EXPECT_EQ(load.cells, file.cells);
        const auto grid = gridByLowerName.find(Lower(use.path));
        if (grid == gridByLowerName.end()) break;  // the grid is the file's own affair
        const ListedPicture& g = *grid->second;
        ASSERT_EQ(load.cut, PictureCut::Grid) << "the list fixes a grid of " << g.across << " x "
                                              << g.down << " cells of " << g.cellW << " x "
                                              << g.cellH;
        EXPECT_EQ(load.across, g.across);
        EXPECT_EQ(load.down, g.down);
        EXPECT_EQ(load.cellW, g.cellW);
        EXPECT_EQ(load.cellH, g.cellH);
        break;
      }
      case PictureCut::HandCut: {
        EXPECT_EQ(file.cells, 0);
        std::vector<std::tuple<int, int, int, int, int>> rects;
        int right = 0, bottom = 0;
        for (const PictureCutRect& rect : load.rects) {
          rects.emplace_back(rect.entry, rect.x, rect.y, rect.w, rect.h);
          right = std::max(right, rect.x + rect.w);
          bottom = std::max(bottom, rect.y + rect.h);
        }
        EXPECT_EQ(rects, ListedHandCuts(file.notes));
        EXPECT_EQ(load.first, 15) << "the whole picture stays in frame 15";
        // The list gives the smallest picture that holds every rectangle.
        EXPECT_EQ(right, file.width);
        EXPECT_EQ(bottom, file.height);
        break;
      }
    }
  }
}

TEST(PictureLoadsAgainstAssetList, EveryListedPictureIsLoadedBySomeSet) {
  const auto listed = ReadListedPictures();
  if (!listed) {
    GTEST_SKIP() << "no asset list beside the source folder";
  }
  ASSERT_GT(listed->size(), 600u);
  std::set<std::string> loaded;
  for (const PictureLoadUse& use : ListPictureLoads()) loaded.insert(use.path);
  for (const auto& [path, picture] : *listed) {
    EXPECT_EQ(loaded.count(path), 1u) << path << " (" << picture.loaded << ") is never loaded";
  }
}

// One table entry as one set fills it: the set ("common", "area 1" to
// "area 4", "stage 1" to "stage 43", "scenery set 13", "scenery of stage
// 19"), the table, the row and the entry.
using SetEntry = std::tuple<std::string, PictureTarget, int, int>;

std::optional<PictureTarget> TargetNamed(const std::string& name) {
  for (int t = 0; t <= static_cast<int>(PictureTarget::SmokePicture); ++t) {
    const auto target = static_cast<PictureTarget>(t);
    if (name == GetPictureTargetName(target)) return target;
  }
  return std::nullopt;
}

PictureTarget TableNamed(const std::string& word) {
  static const std::map<std::string, PictureTarget> tables = {
      {"enemy", PictureTarget::EnemySpriteTable},   {"part", PictureTarget::PartSpriteTable},
      {"bullet", PictureTarget::BulletSpriteTable}, {"missile", PictureTarget::MissileSpriteTable},
      {"effect", PictureTarget::EffectSpriteTable}, {"shot", PictureTarget::ShotSpriteTable},
      {"marker", PictureTarget::InfoMarkerSpriteTable},
  };
  return tables.at(word);
}

// The entries named at the start of one clause of a file's notes, after its
// set: "bullet row 6 frames 0-11", "part row 24 (whole in frame 15, cut to
// frames 0, 2, 4)", "shot row 0 frames 0-7, shot row 12 frames 0-7", "beam
// pictures 5-8", "item entry 24", "CursorPictures 0-3", "BackTilePictures[0-511]".
// A clause that starts otherwise names nothing.
std::vector<std::pair<PictureTarget, std::pair<int, int>>> ClauseUses(const std::string& uses) {
  static const std::string list = R"(\d+(?:-\d+)?(?:, \d+(?:-\d+)?)*)";
  static const std::regex use(
      R"((enemy|part|bullet|missile|effect|shot|marker) row (\d+) \(whole in frame (\d+), cut to frames ()" +
      list + R"()\))" + R"(|(enemy|part|bullet|missile|effect|shot|marker) row (\d+) frames? ()" + list +
      ")" + R"(|beam pictures ()" + list + ")" + R"(|item entr(?:y|ies) ()" + list + ")" +
      R"(|([A-Z][A-Za-z0-9]*)(?:\[()" + list + R"()\]| ()" + list + "))?");
  std::vector<std::pair<PictureTarget, std::pair<int, int>>> entries;
  size_t pos = 0;
  while (true) {
    std::smatch m;
    if (!std::regex_search(uses.begin() + static_cast<std::ptrdiff_t>(pos), uses.end(), m, use,
                           std::regex_constants::match_continuous)) {
      return entries;  // words that name no entry end the list of uses
    }
    auto add = [&entries](PictureTarget target, int row, const std::vector<int>& frames) {
      for (int frame : frames) entries.push_back({target, {row, frame}});
    };
    if (m[1].matched) {
      add(TableNamed(m[1]), std::stoi(m[2]), {std::stoi(m[3])});
      add(TableNamed(m[1]), std::stoi(m[2]), NumberList(m[4]));
    } else if (m[5].matched) {
      add(TableNamed(m[5]), std::stoi(m[6]), NumberList(m[7]));
    } else if (m[8].matched) {
      add(PictureTarget::EnemyBeamPicture, 0, NumberList(m[8]));
    } else if (m[9].matched) {
      add(PictureTarget::ItemSpriteTable, 0, NumberList(m[9]));
    } else {
      const std::optional<PictureTarget> target = TargetNamed(m[10]);
      if (!target) return entries;
      if (m[11].matched) {
        add(*target, 0, NumberList(m[11]));
      } else if (m[12].matched) {
        add(*target, 0, NumberList(m[12]));
      } else {
        add(*target, 0, {0});
      }
    }
    pos += static_cast<size_t>(m.length(0));
    if (uses.compare(pos, 2, ", ") != 0) return entries;
    pos += 2;
  }
}

// The sets a clause without a set of its own belongs to, from the "loaded"
// column: the common set, a numbered scenery set, and the own scenery of the
// stages that load it themselves ("scenery set 13 (stages 13-24)" is also
// stage 19's, "stage 25 (scenery)" is stage 25's).
std::vector<std::string> SetsOfPlainClauses(const std::string& loaded) {
  std::vector<std::string> sets;
  static const std::regex numbered(R"(^scenery set (\d+) \(stages ([\d, -]+)\)$)");
  static const std::regex own(R"(^stage (\d+) \(scenery.*\)$)");
  size_t start = 0;
  while (start <= loaded.size()) {
    const size_t end = std::min(loaded.find("; ", start), loaded.size());
    const std::string part = loaded.substr(start, end - start);
    start = end + 2;
    std::smatch m;
    if (part == "common") {
      sets.push_back("common");
    } else if (std::regex_match(part, m, numbered)) {
      sets.push_back("scenery set " + m[1].str());
      for (int stage : NumberList(m[2])) {
        if (std::count(std::begin(kSpecialSceneryStages), std::end(kSpecialSceneryStages), stage)) {
          sets.push_back("scenery of stage " + std::to_string(stage));
        }
      }
    } else if (std::regex_match(part, m, own)) {
      sets.push_back("scenery of stage " + m[1].str());
    }
  }
  return sets;
}

std::map<SetEntry, std::set<std::string>> ListedEntries(
    const std::map<std::string, ListedPicture>& listed) {
  std::map<SetEntry, std::set<std::string>> entries;
  static const std::regex clause(R"(^(common|(area|stage)s? ([\d, -]+)): (.*)$)");
  for (const auto& [path, picture] : listed) {
    const std::string& notes = picture.notes;
    size_t start = 0;
    while (start <= notes.size()) {
      const size_t end = std::min(notes.find("; ", start), notes.size());
      const std::string text = notes.substr(start, end - start);
      start = end + 2;
      std::vector<std::string> sets;
      std::string uses = text;
      std::smatch m;
      if (std::regex_match(text, m, clause)) {
        if (m[1] == "common") {
          sets.push_back("common");
        } else {
          for (int n : NumberList(m[3])) sets.push_back(m[2].str() + " " + std::to_string(n));
        }
        uses = m[4];
      } else {
        sets = SetsOfPlainClauses(picture.loaded);
      }
      for (const auto& [target, rowFrame] : ClauseUses(uses)) {
        for (const std::string& set : sets) {
          entries[{set, target, rowFrame.first, rowFrame.second}].insert(path);
        }
      }
    }
  }
  return entries;
}

std::map<SetEntry, std::set<std::string>> LoadedEntries() {
  std::map<SetEntry, std::set<std::string>> entries;
  for (const PictureLoadUse& use : ListPictureLoads()) {
    std::vector<std::string> sets;
    switch (use.set) {
      case PictureSet::Common: sets = {"common"}; break;
      case PictureSet::AreaShared: sets = {"area 1", "area 2", "area 3", "area 4"}; break;
      case PictureSet::Area: sets = {"area " + std::to_string(use.setNumber + 1)}; break;
      case PictureSet::Stage: sets = {"stage " + std::to_string(use.setNumber)}; break;
      case PictureSet::Scenery: sets = {"scenery set " + std::to_string(use.setNumber)}; break;
      case PictureSet::SpecialScenery:
        sets = {"scenery of stage " + std::to_string(use.setNumber)};
        break;
      case PictureSet::Screen: break;  // the screens keep their pictures in handles of their own
    }
    for (const Entry& entry : EntriesOf(*use.load)) {
      for (const std::string& set : sets) {
        entries[{set, std::get<0>(entry), std::get<1>(entry), std::get<2>(entry)}].insert(
            use.path);
      }
    }
  }
  return entries;
}

std::string Describe(const std::set<std::string>& paths) {
  if (paths.empty()) return "nothing";
  std::string text;
  for (const std::string& path : paths) text += (text.empty() ? "" : " and ") + path;
  return text;
}

TEST(PictureLoadsAgainstAssetList, EverySetFillsTheEntriesTheListNamesWithTheListedFile) {
  const auto listed = ReadListedPictures();
  if (!listed) {
    GTEST_SKIP() << "no asset list beside the source folder";
  }
  const std::map<SetEntry, std::set<std::string>> want = ListedEntries(*listed);
  const std::map<SetEntry, std::set<std::string>> have = LoadedEntries();
  ASSERT_GT(want.size(), 10000u) << "the notes of the list no longer read as expected";
  std::set<SetEntry> keys;
  for (const auto& [key, paths] : want) keys.insert(key);
  for (const auto& [key, paths] : have) keys.insert(key);
  for (const SetEntry& key : keys) {
    const auto w = want.find(key);
    const auto h = have.find(key);
    const std::set<std::string> wanted = w == want.end() ? std::set<std::string>{} : w->second;
    const std::set<std::string> had = h == have.end() ? std::set<std::string>{} : h->second;
    EXPECT_EQ(had, wanted) << std::get<0>(key) << ": " << GetPictureTargetName(std::get<1>(key))
                           << " row " << std::get<2>(key) << " entry " << std::get<3>(key)
                           << " holds " << Describe(had) << ", the list names "
                           << Describe(wanted);
  }
}

}  // namespace
