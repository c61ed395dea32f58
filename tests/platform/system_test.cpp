/*
 * Checks the headless platform's run control: a virtual clock that only WaitUntilMs moves, a frame
 * limit and close request that end the window loop, the onFrame hook called after each flip, draw
 * recording, screen modes, the full reset by UseHeadless, seeded random numbers, letterboxing of
 * the view rectangle, and the list and error lines for files that fail to load. Each test sets the
 * platform up through UseHeadless or UseWindowed before starting it, and each fixture's TearDown
 * returns to a default headless run so nothing set by one test reaches the next.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "scratch_folder.h"

namespace {

// A DrawRecord with only `op` set, for feeding RecordDraw directly.
platform::DrawRecord Record(const char* op) {
  platform::DrawRecord record;
  record.op = op;
  return record;
}

// Stops the platform and switches back to a default headless run after each test, whatever the
// test configured.
class SystemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::StopPlatform();
    platform::UseHeadless({});
  }
};

TEST_F(SystemTest, VirtualClockStartsAtZeroAndOnlyTheWaitMovesIt) {
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  EXPECT_EQ(platform::GetTimeMs(), 0);
  platform::FlipScreen();
  EXPECT_EQ(platform::GetTimeMs(), 0);
  platform::WaitUntilMs(17);
  EXPECT_EQ(platform::GetTimeMs(), 17);
  platform::WaitUntilMs(5);  // a deadline already past leaves the clock alone
  EXPECT_EQ(platform::GetTimeMs(), 17);
  // An hour of virtual waiting takes no real time at all.
  const auto before = std::chrono::steady_clock::now();
  platform::WaitUntilMs(3'600'000);
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(platform::GetTimeMs(), 3'600'000);
  // Under a second of real time shows the wait jumps the clock instead of sleeping.
  EXPECT_LT(took, std::chrono::seconds(1));
}

TEST_F(SystemTest, FrameLimitClosesTheWindowAfterThatManyFlips) {
  struct Case {
    int limit;
    int flipsOpen;  // flips after which the window still reports open
  };
  // A limit of 1 closes on the first flip; a limit of 3 stays open for two flips and closes on the
  // third; 0 means no limit and is checked over 201 flips.
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{0, 200}}) {
    SCOPED_TRACE(c.limit);
    platform::HeadlessConfig config;
    config.frameLimit = c.limit;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    for (int i = 0; i < c.flipsOpen; ++i) {
      EXPECT_TRUE(platform::ProcessWindowMessages());
      platform::FlipScreen();
    }
    // Still open just before the flip that reaches the limit.
    EXPECT_TRUE(platform::ProcessWindowMessages());
    platform::FlipScreen();
    if (c.limit == 0) continue;
    // The flip that reaches the limit is still counted.
    EXPECT_EQ(platform::FlipCount(), c.limit);
    EXPECT_FALSE(platform::ProcessWindowMessages());
    // Closed stays closed, as a closed window would.
    platform::FlipScreen();
    EXPECT_FALSE(platform::ProcessWindowMessages());
    EXPECT_FALSE(platform::ProcessWindowMessages());
  }
}

TEST_F(SystemTest, RequestCloseClosesTheWindowForGood) {
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  EXPECT_TRUE(platform::ProcessWindowMessages());
  platform::RequestClose();
  EXPECT_FALSE(platform::ProcessWindowMessages());
  platform::FlipScreen();
  EXPECT_FALSE(platform::ProcessWindowMessages());
}

TEST_F(SystemTest, OnFrameRunsAfterEachFlipSeeingThatFramesPictureAndDraws) {
  struct Seen {
    int frame, flips, lastDraws, currentDraws;
    platform::Color corner;
  };
  std::vector<Seen> seen;
  platform::HeadlessConfig config;
  config.recordDraws = true;
  // The hook gets a frame number starting at 1 and runs after FlipCount has advanced, so it
  // records what that flip presented.
  config.onFrame = [&seen](int frame) {
    const auto& pixels = platform::LastPresentedFrame();
    seen.push_back(Seen{frame, platform::FlipCount(),
                        static_cast<int>(platform::LastFrameDraws().size()),
                        static_cast<int>(platform::CurrentDraws().size()),
                        pixels.empty() ? 0u : pixels[0]});
    // Input scripted here is what the next frame reads.
    platform::SetScriptedKey(28, frame == 2);
  };
  platform::UseHeadless(config);
  ASSERT_TRUE(platform::StartPlatform());
  ASSERT_TRUE(platform::SetScreenMode(640, 480));
  // A different colour each frame, so the corner pixel tells which frame the hook saw.
  const platform::Color colours[3] = {platform::PackColor(255, 0, 0),
                                      platform::PackColor(0, 255, 0),
                                      platform::PackColor(0, 0, 255)};
  std::vector<bool> returnHeld;
  std::vector<int> drawsBeforeFlip;
  for (int f = 0; f < 3; ++f) {
    ASSERT_TRUE(platform::ProcessWindowMessages());
    returnHeld.push_back(platform::IsKeyDown(28));
    platform::DrawBox(0, 0, 640, 480, colours[f], true);
    // Frame f records f + 1 lines, so each frame's draw count differs.
    for (int d = 0; d <= f; ++d) platform::internal::RecordDraw(Record("line"));
    drawsBeforeFlip.push_back(static_cast<int>(platform::CurrentDraws().size()));
    // At least f + 1; the box may add records of its own.
    EXPECT_GE(drawsBeforeFlip.back(), f + 1);
    platform::FlipScreen();
  }
  ASSERT_EQ(seen.size(), 3u);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(seen[f].frame, f + 1);
    EXPECT_EQ(seen[f].flips, f + 1);
    EXPECT_EQ(seen[f].lastDraws, drawsBeforeFlip[f]);
    // The current list is already emptied when the hook runs.
    EXPECT_EQ(seen[f].currentDraws, 0);
    // Only the low 24 bits are compared; the top byte is not checked.
    EXPECT_EQ(seen[f].corner & 0xFFFFFFu, colours[f] & 0xFFFFFFu);
  }
  // The key set by the hook after the second flip is read only in the third frame.
  EXPECT_EQ(returnHeld, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(platform::LastPresentedWidth(), 640);
  EXPECT_EQ(platform::LastPresentedHeight(), 480);
}

TEST_F(SystemTest, DrawRecordsAreKeptOnlyWhenAsked) {
  platform::UseHeadless({});
  // The default config does not record, so RecordDraw discards its record.
  EXPECT_FALSE(platform::internal::RecordingDraws());
  platform::internal::RecordDraw(Record("box"));
  EXPECT_TRUE(platform::CurrentDraws().empty());
  platform::HeadlessConfig config;
  config.recordDraws = true;
  platform::UseHeadless(config);
  EXPECT_TRUE(platform::internal::RecordingDraws());
  platform::internal::RecordDraw(Record("circle"));
  ASSERT_EQ(platform::CurrentDraws().size(), 1u);
  EXPECT_EQ(platform::CurrentDraws()[0].op, "circle");
}

TEST_F(SystemTest, ScreenModeAcceptsOnlyTheTwoSizes) {
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  EXPECT_EQ(platform::ScreenWidth(), 640);
  // 800x600 and 1024x480 are both refused and the mode stays 640 wide.
  EXPECT_FALSE(platform::SetScreenMode(800, 600));
  EXPECT_FALSE(platform::SetScreenMode(1024, 480));
  EXPECT_EQ(platform::ScreenWidth(), 640);
  ASSERT_TRUE(platform::SetScreenMode(1024, 768));
  EXPECT_EQ(platform::ScreenWidth(), 1024);
  EXPECT_EQ(platform::ScreenHeight(), 768);
  platform::FlipScreen();
  EXPECT_EQ(platform::LastPresentedWidth(), 1024);
  // One colour per pixel of the 1024x768 frame.
  EXPECT_EQ(platform::LastPresentedFrame().size(), 1024u * 768u);
}

TEST_F(SystemTest, UseHeadlessStartsEverythingAfresh) {
  platform::HeadlessConfig config;
  config.recordDraws = true;
  platform::UseHeadless(config);
  ASSERT_TRUE(platform::StartPlatform());
  const platform::Color white = platform::PackColor(255, 255, 255);
  // A 1x1 picture whose handle must be forgotten after the reset.
  const int picture = platform::CreatePictureFromPixels(1, 1, &white);
  ASSERT_GT(picture, 0);
  ASSERT_TRUE(platform::SetScreenMode(1024, 768));
  platform::WaitUntilMs(500);
  platform::SetScriptedKey(57, true);
  platform::SetScriptedPad(0x13);
  platform::SetScriptedMouse(10, 20, platform::kMouseLeft);
  platform::AddScriptedWheel(2);
  platform::internal::RecordDraw(Record("box"));
  platform::FlipScreen();
  platform::RequestClose();

  // A second UseHeadless, without StopPlatform, must undo everything set above.
  platform::UseHeadless(config);
  EXPECT_EQ(platform::GetTimeMs(), 0);
  EXPECT_EQ(platform::FlipCount(), 0);
  EXPECT_TRUE(platform::LastPresentedFrame().empty());
  EXPECT_TRUE(platform::LastFrameDraws().empty());
  EXPECT_TRUE(platform::CurrentDraws().empty());
  EXPECT_FALSE(platform::IsKeyDown(57));
  EXPECT_EQ(platform::GetPadState(), 0u);
  EXPECT_EQ(platform::GetMouseButtons(), 0);
  EXPECT_EQ(platform::TakeMouseWheel(), 0);
  int w = 0, h = 0;
  // The picture handle from the old run no longer resolves.
  EXPECT_FALSE(platform::GetPictureSize(picture, &w, &h));
  // The platform must be started again after the reset.
  EXPECT_FALSE(platform::PlatformStarted());
  ASSERT_TRUE(platform::StartPlatform());
  EXPECT_TRUE(platform::ProcessWindowMessages()) << "the old close request is forgotten";
  EXPECT_EQ(platform::ScreenWidth(), 640) << "the kit starts in 640x480";
  EXPECT_EQ(platform::ScreenHeight(), 480);
}

TEST_F(SystemTest, RunRecordsOutliveStopPlatform) {
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  platform::FlipScreen();
  platform::FlipScreen();
  platform::StopPlatform();
  platform::StopPlatform();  // twice is harmless
  EXPECT_FALSE(platform::PlatformStarted());
  // The flip count and the last presented frame stay readable after the stop.
  EXPECT_EQ(platform::FlipCount(), 2);
  EXPECT_FALSE(platform::LastPresentedFrame().empty());
}

TEST_F(SystemTest, PlatformRandomStaysInRangeAndRepeatsInHeadlessRuns) {
  // Each draw starts a new headless run, so the two runs must produce the same 200 values.
  auto draw = [] {
    platform::UseHeadless({});
    std::vector<int> values;
    for (int i = 0; i < 200; ++i) values.push_back(platform::GetPlatformRandom(6));
    return values;
  };
  const std::vector<int> first = draw();
  EXPECT_EQ(draw(), first);
  // Seven slots, since GetPlatformRandom(6) yields 0 to 6 inclusive; all seven must appear in 200
  // draws.
  bool seen[7] = {};
  for (int v : first) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 6);
    seen[v] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  // A zero or negative bound gives 0.
  EXPECT_EQ(platform::GetPlatformRandom(0), 0);
  EXPECT_EQ(platform::GetPlatformRandom(-4), 0);
}

TEST_F(SystemTest, ViewRectKeepsTheWindowShapeOrTheChosenScreenShape) {
  struct Case {
    const char* name;
    // The geometry lists screen width and height, buffer width and height, a shape index (0 for
    // 4:3, 1 for 16:10 and 2 for 16:9, as the case names pair them), the full-screen flag, and one
    // member left at its default.
    platform::internal::DisplayGeometry geometry;
    platform::internal::ViewRect want;
  };
  // Worked cases: 4:3 on 1920x1080 keeps the full height and is 1080 * 4 / 3 = 1440 wide, centred
  // at x = (1920 - 1440) / 2 = 240. 16:10 on the same screen is 1728 wide at x = 96. 4:3 on
  // 1280x1024 keeps the full width and is 960 high at y = 32. A window shows the buffer at its own
  // size, and a zero-sized screen gives an empty rectangle.
  const Case cases[] = {
      {"window 640x480", {640, 480, 640, 480, 0, false, {}}, {0, 0, 640, 480}},
      {"window 1024x768 at 16:9 shows the buffer as it is", {1024, 768, 1024, 768, 2, false, {}},
       {0, 0, 1024, 768}},
      {"full screen 4:3 on 16:9 has side bars", {1920, 1080, 1024, 768, 0, true, {}},
       {240, 0, 1440, 1080}},
      {"full screen 16:9 fills a 16:9 screen", {1920, 1080, 1024, 768, 2, true, {}},
       {0, 0, 1920, 1080}},
      {"full screen 16:10 fills a 16:10 screen", {1680, 1050, 1024, 768, 1, true, {}},
       {0, 0, 1680, 1050}},
      {"full screen 16:10 on a 16:9 screen", {1920, 1080, 1024, 768, 1, true, {}},
       {96, 0, 1728, 1080}},
      {"full screen 4:3 on a 5:4 screen has bars above and below",
       {1280, 1024, 640, 480, 0, true, {}},
       {0, 32, 1280, 960}},
      {"no window", {0, 0, 640, 480, 0, true, {}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::internal::ViewRect got = platform::internal::ComputeViewRect(c.geometry);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

TEST_F(SystemTest, LocalDateTimeIsAPlausibleDate) {
  const platform::LocalDateTime now = platform::GetLocalDateTime();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  // 60 allows for a leap second.
  EXPECT_LE(now.second, 60);
}

}  // namespace

namespace {

// Tests and tools ask which files the game could not load; only failures are listed.
TEST(FailedLoadsTest, OnlyPicturesAndSoundsThatFailedAreListed) {
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  const uint32_t pixel = 0xFF102030u;
  // A picture made from pixels succeeds and must not appear in the list.
  ASSERT_GT(platform::CreatePictureFromPixels(1, 1, &pixel), 0);
  int cells[4];
  EXPECT_EQ(platform::LoadPicture("no/such/picture.png"), -1);
  EXPECT_EQ(platform::LoadPictureCells("no/such/sheet.bmp", 4, 2, 2, 8, 8, cells), -1);
  EXPECT_EQ(platform::LoadSound("no/such/sound.wav"), -1);
  const std::vector<std::string> want = {"no/such/picture.png", "no/such/sheet.bmp",
                                         "no/such/sound.wav"};
  // Only the three failures are listed, in the order they were attempted.
  EXPECT_EQ(platform::FailedLoads(), want);
  platform::StopPlatform();
  EXPECT_EQ(platform::FailedLoads(), want) << "the list outlives the run, for the test to read";
  platform::ClearFailedLoads();
  EXPECT_TRUE(platform::FailedLoads().empty());
  // Leaves a default headless run for whatever test comes next.
  platform::UseHeadless({});
}

}  // namespace

namespace {

// Returns to a default headless run after each test, undoing UseWindowed.
class FailedLoadLinesTest : public ScratchFolderTest {
 protected:
  void TearDown() override {
    platform::UseHeadless({});
    ScratchFolderTest::TearDown();
  }
};

// A player with an incomplete data folder learns which file is missing or
// damaged, once per file however often the game asks for it; the tests'
// headless runs keep only their list.
TEST_F(FailedLoadLinesTest, ARealRunNamesEachFailedFileOnceOnStandardError) {
  // The file exists, under another case, but holds only text after the RIFF tag, so it is found
  // yet refused, which gets its own message.
  WriteFile("data/se/Damaged.WAV", "RIFF, then nothing a sound is made of");
  // A windowed run reports failed files on standard error.
  platform::UseWindowed();
  testing::internal::CaptureStderr();
  int cells[4];
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(platform::LoadPicture("data/lost-picture.png"), -1);
    EXPECT_EQ(platform::LoadPictureCells("data/lost-sheet.bmp", 4, 2, 2, 8, 8, cells), -1);
    EXPECT_EQ(platform::LoadSound("data/se/damaged.wav"), -1);
  }
  // Three attempts at each file still give only one line per file.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KELVARIN: cannot load data/lost-picture.png: no such file\n"
            "KELVARIN: cannot load data/lost-sheet.bmp: no such file\n"
            "KELVARIN: cannot load data/se/damaged.wav: damaged or of a form the game cannot read\n");
  // The list keeps every attempt: three files times three tries is 9.
  EXPECT_EQ(platform::FailedLoads().size(), 9u);

  // Switching back to a headless run clears the list; headless runs print nothing and only record
  // the failure.
  platform::UseHeadless({});
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::LoadPicture("data/lost-in-a-test.png"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(platform::FailedLoads(), std::vector<std::string>{"data/lost-in-a-test.png"});
}

}  // namespace
