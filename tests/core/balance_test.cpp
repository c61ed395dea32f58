/*
 * Checks LoadBalanceTable, which fills BalanceTable[0] (four difficulties by six columns) from
 * data/balance.txt or the built-ins. It reads the percentage P into BalanceAltPercent and derives
 * BalanceTable[1] from both. In every case, each table-1 entry lies P percent of the way from its
 * column's INSANE factor to its table-0 factor. For example, 6859 with INSANE 1000 and P 55 gives
 * 1000 + 5859 * 55 / 100 = 4222, truncated. P 100 repeats table 0, and P 0 gives the INSANE row.
 */
#include "core/balance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core_files_fixture.h"

namespace {

class BalanceFileTest : public CoreFilesTest {
 protected:
  // Saves both tables and the percentage, since every load rewrites these globals; TearDown puts
  // them back.
  void SetUp() override {
    CoreFilesTest::SetUp();
    for (int t = 0; t < 2; ++t)
      for (int d = 0; d < 4; ++d)
        for (int c = 0; c < 6; ++c) saved_[t][d][c] = BalanceTable[t][d][c];
    savedPercent_ = BalanceAltPercent;
  }
  void TearDown() override {
    for (int t = 0; t < 2; ++t)
      for (int d = 0; d < 4; ++d)
        for (int c = 0; c < 6; ++c) BalanceTable[t][d][c] = saved_[t][d][c];
    BalanceAltPercent = savedPercent_;
    CoreFilesTest::TearDown();
  }

  // The 38 lines of a balance file: headings, then per column the four
  // difficulties and a separator, then P. Factors are 100 * column + 10 * d + 1000.
  static std::vector<std::string> FileLines(int percent) {
    std::vector<std::string> lines;
    for (int c = 0; c < 6; ++c) {
      lines.push_back("column " + std::to_string(c));
      for (int d = 0; d < 4; ++d) lines.push_back(std::to_string(Factor(d, c)));
      lines.push_back("----");
    }
    lines.push_back("percentage");
    lines.push_back(std::to_string(percent));
    return lines;
  }
  // Factor(0, 0) is 1030 and Factor(3, 5) is 1500, so every factor is positive and no two are
  // equal.
  static int32_t Factor(int d, int c) { return 1000 + 100 * c + 10 * (3 - d); }

  static std::string Join(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
  }

 private:
  int32_t saved_[2][4][6] = {};
  int32_t savedPercent_ = 55;
};

TEST_F(BalanceFileTest, MissingFileGivesTheBuiltInTablesWithPercent55) {
  BalanceTable[0][0][0] = 1;
  LoadBalanceTable();
  for (int d = 0; d < 4; ++d)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(BalanceTable[0][d][c], kBuiltInBalance[d][c]);
  EXPECT_EQ(BalanceAltPercent, 55);
  EXPECT_EQ(BalanceTable[1][0][0], 4222);  // 1000 + 5859 * 55 / 100, truncated
  EXPECT_EQ(BalanceTable[1][0][3], 752);   // 1000 - 450 * 55 / 100 = 752.5
  EXPECT_EQ(BalanceTable[1][2][5], 972);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(BalanceTable[1][3][c], 1000);
}

TEST_F(BalanceFileTest, ReadsEveryFactorWithEitherLineEnd) {
  for (const std::string end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end.size() == 1 ? "LF" : "CR LF");
    WriteFile("data/balance.txt", Join(FileLines(100), end));
    LoadBalanceTable();
    for (int d = 0; d < 4; ++d) {
      for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(testing::Message() << "d " << d << " c " << c);
        EXPECT_EQ(BalanceTable[0][d][c], Factor(d, c));
        EXPECT_EQ(BalanceTable[1][d][c], Factor(d, c));  // P 100: the same table
      }
    }
  }
}

// With P 0, each row of the alt table equals the INSANE row read from the file.
TEST_F(BalanceFileTest, PercentZeroMakesTheAltTableInsaneInEveryRow) {
  WriteFile("data/balance.txt", Join(FileLines(0), "\r\n"));
  LoadBalanceTable();
  for (int d = 0; d < 4; ++d)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(BalanceTable[1][d][c], Factor(3, c));
}

// A factor that is zero, negative, not a number, empty or too large for 32 bits keeps its built-in
// value. Leading spaces are skipped, and text after the number is ignored.
TEST_F(BalanceFileTest, FactorsThatAreNotPositiveKeepTheBuiltInValue) {
  std::vector<std::string> lines = FileLines(55);
  lines[1] = "0";       // EASY column 0
  lines[8] = "-250";    // NORMAL column 1
  lines[15] = "hard";   // HARD column 2
  lines[19] = "";       // EASY column 3
  lines[22] = "99999999999";  // INSANE column 3: no 32-bit number
  lines[25] = "  725 per mille";  // EASY column 4: the leading number counts
  WriteFile("data/balance.txt", Join(lines, "\n"));
  LoadBalanceTable();
  EXPECT_EQ(BalanceTable[0][0][0], 6859);
  EXPECT_EQ(BalanceTable[0][1][1], 2560);
  EXPECT_EQ(BalanceTable[0][2][2], 1300);
  EXPECT_EQ(BalanceTable[0][0][3], 550);
  EXPECT_EQ(BalanceTable[0][3][3], 1000);
  EXPECT_EQ(BalanceTable[0][0][4], 725);
  EXPECT_EQ(BalanceTable[0][1][0], Factor(1, 0));  // its neighbours are read
  EXPECT_EQ(BalanceTable[1][0][0], 4222);          // the alt table follows the kept value
}

// All factors here come from the file; only P is bad, and it falls back to 55.
TEST_F(BalanceFileTest, PercentOutsideZeroToHundredKeeps55) {
  for (const char* p : {"150", "-5", "none"}) {
    SCOPED_TRACE(p);
    std::vector<std::string> lines = FileLines(0);
    lines[37] = p;
    WriteFile("data/balance.txt", Join(lines, "\n"));
    LoadBalanceTable();
    EXPECT_EQ(BalanceAltPercent, 55);
    // Every derived factor stays positive.
    for (int d = 0; d < 4; ++d)
      for (int c = 0; c < 6; ++c) EXPECT_GT(BalanceTable[1][d][c], 0);
  }
}

// The ten lines hold a heading, column 0, its separator, column 1's heading and its first three
// factors. So column 1 INSANE keeps the built-in 1000.
TEST_F(BalanceFileTest, ShortFileKeepsBuiltInsForTheMissingLines) {
  std::vector<std::string> lines = FileLines(100);
  lines.resize(10);  // lines 0-9: column 0 whole, column 1 EASY to HARD
  WriteFile("data/balance.txt", Join(lines, "\n"));
  LoadBalanceTable();
  for (int d = 0; d < 4; ++d) EXPECT_EQ(BalanceTable[0][d][0], Factor(d, 0));
  for (int d = 0; d < 3; ++d) EXPECT_EQ(BalanceTable[0][d][1], Factor(d, 1));
  EXPECT_EQ(BalanceTable[0][3][1], 1000);
  for (int c = 2; c < 6; ++c)
    for (int d = 0; d < 4; ++d) EXPECT_EQ(BalanceTable[0][d][c], kBuiltInBalance[d][c]);
  EXPECT_EQ(BalanceAltPercent, 55);

  // An empty file is read like a missing one.
  WriteFile("data/balance.txt", "");
  LoadBalanceTable();
  EXPECT_EQ(BalanceTable[0][0][0], 6859);
}

TEST_F(BalanceFileTest, LongLinesAreCutAtTheReaderLimitWithoutHarm) {
  std::vector<std::string> lines = FileLines(100);
  lines[0] = std::string(300, '=');
  lines[1] = "2000" + std::string(200, ' ') + "7";
  WriteFile("data/balance.txt", Join(lines, "\r\n"));
  LoadBalanceTable();
  EXPECT_EQ(BalanceTable[0][0][0], 2000);
  EXPECT_EQ(BalanceTable[0][1][0], Factor(1, 0));
  EXPECT_EQ(BalanceAltPercent, 100);
}

}  // namespace
