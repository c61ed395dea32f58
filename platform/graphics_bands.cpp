// The screen drawn in bands: a frame's screen draws are recorded as commands
// and, when the frame has enough to draw, replayed in horizontal bands of
// rows by a small pool of threads that lives as long as the program. Every
// draw puts exactly the pixels of the whole draw inside whatever clip it is
// given, so each band, drawing every command clipped to its rows in the order
// they came, ends exactly as the screen drawn in one go would; the bands
// share no pixel, and each thread keeps its own scratch rows.
//
// A busy frame need not wait for its end: once it has recorded enough, what
// it has recorded so far goes to the worker threads, which draw it in bands
// while the frame goes on; the next part goes when they are done with that
// one, and the rest when the frame is finished. The calling thread keeps
// recording meanwhile and joins the bands of the last part. Waking a thread
// from its sleep can take longer than drawing a part on a busy machine, so
// from a frame's first part to its end the workers look for the next part,
// and the calling thread for the end of the bands, in a bounded loop of
// yields before they sleep; the calling thread wakes only threads that do
// sleep. Whoever needs the screen's pixels (the present, a screenshot), draws
// into a picture or frees one, replays the rest first and waits for every
// band to finish; so no picture a recorded draw reads changes or goes while
// it is drawn.
//
// The clear of the screen waits for what comes after it. A frame starts with
// its far scenery, 64-pixel chips that often hide every pixel of the view:
// each chip drawn plainly (blend none, no flash, unscaled and unturned) from
// a picture with no pixel that is not solid writes its pixels whatever lay
// beneath. Such chips drawn straight after the clear are marked off in a mask
// of the screen; once they hide every pixel the clear is dropped, and when
// anything else comes first only the smallest rectangle holding every pixel
// they left open is cleared, ahead of them. Either way each pixel ends as it
// would after the whole clear. Whatever was recorded before a clear of the
// whole screen is never seen, so it is dropped too.
#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "platform/graphics_internal.h"
#include "platform/graphics_render.h"

namespace platform::render {
namespace {

// A frame with less to draw than this many target pixels (five screens of
// 640x480: a stage's scenery, terrain, panel and a few dozen objects stay
// below it) is drawn on the calling thread: waking the pool would cost more
// than it saves.
constexpr int64_t kBandWorkThreshold = int64_t{640} * 480 * 5;
// Bands per thread: more bands than threads lets a thread that finishes
// early take another.
constexpr int kBandsPerThread = 2;
// Once a frame is drawn in bands, its recorded draws go to the workers in
// parts of at least this much to draw (a screen of 640x480).
constexpr int64_t kPartWork = int64_t{640} * 480;
constexpr int kMaxThreads = 8;
// Yields a thread makes while it looks for the next part of a frame, or the
// calling thread for the end of the bands, before it sleeps: well beyond a
// frame's recording on any machine, so a frame handed to the bands ends
// before the looking does.
constexpr int kYieldsBeforeSleep = 20000;

// The rows a command may touch, [top, bottom), and the pixels of each row
// it may draw, for balancing the bands.
struct Extent {
  int top = 0, bottom = 0;
  int width = 0;
};

Extent CommandExtent(const DrawCommand& cmd) {
  const Canvas& c = cmd.canvas;
  Extent e{c.y1, c.y2, c.x2 - c.x1};
  auto rows = [&](int64_t top, int64_t bottom) {
    e.top = static_cast<int>(std::clamp<int64_t>(top, c.y1, c.y2));
    e.bottom = static_cast<int>(std::clamp<int64_t>(bottom, e.top, c.y2));
  };
  auto columns = [&](int64_t left, int64_t right) {
    e.width = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(right, c.x2) - std::max<int64_t>(left, c.x1),
                                                   0, c.x2 - c.x1));
  };
  switch (cmd.kind) {
    case DrawCommand::Kind::Mapped:
      rows(cmd.y1, cmd.y2);
      columns(cmd.x1, cmd.x2);
      break;
    case DrawCommand::Kind::Corners: {
      const CornerPoints& p = cmd.corners;
      int64_t top = p.y[0], bottom = top, left = p.x[0], right = left;
      for (int i = 1; i < 4; ++i) {
        top = std::min<int64_t>(top, p.y[i]);
        bottom = std::max<int64_t>(bottom, p.y[i]);
        left = std::min<int64_t>(left, p.x[i]);
        right = std::max<int64_t>(right, p.x[i]);
      }
      rows(top / 2 - 1, bottom / 2 + 1);  // the corners are doubled
      columns(left / 2 - 1, right / 2 + 1);
      break;
    }
    case DrawCommand::Kind::Box:
    case DrawCommand::Kind::Line:
      rows(std::min(cmd.y1, cmd.y2), int64_t{std::max(cmd.y1, cmd.y2)} + 1);
      columns(std::min(cmd.x1, cmd.x2), int64_t{std::max(cmd.x1, cmd.x2)} + 1);
      if (cmd.kind == DrawCommand::Kind::Line || !cmd.filled) e.width = std::min(e.width, 4);
      break;
    case DrawCommand::Kind::Circle:
      rows(int64_t{cmd.y1} - cmd.radius, int64_t{cmd.y1} + cmd.radius + 1);
      columns(int64_t{cmd.x1} - cmd.radius, int64_t{cmd.x1} + cmd.radius + 1);
      break;
    case DrawCommand::Kind::Clear:
      break;
  }
  return e;
}

// The pixels of the screen that opaque draws made since its clear have
// written, a bit each.
class CoverMask {
 public:
  void Start(int w, int h) {
    w_ = w;
    h_ = h;
    words_ = (w + 63) / 64;
    bits_.assign(static_cast<size_t>(words_) * h, 0);
    covered_ = 0;
  }
  bool Full() const { return covered_ == int64_t{w_} * h_; }
  // Marks [x1, x2) x [y1, y2), already inside the screen.
  void Add(int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y) {
      uint64_t* row = bits_.data() + static_cast<size_t>(y) * words_;
      for (int w = x1 / 64; w <= (x2 - 1) / 64; ++w) {
        const int from = std::max(x1 - w * 64, 0), to = std::min(x2 - w * 64, 64);
        const uint64_t span = (to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
        covered_ += CountBits(span & ~row[w]);
        row[w] |= span;
      }
    }
  }
  // The smallest rectangle holding every pixel not marked; false when there
  // is none.
  bool Open(int* x1, int* y1, int* x2, int* y2) const {
    *x1 = w_;
    *y1 = h_;
    *x2 = *y2 = 0;
    for (int y = 0; y < h_; ++y) {
      const uint64_t* row = bits_.data() + static_cast<size_t>(y) * words_;
      for (int w = 0; w < words_; ++w) {
        const int width = std::min(w_ - w * 64, 64);
        const uint64_t all = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
        const uint64_t open = ~row[w] & all;
        if (open == 0) continue;
        *x1 = std::min(*x1, w * 64 + std::countr_zero(open));
        *x2 = std::max(*x2, w * 64 + 64 - std::countl_zero(open));
        *y1 = std::min(*y1, y);
        *y2 = y + 1;
      }
    }
    return *x1 < *x2;
  }

 private:
  int w_ = 0, h_ = 0, words_ = 0;
  int64_t covered_ = 0;
  std::vector<uint64_t> bits_;
};

// A screen draw that writes every pixel of its rectangle whatever lay there
// (see the top of the file); *rect gets the rectangle.
bool HidesWhatLiesBeneath(const DrawCommand& cmd, Extent* rect, int* left) {
  constexpr int64_t kOne = int64_t{1} << 32;
  const Affine& a = cmd.a;
  const Mapped& m = cmd.m;
  if (cmd.kind != DrawCommand::Kind::Mapped || cmd.flash != 0 || cmd.brush.blend != Blend::None ||
      cmd.brush.bilinear || !m.solid || a.dux != kOne || a.dvy != kOne || a.duy != 0 || a.dvx != 0) {
    return false;
  }
  // The picture points of the first and last pixel of the rectangle, across
  // and down, both inside what is sampled: then so is every pixel between.
  const int64_t u = a.u0 + int64_t{cmd.x1 - a.ox} * kOne, v = a.v0 + int64_t{cmd.y1 - a.oy} * kOne;
  if (u < m.uMin || u + int64_t{cmd.x2 - cmd.x1 - 1} * kOne > m.uMax || v < m.vMin ||
      v + int64_t{cmd.y2 - cmd.y1 - 1} * kOne > m.vMax) {
    return false;
  }
  *rect = Extent{cmd.y1, cmd.y2, cmd.x2 - cmd.x1};
  *left = cmd.x1;
  return true;
}

// The recorded frame and the pool that replays it.
struct Bands {
  // Recorded and not yet handed to the bands.
  std::vector<DrawCommand> commands;
  std::vector<Extent> extents;
  int64_t work = 0;
  // The part of the frame the bands draw (or drew last), cut into bands.
  std::vector<DrawCommand> drawn;
  std::vector<Extent> drawnExtents;
  int64_t drawnWork = 0;
  std::vector<int64_t> rowWork;
  std::vector<int> cuts;  // band b covers rows [cuts[b], cuts[b + 1])
  bool inFlight = false;   // the workers draw a part on their own
  bool handedOff = false;  // a part of this frame went to the workers

  // A clear of the screen waiting for the draws after it (see the top of the
  // file): it goes before every recorded command.
  bool clearPending = false;
  DrawCommand pendingClear;
  CoverMask cover;

  int threads = 0;  // 0: not chosen yet
  bool always = false;

  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::atomic<uint64_t> generation{0};  // bumped for every part the workers join
  std::atomic<int> busy{0};  // workers still drawing the current part
  // A part of the frame went to the workers and the frame is not finished:
  // more parts follow soon, so the workers look for them before they sleep.
  std::atomic<bool> frameOpen{false};
  int sleepers = 0;           // workers asleep on `wake` (under the mutex)
  bool callerWaiting = false;  // the calling thread asleep on `finished`
  bool stopping = false;
  std::atomic<int> nextBand{0};

  ~Bands() { StopWorkers(); }

  void StopWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
    stopping = false;
  }

  // New workers wait for the next replay, not one that went before them.
  void StartWorkers() {
    std::lock_guard<std::mutex> lock(mutex);
    for (int i = 1; i < threads; ++i) workers.emplace_back([this, seen = generation.load()] { WorkerLoop(seen); });
  }

  // Replays the bands not yet taken, one after another.
  void TakeBands() {
    const int bandCount = static_cast<int>(cuts.size()) - 1;
    for (int b = nextBand.fetch_add(1); b < bandCount; b = nextBand.fetch_add(1)) {
      const int from = cuts[static_cast<size_t>(b)], to = cuts[static_cast<size_t>(b) + 1];
      for (size_t k = 0; k < drawn.size(); ++k) {
        const Extent& e = drawnExtents[k];
        if (e.bottom > from && e.top < to) RunCommand(drawn[k], from, to);
      }
    }
  }

  void WorkerLoop(uint64_t seen) {
    for (;;) {
      // Within a frame that goes on, the next part comes soon.
      for (int i = 0; i < kYieldsBeforeSleep && frameOpen.load() && generation.load() == seen; ++i) {
        std::this_thread::yield();
      }
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (!stopping && generation.load() == seen) {
          ++sleepers;
          wake.wait(lock, [&] { return stopping || generation.load() != seen; });
          --sleepers;
        }
        if (stopping) return;
        seen = generation.load();
      }
      TakeBands();
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (--busy == 0 && callerWaiting) finished.notify_one();
      }
    }
  }

  // Cuts the rows into bands of about equal work.
  void CutBands(int rowCount) {
    rowWork.assign(static_cast<size_t>(rowCount) + 1, 0);
    for (const Extent& e : drawnExtents) {
      rowWork[static_cast<size_t>(e.top)] += e.width;
      rowWork[static_cast<size_t>(e.bottom)] -= e.width;
    }
    const int bandCount = threads * kBandsPerThread;
    cuts.assign(1, 0);
    int64_t running = 0, done = 0;
    for (int y = 0; y < rowCount && static_cast<int>(cuts.size()) < bandCount; ++y) {
      running += rowWork[static_cast<size_t>(y)];
      done += running;
      if (done * bandCount >= drawnWork * static_cast<int64_t>(cuts.size())) cuts.push_back(y + 1);
    }
    if (cuts.back() != rowCount) cuts.push_back(rowCount);
  }

  // Moves what is recorded to the bands and wakes the workers on it.
  void StartBands() {
    drawn.swap(commands);
    drawnExtents.swap(extents);
    drawnWork = work;
    commands.clear();
    extents.clear();
    work = 0;
    int rowCount = 0;
    for (const DrawCommand& cmd : drawn) rowCount = std::max(rowCount, cmd.canvas.y2);
    CutBands(rowCount);
    nextBand.store(0);
    bool anyAsleep = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      busy = static_cast<int>(workers.size());
      ++generation;
      anyAsleep = sleepers > 0;
    }
    if (anyAsleep) wake.notify_all();
  }

  void WaitForBands() {
    for (int i = 0; i < kYieldsBeforeSleep && busy.load() != 0; ++i) std::this_thread::yield();
    std::unique_lock<std::mutex> lock(mutex);
    callerWaiting = true;
    finished.wait(lock, [&] { return busy == 0; });
    callerWaiting = false;
    inFlight = false;
  }

  // A busy frame's recorded part goes to the workers once they are free.
  void HandOffPart() {
    if (clearPending || workers.empty() || work < kPartWork || (!always && !handedOff && work < kBandWorkThreshold)) {
      return;
    }
    if (inFlight) {
      if (busy.load(std::memory_order_acquire) != 0) return;
      WaitForBands();
    }
    frameOpen = true;
    StartBands();
    inFlight = true;
    handedOff = true;
  }

  void Record(const DrawCommand& cmd, const Extent& e) {
    commands.push_back(cmd);
    extents.push_back(e);
    work += int64_t{e.bottom - e.top} * e.width;
    HandOffPart();
  }

  // A clear of the whole screen: what was recorded before it is never seen.
  void StartClear(const DrawCommand& clear) {
    commands.clear();
    extents.clear();
    work = 0;
    clearPending = true;
    pendingClear = clear;
    cover.Start(clear.canvas.x2, clear.canvas.y2);
  }

  // Something other than a hiding draw comes: the pixels the draws since the
  // clear left open are cleared ahead of them. With one thread the held draws
  // are drawn now.
  void SettleClear() {
    if (!clearPending) return;
    clearPending = false;
    DrawCommand clear = pendingClear;
    if (cover.Open(&clear.canvas.x1, &clear.canvas.y1, &clear.canvas.x2, &clear.canvas.y2)) {
      const Extent e = CommandExtent(clear);
      commands.insert(commands.begin(), clear);
      extents.insert(extents.begin(), e);
      work += int64_t{e.bottom - e.top} * e.width;
    }
    if (threads <= 1) Replay();
  }

  void Replay() {
    SettleClear();
    if (inFlight) WaitForBands();
    if (threads <= 1 || (!always && !handedOff && work < kBandWorkThreshold)) {
      for (const DrawCommand& cmd : commands) RunCommand(cmd, cmd.canvas.y1, cmd.canvas.y2);
      commands.clear();
      extents.clear();
      work = 0;
    } else if (!commands.empty()) {
      StartBands();
      TakeBands();
      WaitForBands();
    }
    handedOff = false;
    frameOpen = false;
  }
};

Bands& TheBands() {
  static Bands bands;
  return bands;
}

// The cores this process may run on: its CPU affinity, as taskset, a
// container's cpuset or a CI runner narrows it, not every core the machine
// has (threads past those would only wait their turn, yielding, and take time
// from whatever else runs there).
int CoresToUse() {
  int cores = 0;
#ifdef __linux__
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMaxThreads);
}

// The thread count first asked for: the environment's, else the cores'.
void ChooseThreads(Bands& b) {
  if (b.threads != 0) return;
  const char* forced = std::getenv("KELVARIN_DRAW_THREADS");
  if (forced != nullptr && std::atoi(forced) > 0) {
    b.threads = std::min(std::atoi(forced), kMaxThreads);
    b.always = true;
  } else {
    b.threads = CoresToUse();
  }
  b.StartWorkers();
}

}  // namespace

void RunCommand(const DrawCommand& cmd, int rowFrom, int rowTo) {
  Canvas c = cmd.canvas;
  c.y1 = std::max(c.y1, rowFrom);
  c.y2 = std::min(c.y2, rowTo);
  if (c.y1 >= c.y2) return;
  RowFn fn = nullptr;
  Paint paint;
  switch (cmd.kind) {
    case DrawCommand::Kind::Mapped: {
      const int y1 = std::max(cmd.y1, c.y1), y2 = std::min(cmd.y2, c.y2);
      if (y1 < y2) RasterAffine(c, cmd.brush, cmd.m, cmd.a, cmd.x1, y1, cmd.x2, y2, cmd.transparent, cmd.flash);
      return;
    }
    case DrawCommand::Kind::Corners: {
      const Sampler s = cmd.brush.bilinear ? Sampler::Bilinear : Sampler::Affine;
      if (!PreparePaint(cmd.brush, cmd.transparent, s, &fn, &paint)) return;
      // Split along the top-left to bottom-right diagonal: (0, 1, 2) and (0, 2, 3).
      Vertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = cmd.corners.At(i, cmd.m.src);
      RasterTriangle(c, cmd.m, v[0], v[1], v[2], fn, paint);
      RasterTriangle(c, cmd.m, v[0], v[2], v[3], fn, paint);
      return;
    }
    case DrawCommand::Kind::Box:
      if (PrepareSolid(cmd.brush, cmd.color, &fn, &paint)) {
        RasterBox(c, cmd.x1, cmd.y1, cmd.x2, cmd.y2, cmd.filled, fn, paint);
      }
      return;
    case DrawCommand::Kind::Circle:
      if (PrepareSolid(cmd.brush, cmd.color, &fn, &paint)) {
        RasterCircle(c, cmd.x1, cmd.y1, cmd.radius, cmd.filled, fn, paint);
      }
      return;
    case DrawCommand::Kind::Line:
      if (PrepareSolid(cmd.brush, cmd.color, &fn, &paint)) RasterLine(c, cmd.x1, cmd.y1, cmd.x2, cmd.y2, fn, paint);
      return;
    case DrawCommand::Kind::Clear:
      for (int y = c.y1; y < c.y2; ++y) {
        Color* row = c.px + static_cast<size_t>(y) * c.stride;
        std::fill(row + c.x1, row + c.x2, kOpaque);
      }
      return;
  }
}

void Submit(const DrawCommand& cmd) {
  Bands& b = TheBands();
  ChooseThreads(b);
  if (cmd.screen && b.clearPending) {
    Extent rect;
    int left = 0;
    if (HidesWhatLiesBeneath(cmd, &rect, &left)) {
      b.Record(cmd, rect);
      b.cover.Add(left, rect.top, left + rect.width, rect.bottom);
      if (b.cover.Full()) {  // every pixel hidden: no clear at all
        b.clearPending = false;
        if (b.threads <= 1) b.Replay();
      }
      return;
    }
    b.SettleClear();
  }
  if (cmd.screen && cmd.kind == DrawCommand::Kind::Clear) {
    b.StartClear(cmd);
    return;
  }
  if (!cmd.screen || b.threads <= 1) {
    RunCommand(cmd, cmd.canvas.y1, cmd.canvas.y2);
    return;
  }
  const Extent e = CommandExtent(cmd);
  if (e.top >= e.bottom) return;
  b.Record(cmd, e);
}

void FlushBands() { TheBands().Replay(); }

}  // namespace platform::render

namespace platform::gfx {

void SetDrawThreads(int threads, bool always) {
  render::Bands& b = render::TheBands();
  b.Replay();
  b.StopWorkers();
  b.threads = threads > 0 ? std::min(threads, render::kMaxThreads) : render::CoresToUse();
  b.always = always;
  b.StartWorkers();
}

int DrawThreads() {
  render::Bands& b = render::TheBands();
  render::ChooseThreads(b);
  return b.threads;
}

}  // namespace platform::gfx
