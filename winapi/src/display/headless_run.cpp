// The watcher of a headless run, a thread started when the first top-level window appears. The
// application has settled once for 300 ms nothing was presented and no input was played, and
// the threads of its windows then answer a sent message with no timer due. A timer that fires
// without painting does not count: the engine polls for the pointer leaving every 40 ms while
// it is inside a window.
// The watcher waits for that at most 10 s after the first window appeared; a window shown after
// the others were closed (a question on closing) gets a round of its own. An application whose
// windows all stay hidden has nothing to show: once settled with no timer left that could show
// one, its windows are closed, so that the run ends.
#include "display/headless_run.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "comdlg/dialog_requests.h"
#include "display/input_playback.h"
#include "display/png_file.h"
#include "display/screen_composition.h"
#include "display/window_thread_state.h"
#include "kernel/monotonic_clock.h"
#include "kernel/paced_work.h"
#include "winuser.h"

namespace winapi::display {
namespace {

using steady = std::chrono::steady_clock;
constexpr auto settle_time = std::chrono::milliseconds(300);
constexpr auto settle_limit = std::chrono::seconds(10);
constexpr auto recheck_time = std::chrono::milliseconds(10);
constexpr auto late_timer_limit = std::chrono::seconds(1);
constexpr auto paced_work_limit = std::chrono::seconds(5);
constexpr auto stopped_clock_timer_limit = std::chrono::seconds(5);
constexpr int input_limit_ms = 5000;
constexpr std::streamsize script_size_limit = 1 << 20;

std::atomic<bool> runs_enabled{true};
std::atomic<steady::rep> last_activity{0};

void note_activity_now() { last_activity.store(steady::now().time_since_epoch().count()); }
steady::time_point last_activity_time() { return steady::time_point(steady::duration(last_activity.load())); }

std::string image_path(const std::string& name) {
  const char* folder = std::getenv("VELKO_SNAPSHOTS");
  return std::string(folder && *folder ? folder : ".") + "/velko-" + name + ".png";
}

// Paints what is still to be painted first, as the window's thread would before a user looks;
// the popups the window shows are in its image.
void write_image(HWND window, const std::string& name) {
  UpdateWindow(window);
  for (HWND popup : shown_popups(window)) UpdateWindow(popup);
  std::string path = image_path(name);
  if (!write_png_file(compose_with_popups(window), path))
    std::fprintf(stderr, "velko: could not write %s: %s\n", path.c_str(), errno ? std::strerror(errno) : "no picture");
}

// The steps of VELKO_INPUT; none, with the reason on stderr, when it cannot be read.
std::vector<input_step> script_steps() {
  const char* file = std::getenv("VELKO_INPUT");
  if (!file || !*file) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text(size_t(script_size_limit) + 1, '\0');
  if (in) in.read(text.data(), script_size_limit + 1);
  std::string error;
  if (!in && !in.eof()) error = "cannot be read";
  else if (in.gcount() > script_size_limit) error = "is larger than 1 MiB";
  text.resize(size_t(in.gcount()));
  input_script script = error.empty() ? read_input_script(text) : input_script{{}, error};
  if (!script.error.empty()) std::fprintf(stderr, "velko: VELKO_INPUT %s: %s; no input played\n", file, script.error.c_str());
  return std::move(script.steps);
}

class watcher {
 public:
  ~watcher() {
    {
      std::lock_guard<std::mutex> guard(lock);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }

  void window_changed(HWND window) {
    std::lock_guard<std::mutex> guard(lock);
    if (std::find(known.begin(), known.end(), window) == known.end()) known.push_back(window);
    ++changes;
    if (!thread.joinable()) thread = std::thread([this] { run(); });
    wake.notify_all();
  }

 private:
  void run() {
    auto deadline = steady::now() + settle_limit;
    std::vector<input_step> steps = script_steps();
    if (!steps.empty() && !(settle(deadline) && play(steps))) return;
    while (settle(deadline)) {
      std::vector<HWND> windows = open_windows();
      if (windows.empty()) {
        std::vector<HWND> hidden = windows_left(false);
        if (hidden.empty()) {
          if (!wait_for_window()) return;
          deadline = steady::now() + settle_limit;
        } else if (steady::now() < deadline && std::any_of(hidden.begin(), hidden.end(), timer_armed)) {
          if (!sleep_until(std::min(steady::now() + settle_time, deadline))) return;
        } else {
          std::fputs("velko: no window was left to show; closing the application's windows\n", stderr);
          close_windows(hidden);
          deadline = steady::now() + settle_limit;
        }
        continue;
      }
      // Every image before any close, so that no window's closing shows in another's image.
      for (HWND w : windows) write_image(w, "window-" + std::to_string(++images_written));
      close_windows(windows);
      deadline = steady::now() + settle_limit;
    }
  }

  void close_windows(const std::vector<HWND>& windows) {
    for (HWND w : windows) PostMessageW(w, WM_CLOSE, 0, 0);
    std::lock_guard<std::mutex> guard(lock);
    closed.insert(closed.end(), windows.begin(), windows.end());
  }

  // The windows not yet closed that still exist, the visible or the hidden ones, in the order
  // they appeared.
  std::vector<HWND> windows_left(bool visible) {
    std::vector<HWND> candidates;
    {
      std::lock_guard<std::mutex> guard(lock);
      for (HWND w : known)
        if (std::find(closed.begin(), closed.end(), w) == closed.end()) candidates.push_back(w);
    }
    std::erase_if(candidates, [&](HWND w) { return !IsWindow(w) || bool(IsWindowVisible(w)) != visible; });
    return candidates;
  }

  std::vector<HWND> open_windows() { return windows_left(true); }

  bool threads_settled() {
    std::vector<HWND> windows = open_windows(), hidden = windows_left(false);
    windows.insert(windows.end(), hidden.begin(), hidden.end());
    for (HWND w : windows)
      if (input_handled(w, input_limit_ms) && timer_due(w)) return false;
    return true;
  }

  // False when the process is ending.
  bool settle(steady::time_point deadline) {
    for (;;) {
      auto now = steady::now();
      if (now >= deadline) return !stopped();
      auto quiet_from = last_activity_time();
      if (now - quiet_from < settle_time) {
        if (!sleep_until(std::min(quiet_from + settle_time, deadline))) return false;
        continue;
      }
      if (threads_settled() && last_activity_time() == quiet_from) return !stopped();
      if (!sleep_until(steady::now() + recheck_time)) return false;
    }
  }

  bool play(const std::vector<input_step>& steps) {
    for (const input_step& step : steps) {
      if (step.what == input_step::kind::freeze) {
        set_manual_clock(true);
        continue;
      }
      if (step.what == input_step::kind::choose) {
        std::vector<std::u16string> answer;
        for (const std::string& path : step.paths) answer.push_back(to_utf16(path));
        comdlg::script_answer(std::move(answer));
        continue;
      }
      if (step.what == input_step::kind::wait) {
        if (!sleep_until(steady::now() + std::chrono::milliseconds(step.amount))) return false;
        if (!manual_clock_on()) continue;
        // Each move of the stopped clock is worked off before the next step, so that a loaded
        // machine runs as many animation steps as an idle one.
        advance_manual_clock(int64_t(step.amount) * 1000000);
        std::vector<HWND> windows = open_windows();
        if (!windows.empty() && !let_late_timers_run(acting_window(windows))) return false;
        continue;
      }
      std::vector<HWND> windows = open_windows();
      if (windows.empty() || stopped()) return !stopped();
      if (step.what == input_step::kind::window) {
        if (!activate_numbered(step.amount)) {
          std::fprintf(stderr, "velko: VELKO_INPUT: window %d is not open to take input; the rest is not played\n", step.amount);
          return true;
        }
        continue;
      }
      HWND target = acting_window(windows);
      if (!target_closing_done(windows, target, step)) return !stopped();
      if (step.what == input_step::kind::snap) {
        if (!let_late_timers_run(target)) return false;
        // A dialog closing on its late timers leaves the window under it to be taken.
        windows = open_windows();
        if (windows.empty() || stopped()) return !stopped();
        write_image(acting_window(windows), step.name);
        continue;
      }
      play_input_step(target, step);
      note_activity_now();
      input_handled(target, input_limit_ms);
      if (step.modifiers) {
        release_modifiers(step);
        note_activity_now();
        input_handled(target, input_limit_ms);
      }
      // A key's characters are posted by its translation, and the step is over once they ran.
      if (IsWindow(target)) posted_handled(target, input_limit_ms);
    }
    return true;
  }

  // A pointer step outside the client area of a dialog that is the active window meant the
  // window under it: the dialog is still closing (on its own timers, late on a loaded machine).
  // Waits (at most the input limit) for another window to become the one that acts; false when
  // the process ends or no window is left.
  bool target_closing_done(std::vector<HWND>& windows, HWND& target, const input_step& step) {
    auto is_pointer = [](input_step::kind k) {
      using kind = input_step::kind;
      return k == kind::move || k == kind::click || k == kind::rclick || k == kind::dblclick || k == kind::wheel;
    };
    auto outside = [&](HWND w) {
      RECT client{};
      GetClientRect(w, &client);
      return step.at.x < client.left || step.at.y < client.top || step.at.x >= client.right || step.at.y >= client.bottom;
    };
    if (!is_pointer(step.what)) return true;
    auto limit = steady::now() + std::chrono::milliseconds(input_limit_ms);
    while (target != windows.front() && outside(target) && steady::now() < limit) {
      if (!sleep_until(steady::now() + recheck_time)) return false;
      windows = open_windows();
      if (windows.empty()) return false;
      target = acting_window(windows);
    }
    return true;
  }

  // The active window when it is one of the open ones (a modal dialog while it runs), else the
  // first of them.
  static HWND acting_window(const std::vector<HWND>& windows) {
    HWND front = GetForegroundWindow();
    return std::find(windows.begin(), windows.end(), front) != windows.end() ? front : windows.front();
  }

  // Makes the window that appeared as the number-th the active one, once its thread has taken
  // the activation; false when it is gone, hidden, closed by the run or cannot be activated
  // (disabled under a modal dialog).
  bool activate_numbered(int number) {
    HWND chosen = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock);
      if (size_t(number) <= known.size()) chosen = known[size_t(number) - 1];
    }
    std::vector<HWND> windows = open_windows();
    if (!chosen || std::find(windows.begin(), windows.end(), chosen) == windows.end() || !SetForegroundWindow(chosen))
      return false;
    note_activity_now();
    input_handled(chosen, input_limit_ms);
    return GetForegroundWindow() == chosen;
  }

  // A step's image shows what the window's timers had made of the time waited: on a loaded
  // machine an animation frame can still be due when the step comes, and it is taken first (at
  // most a second late, so that a page animating without end still gets its picture; on the
  // stopped clock only a timer that is due at once again could, so it waits longer there). A
  // media stream still behind the clock presents its pictures first, for at most a few seconds.
  // False when the process is ending.
  bool let_late_timers_run(HWND window) {
    auto paced_limit = steady::now() + paced_work_limit;
    while (!paced_work_caught_up() && steady::now() < paced_limit)
      if (!sleep_until(steady::now() + recheck_time)) return false;
    auto limit = steady::now() + (manual_clock_on() ? stopped_clock_timer_limit : late_timer_limit);
    input_handled(window, input_limit_ms);
    while (timer_due(window) && steady::now() < limit)
      if (!sleep_until(steady::now() + recheck_time)) return false;
    input_handled(window, input_limit_ms);
    return true;
  }

  bool wait_for_window() {
    std::unique_lock<std::mutex> guard(lock);
    unsigned seen = changes;
    wake.wait(guard, [&] { return stopping || changes != seen; });
    return !stopping;
  }

  // False when the process is ending.
  bool sleep_until(steady::time_point when) {
    std::unique_lock<std::mutex> guard(lock);
    return !wake.wait_until(guard, when, [&] { return stopping; });
  }

  bool stopped() {
    std::lock_guard<std::mutex> guard(lock);
    return stopping;
  }

  std::mutex lock;
  std::condition_variable wake;
  bool stopping = false;
  unsigned changes = 0;
  std::vector<HWND> known, closed;
  int images_written = 0;
  std::thread thread;
};

watcher& the_watcher() {
  static watcher instance;
  return instance;
}

}  // namespace

void disable_headless_runs() { runs_enabled = false; }

void headless_window_changed(HWND window) {
  if (!runs_enabled) return;
  note_activity_now();
  the_watcher().window_changed(window);
}

void headless_window_presented() { note_activity_now(); }

}  // namespace winapi::display
