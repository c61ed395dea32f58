/*
 * Tests the platform file layer: looking up paths whatever their letter case, reading text files
 * line by line through numbered handles, making folders, and writing files whole through a
 * temporary that is renamed into place. Each test makes its files with relative paths in the
 * current folder. The last test expects that folder to hold only what the test made. The expected
 * cases are written out as tables and checked under SCOPED_TRACE, so a failure names the row.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/headless.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // The platform is put into headless mode after the base fixture's own setup, before any file
    // call of the test.
    platform::UseHeadless({});
  }

  // Every entry of a folder, sorted.
  static std::vector<std::string> Listing(const std::string& folder) {
    // Sorted because std::filesystem::directory_iterator gives entries in no set order, and the
    // tests compare whole listings against fixed vectors.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FilesTest, ResolvePathFindsNamesWhateverTheirLetterCase) {
  WriteFile("data/B16.PNG", "x");
  WriteFile("Data2/Sub/File.TXT", "x");
  WriteFile("exact.txt", "x");
  WriteFile("Mixed.txt", "x");
  WriteFile("mixed.TXT", "x");
  struct Case {
    const char* asked;
    const char* want;
  };
  // Resolution keeps a leading "./" and rewrites each part to its on-disk spelling. Of the twins
  // "Mixed.txt" and "mixed.TXT", "MIXED.txt" gets "Mixed.txt" because 'M' sorts before 'm' in byte
  // order. When any part has no match, including a file used as a folder, the path comes back as
  // asked.
  const Case cases[] = {
      {"data/b16.png", "data/B16.PNG"},
      {"DATA/b16.Png", "data/B16.PNG"},
      {"./data/b16.png", "./data/B16.PNG"},
      {"data2/sub/file.txt", "Data2/Sub/File.TXT"},
      {"exact.txt", "exact.txt"},
      // Two names that differ only in case: the exact one, else the first in byte order.
      {"mixed.TXT", "mixed.TXT"},
      {"MIXED.txt", "Mixed.txt"},
      // Names written with backslashes.
      {"data\\b16.png", "data/B16.PNG"},
      // Nothing matches: the path comes back as asked.
      {"missing.png", "missing.png"},
      {"data/missing.png", "data/missing.png"},
      {"nofolder/b16.png", "nofolder/b16.png"},
      {"data/b16.png/more", "data/b16.png/more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(platform::ResolvePath(c.asked), c.want);
  }
}

TEST_F(FilesTest, ResolvePathWorksOnAbsolutePaths) {
  WriteFile("data/B16.PNG", "x");
  const std::string base = fs::current_path().string();
  // Only the parts below the absolute prefix are matched ("DATA" to "data"); the prefix comes back
  // as given.
  EXPECT_EQ(platform::ResolvePath(base + "/DATA/b16.png"), base + "/data/B16.PNG");
}

// Reads every line of a file with a buffer of bufSize.
std::vector<std::pair<int, std::string>> ReadAllLines(const std::string& path, int bufSize) {
  std::vector<std::pair<int, std::string>> lines;
  const int handle = platform::OpenTextFile(path);
  EXPECT_GT(handle, 0);
  // The buffer has 8 spare bytes filled with '#', so a reader that writes past bufSize changes
  // buf[bufSize] and the sentinel check catches it.
  std::vector<char> buf(static_cast<size_t>(bufSize) + 8, '#');
  // At most 100 reads, so a reader that never reports the end cannot hang the test.
  for (int guard = 0; guard < 100; ++guard) {
    const int n = platform::ReadTextLine(handle, buf.data(), bufSize);
    if (n < 0) break;
    // The return value is the stored line's length, so its terminator must sit at buf[n].
    EXPECT_EQ(buf[static_cast<size_t>(n)], '\0');
    EXPECT_EQ(buf[static_cast<size_t>(bufSize)], '#') << "wrote past the buffer";
    lines.emplace_back(n, std::string(buf.data()));
  }
  platform::CloseTextFile(handle);
  return lines;
}

TEST_F(FilesTest, TextLinesComeWithoutTheirEndsAndLongLinesAreCut) {
  using Lines = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* name;
    std::string content;
    int bufSize;
    Lines want;
  };
  // With bufSize 5 a line keeps 4 characters plus the terminator: "abcdefghij" reads as (4,
  // "abcd"), and the rest up to the line end is skipped, so the next read gives "xy". A buffer of
  // 1 holds only the terminator, so each line reads as (0, ""). Only LF or CR LF end a line; a
  // lone CR stays in it. An empty file gives no lines.
  const Case cases[] = {
      {"LF", "one\ntwo\n", 16, {{3, "one"}, {3, "two"}}},
      {"CR LF", "one\r\ntwo\r\n", 16, {{3, "one"}, {3, "two"}}},
      {"mixed ends and no final end", "a\r\nb\nc", 16, {{1, "a"}, {1, "b"}, {1, "c"}}},
      {"empty lines", "\n\r\nx\n\n", 16, {{0, ""}, {0, ""}, {1, "x"}, {0, ""}}},
      {"a lone CR stays in the line", "a\rb\n", 16, {{3, "a\rb"}}},
      {"long line cut, its rest skipped", "abcdefghij\nxy\n", 5, {{4, "abcd"}, {2, "xy"}}},
      {"long CR LF line cut", "abcdefghij\r\nxy\r\n", 5, {{4, "abcd"}, {2, "xy"}}},
      {"line exactly filling the buffer", "abcd\r\nxy\n", 5, {{4, "abcd"}, {2, "xy"}}},
      {"buffer of one byte", "abc\nde\n", 1, {{0, ""}, {0, ""}}},
      {"empty file", "", 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("lines.txt", c.content);
    EXPECT_EQ(ReadAllLines("lines.txt", c.bufSize), c.want);
  }
}

TEST_F(FilesTest, TextFilesAreFoundIgnoringCase) {
  WriteFile("data/demo/Demo1.TXT", "story\n");
  const int handle = platform::OpenTextFile("data/demo/demo1.txt");
  ASSERT_GT(handle, 0);
  char buf[32];
  // The returned 5 is the line's length without its newline.
  EXPECT_EQ(platform::ReadTextLine(handle, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "story");
  platform::CloseTextFile(handle);
}

TEST_F(FilesTest, MissingFilesAndBadHandlesFailEveryRead) {
  WriteFile("folder/file.txt", "x\n");
  // Opening a missing name or a folder gives handle 0; a good open gives a positive handle.
  EXPECT_EQ(platform::OpenTextFile("missing.txt"), 0);
  EXPECT_EQ(platform::OpenTextFile("folder"), 0);
  char buf[8] = "keep";
  // Handle 0, a negative handle and one never handed out all read -1, and closing them is allowed.
  for (int handle : {0, -1, 999}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(platform::ReadTextLine(handle, buf, sizeof buf), -1);
    platform::CloseTextFile(handle);  // does nothing
  }
  // A closed handle reads nothing either.
  const int handle = platform::OpenTextFile("folder/file.txt");
  ASSERT_GT(handle, 0);
  platform::CloseTextFile(handle);
  EXPECT_EQ(platform::ReadTextLine(handle, buf, sizeof buf), -1);
  // Nor does a read into no buffer.
  const int again = platform::OpenTextFile("folder/file.txt");
  // A null buffer or a size of 0 reads -1 without using up the line: the next read still returns
  // the one character "x".
  EXPECT_EQ(platform::ReadTextLine(again, nullptr, 8), -1);
  EXPECT_EQ(platform::ReadTextLine(again, buf, 0), -1);
  EXPECT_EQ(platform::ReadTextLine(again, buf, sizeof buf), 1);
  platform::CloseTextFile(again);
}

TEST_F(FilesTest, MakeFoldersMakesParentsAndReusesFoldersOfOtherCase) {
  EXPECT_TRUE(platform::MakeFolders("Option/sav"));
  EXPECT_TRUE(fs::is_directory("Option/sav"));
  EXPECT_TRUE(platform::MakeFolders("Option/sav"));  // already there
  // The existing "Option/sav" is reused for "option/SAV", so "deeper" goes under the existing
  // spelling and no "option" folder is made.
  EXPECT_TRUE(platform::MakeFolders("option/SAV/deeper"));
  EXPECT_TRUE(fs::is_directory("Option/sav/deeper"));
  EXPECT_FALSE(fs::exists("option"));
  WriteFile("plain.txt", "x");
  // A plain file in the middle of the path makes the call fail.
  EXPECT_FALSE(platform::MakeFolders("plain.txt/sub"));
}

TEST_F(FilesTest, AtomicWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  fs::create_directories("Option");
  ASSERT_TRUE(platform::WriteFileAtomically("Option/score0.dat", "first\n"));
  EXPECT_EQ(ReadFile("Option/score0.dat"), "first\n");
  ASSERT_TRUE(platform::WriteFileAtomically("Option/score0.dat", "second, longer\n"));
  EXPECT_EQ(ReadFile("Option/score0.dat"), "second, longer\n");
  // Shorter and empty contents replace the whole old file; the listing afterwards shows no
  // temporary left beside it.
  ASSERT_TRUE(platform::WriteFileAtomically("Option/score0.dat", ""));
  EXPECT_EQ(ReadFile("Option/score0.dat"), "");
  EXPECT_EQ(Listing("Option"), std::vector<std::string>{"score0.dat"});
  // A name in the current folder itself.
  ASSERT_TRUE(platform::WriteFileAtomically("top.dat", "1"));
  EXPECT_EQ(ReadFile("top.dat"), "1");
}

TEST_F(FilesTest, AtomicWriteReplacesAFileOfOtherLetterCase) {
  WriteFile("Option/Screen.DAT", "0");
  // The write finds the existing "Option/Screen.DAT" and replaces it rather than adding a second
  // file.
  ASSERT_TRUE(platform::WriteFileAtomically("option/screen.dat", "211"));
  EXPECT_EQ(ReadFile("Option/Screen.DAT"), "211");
  EXPECT_EQ(Listing("Option"), std::vector<std::string>{"Screen.DAT"});
}

TEST_F(FilesTest, WritesGoWhereReadsFindTheFile) {
  WriteFile("OPTION/Sav/SAVE01.DAT", "x");
  WriteFile("OPTION/score0.dat", "x");
  struct Case {
    const char* asked;
    const char* wantWritten;  // where a write goes
    bool wantExists;
  };
  // Folders and files that exist get their on-disk spelling; parts that don't exist keep the case
  // asked. So "Option/new/save02.dat" becomes "OPTION/new/save02.dat": OPTION exists, "new" does
  // not.
  const Case cases[] = {
      {"Option/sav/save01.dat", "OPTION/Sav/SAVE01.DAT", true},
      {"Option/score0.dat", "OPTION/score0.dat", true},
      // A new file goes into the folders there are, under the name asked.
      {"Option/sav/save02.dat", "OPTION/Sav/save02.dat", false},
      {"Option/new/save02.dat", "OPTION/new/save02.dat", false},
      {"Nothing/at/all.dat", "Nothing/at/all.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(platform::ResolveForWriting(c.asked), c.wantWritten);
    EXPECT_EQ(platform::PathExists(c.asked), c.wantExists);
    if (c.wantExists) {
      EXPECT_EQ(platform::ResolvePath(c.asked), c.wantWritten);
    }
  }
  // An empty path is never reported as existing.
  EXPECT_FALSE(platform::PathExists(""));
}

TEST_F(FilesTest, LeftoverTemporariesGoAtTheNextWriteIntoTheirFolder) {
  // What writes cut short leave behind, beside what merely looks alike.
  WriteFile("outside.txt", "not in the folder");
  WriteFile("Option/sav/save01.dat", "a save");
  WriteFile("Option/sav/.save01.dat.tmp", "half of save01");
  WriteFile("Option/sav/.save07.dat.tmp", "half of a first save07");
  WriteFile("Option/sav/.save01.dat.Ab3xYz", "an older build's half of save01");
  WriteFile("Option/sav/.save09.dat.Ab3xYz", "an older build's half, no save09 here");
  WriteFile("Option/sav/.notes.backup", "the player's");
  WriteFile("Option/sav/notes.tmp", "the player's");
  WriteFile("Option/sav/.tmp", "the player's");
  fs::create_directories("Option/sav/.keep.dat.tmp");
  // A link there is removed, never written through.
  fs::create_symlink("../../outside.txt", "Option/sav/.link.dat.tmp");
  WriteFile("Option/other/.save02.dat.tmp", "another folder's");

  // Going by the expected listing, dot-named files ending ".tmp" are removed whether or not their
  // file exists. The one with the other suffix is removed only where its named file (save01.dat)
  // exists. Folders, the link and names of other shapes stay.
  ASSERT_TRUE(platform::WriteFileAtomically("Option/sav/save03.dat", "new"));
  EXPECT_EQ(ReadFile("Option/sav/save03.dat"), "new");
  EXPECT_EQ(Listing("Option/sav"),
            (std::vector<std::string>{".keep.dat.tmp", ".notes.backup", ".save09.dat.Ab3xYz", ".tmp",
                                      "notes.tmp", "save01.dat", "save03.dat"}));
  EXPECT_EQ(ReadFile("Option/sav/save01.dat"), "a save");
  // The link was removed, not followed: the file it pointed to keeps its contents.
  EXPECT_EQ(ReadFile("outside.txt"), "not in the folder");
  // Only the folder being written into is cleaned.
  EXPECT_EQ(Listing("Option/other"), std::vector<std::string>{".save02.dat.tmp"});
}

TEST_F(FilesTest, FailedWritesGiveTheSystemsReason) {
  WriteFile("Option/slot.dat/inside.txt", "old");
  WriteFile("Option/kept.dat", "old");
  fs::create_directories("Option/.kept.dat.tmp/x");
  WriteFile("plain.txt", "x");
  struct Case {
    const char* path;
    int wantError;
  };
  // "Option/kept.dat" fails with EISDIR because a folder holds the temporary's name; unlike a
  // leftover file, it is not removed.
  const Case cases[] = {
      {"Option/slot.dat", EISDIR},     // a folder where the file goes
      {"Option/kept.dat", EISDIR},     // a folder where the temporary goes
      {"NoSuchFolder/a.dat", ENOENT},  // no folder
      {"plain.txt/a.dat", ENOTDIR},    // a file as a folder
      {"", ENOENT},
      {"Option/", EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::error_code error;
    errno = 0;
    // Every failure returns false, fills the error_code and leaves the same value in errno.
    EXPECT_FALSE(platform::WriteFileAtomically(c.path, "new", &error));
    EXPECT_EQ(error.value(), c.wantError) << error.message();
    EXPECT_EQ(errno, c.wantError);
  }
  EXPECT_EQ(ReadFile("Option/kept.dat"), "old");
  EXPECT_EQ(ReadFile("Option/slot.dat/inside.txt"), "old");
  std::error_code error;
  EXPECT_FALSE(platform::MakeFolders("plain.txt/sub", &error));
  EXPECT_TRUE(error) << "a reason is given";
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldContentsAndLeavesNoTemporaryFile) {
  // The rename cannot happen: a folder stands where the file should go.
  WriteFile("Option/save.dat/inside.txt", "old");
  // The rename cannot replace a folder, so the folder and its contents stay as they were.
  EXPECT_FALSE(platform::WriteFileAtomically("Option/save.dat", "new"));
  EXPECT_EQ(ReadFile("Option/save.dat/inside.txt"), "old");
  EXPECT_EQ(Listing("Option"), std::vector<std::string>{"save.dat"});
  // The folder is missing: nothing is written anywhere.
  EXPECT_FALSE(platform::WriteFileAtomically("NoSuchFolder/save.dat", "new"));
  EXPECT_FALSE(fs::exists("NoSuchFolder"));
  EXPECT_FALSE(platform::WriteFileAtomically("", "new"));
  EXPECT_FALSE(platform::WriteFileAtomically("Option/", "new"));
  // None of the failed writes created anything in the current folder, NoSuchFolder included.
  EXPECT_EQ(Listing("."), std::vector<std::string>{"Option"});
}

}  // namespace
