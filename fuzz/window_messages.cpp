// Fuzzes the window manager on the null display: random sequences of window operations and of
// messages with random parameters (messages that carry a pointer get a valid structure), with
// timers firing on the manual clock and messages posted from a second thread. Any message is
// answered or left to DefWindowProcW; nothing may crash or hang.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "fuzz_bytes.h"
#include "window_message_picks.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

using input = fuzz_bytes;

// Message numbers given out at run time. They are zero until setup has registered them, and the
// second thread reads them too, so setup must come first.
UINT whois, idle, tray;

// The default branch takes the two remaining values of four, so known messages are picked most;
// the first case reaches any 16-bit number, the second the registered ones.
UINT pick_message(input& in) {
  switch (in.small(4)) {
    case 0: return in.word() & 0xFFFF;
    case 1: return (in.small(3) == 0 ? whois : in.small(2) ? idle : tray);
    default: return known_messages[in.small(int(sizeof known_messages / sizeof *known_messages))];
  }
}

LRESULT CALLBACK fuzz_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // BeginPaint marks the update region as painted. Without it the window would stay invalid and
  // WM_PAINT would keep coming back, using up the pump's limit.
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd, &ps)) FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The second thread: posts a burst of messages to the round's windows when asked.
class poster {
 public:
  // The thread starts while the object is being built, so thread_ must stay the last member: the
  // lock, conditions and counters have to exist before run touches them.
  poster() : thread_([this] { run(); }) { thread_.detach(); }

  // Copies the list under the lock, so the caller may go on adding windows while the thread posts.
  // Raising round_ is the actual request; the notification only wakes the thread. Each round
  // should be waited for before the next starts.
  void start_round(const std::vector<HWND>& targets, uint32_t seed) {
    std::lock_guard<std::mutex> guard(lock_);
    targets_ = targets;
    seed_ = seed;
    ++round_;
    wake_.notify_all();
  }

  // Returns at once if the thread has already caught up, or if no round was ever started.
  void wait_round() {
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [this] { return finished_ == round_; });
  }

 private:
  void run() {
    uint64_t seen = 0;
    for (;;) {
      std::vector<HWND> targets;
      uint32_t seed;
      {
        std::unique_lock<std::mutex> guard(lock_);
        // Comparing counters makes a round count even if it was announced before the thread began
        // to wait, and makes a spurious wakeup harmless.
        wake_.wait(guard, [&] { return round_ != seen; });
        seen = round_;
        targets = targets_;
        seed = seed_;
      }
      // Works on its own copies with the lock released. An empty list posts nothing but still
      // finishes the round, so wait_round cannot hang on it.
      for (int i = 0; i < 16 && !targets.empty(); ++i) {
        // A linear congruential step that wraps at 32 bits, so the seed alone fixes all 16
        // messages. Multiplier and increment are odd, so the lowest bit flips each time: with two
        // windows the targets alternate. The message is drawn from higher bits, which repeat less
        // quickly.
        seed = seed * 1103515245 + 12345;
        HWND to = targets[seed % targets.size()];
        UINT message = known_messages[(seed >> 8) % (sizeof known_messages / sizeof *known_messages)];
        WPARAM w = seed >> 4;
        LPARAM l = LPARAM(seed);
        point_at_structures(message, w, l, structures_, nullptr, whois);
        PostMessageW(to, message, w, l);
      }
      std::lock_guard<std::mutex> guard(lock_);
      finished_ = seen;
      done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<HWND> targets_;
  uint32_t seed_ = 0;
  uint64_t round_ = 0, finished_ = 0;
  pointed structures_;
  std::thread thread_;
};

void pump(int limit) {
  MSG msg;
  // A posted WM_QUIT does not end this loop, as PeekMessageW reports it like any other message.
  for (int i = 0; i < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A destroyed window is not taken off the list, so stale handles are picked as well as live and
// made-up ones.
HWND pick(input& in, const std::vector<HWND>& windows) {
  if (windows.empty() || in.small(16) == 0) return reinterpret_cast<HWND>(uintptr_t(in.word()));
  return windows[in.byte() % windows.size()];
}

RECT pick_rect(input& in) {
  // Dividing the 16-bit value by 16 gives -2048 to 2047. The four values are not ordered, so a
  // rectangle may be inverted, and callers that use right and bottom as width and height may pass
  // negative sizes.
  auto coordinate = [&] { return LONG(int16_t(in.word())) / 16; };
  return {coordinate(), coordinate(), coordinate(), coordinate()};
}

void one_operation(input& in, std::vector<HWND>& windows, pointed& p, HDC dc) {
  HWND hwnd = pick(in, windows);
  switch (in.small(16)) {
    case 0: case 1: case 2: {
      UINT message = pick_message(in);
      WPARAM w = in.word();
      LPARAM l = LPARAM(int32_t(in.word()));
      // Posted messages share this one set of structures, so by the time one is dispatched its
      // pointer is still valid but a later step may have changed the contents.
      point_at_structures(message, w, l, p, dc, whois);
      if (in.small(2)) SendMessageW(hwnd, message, w, l);
      else PostMessageW(hwnd, message, w, l);
      break;
    }
    case 3: {
      // Limits the windows created per input; destroyed ones still count.
      if (windows.size() >= 24) break;
      // The random style loses WS_CHILD, which is put back only when a parent is passed, since a
      // child cannot be created without one.
      DWORD style = in.word() & ~DWORD(WS_CHILD);
      bool child = !windows.empty() && in.small(2);
      RECT r = pick_rect(in);
      HWND made = CreateWindowExW(in.word(), u"fuzz-window", u"w", style | (child ? WS_CHILD : 0), r.left, r.top,
                                  r.right, r.bottom, child ? hwnd : nullptr, nullptr, nullptr, nullptr);
      if (made) windows.push_back(made);
      break;
    }
    case 4: DestroyWindow(hwnd); break;
    case 5: {
      RECT r = pick_rect(in);
      // The small number minus 2 gives -2 to 1, which are HWND_NOTOPMOST, HWND_TOPMOST, HWND_TOP
      // and HWND_BOTTOM.
      HWND after = in.small(2) ? pick(in, windows) : reinterpret_cast<HWND>(intptr_t(in.small(4)) - 2);
      SetWindowPos(hwnd, after, r.left, r.top, r.right, r.bottom, in.word() & 0x7FFF);
      break;
    }
    case 6: ShowWindow(hwnd, in.small(13)); break;
    case 7: {
      RECT r = pick_rect(in);
      if (in.small(2)) InvalidateRect(hwnd, in.small(2) ? &r : nullptr, in.small(2));
      else ValidateRect(hwnd, &r);
      break;
    }
    case 8:
      // So few timer ids make it likely that a timer is set again while running, or that KillTimer
      // meets one that exists.
      if (in.small(2)) SetTimer(hwnd, in.small(4), in.word() % 200, nullptr);
      else KillTimer(hwnd, in.small(4));
      break;
    case 9: winapi_testing::advance_clock(in.word() % 100); break;
    case 10: pump(64); break;
    case 11: {
      // The window procedure's index is left out, as a random value there would be called as code.
      // The plain numbers are offsets into the 8 extra bytes setup reserves: 0 is inside, 8 and
      // 100 are beyond them.
      static const int indexes[] = {GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA, GWLP_ID, 0, 4, 8, 100};
      SetWindowLongPtrW(hwnd, indexes[in.small(8)], LONG_PTR(int32_t(in.word())));
      break;
    }
    case 12: {
      POINT pts[2] = {{LONG(int16_t(in.word())), LONG(int16_t(in.word()))}, {0, 0}};
      MapWindowPoints(hwnd, pick(in, windows), pts, 1 + in.small(2));
      WindowFromPoint(pts[0]);
      MonitorFromWindow(hwnd, in.small(3));
      break;
    }
    case 13: {
      if (HDC window_dc = GetDC(hwnd)) {
        RECT r = pick_rect(in);
        SetViewportOrgEx(window_dc, int16_t(in.word()) / 64, int16_t(in.word()) / 64, nullptr);
        SetLayout(window_dc, in.small(2));
        // A small number in place of a brush means a system colour index plus one, and 0 is no
        // brush.
        FillRect(window_dc, &r, reinterpret_cast<HBRUSH>(uintptr_t(in.small(32))));
        ReleaseDC(hwnd, window_dc);
      }
      break;
    }
    case 14: UpdateWindow(hwnd); break;
    case 15:
      if (in.small(2)) EnableWindow(hwnd, in.small(2));
      else if (in.small(2)) SetCapture(hwnd);
      else ReleaseCapture();
      break;
  }
}

void setup() {
  winapi_testing::use_manual_clock(true);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = fuzz_proc;
  cls.cbWndExtra = 8;
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  cls.lpszClassName = u"fuzz-window";
  RegisterClassExW(&cls);
  whois = RegisterWindowMessageW(u"TrovexWhois");
  idle = RegisterWindowMessageW(u"TrovexIdle");
  tray = RegisterWindowMessageW(u"TrovexTrayCallback");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Has to run before the poster is made, because its thread reads the registered message numbers.
  static const bool ready = (setup(), true);
  // Never destroyed: its thread waits on it until the process ends.
  static poster& second_thread = *new poster;
  static pointed structures;
  (void)ready;
  input in{data, std::min<size_t>(size, 4096)};
  std::vector<HWND> windows;
  // Lives until the function returns, after the queue has been emptied, because posted messages
  // may carry its device context in wparam.
  fuzz_dc target;
  HDC dc = target.dc;
  bool posted = false;
  while (in.more()) {
    one_operation(in, windows, structures, dc);
    // One burst per input, as soon as two windows exist, so its messages arrive while later
    // operations are still running.
    if (!posted && windows.size() >= 2) {
      second_thread.start_round(windows, in.word());
      posted = true;
    }
  }
  // Without this wait the burst could still be posting during the teardown, and its messages would
  // leak into the next input.
  if (posted) second_thread.wait_round();
  winapi_testing::advance_clock(50);
  pump(256);
  for (HWND h : windows) DestroyWindow(h);
  pump(256);
  MSG msg;
  // Discards without dispatching whatever the limited pump left, so no handler runs that could
  // post more and the next input starts with an empty queue.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  KillTimer(nullptr, 0);
  return 0;
}
