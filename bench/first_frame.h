// Whole processes timed from their spawn to their first picture of a page: the runner `velko` to
// its first presented frame (the substitute layer writes a byte to VELKO_PRESENTED_FD then, or
// once the pixels of VELKO_PRESENTED_PIXEL show), headless Chromium to the first contentful
// paint of the file (its lifecycle event, over the remote-debugging pipe, after a blank page is
// sent to the file), of its frames too when asked. Memory, when sampled, is the peak of the PSS
// summed over the process and all it starts, every millisecond up to the end point and at it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "cdp_pipe.h"
#include "process_tree.h"

struct spawn_result {
  double seconds = 0;  // spawn to the end point
  long peak_kb = 0;    // the largest summed PSS of the tree, when sampled
  bool ok = false;     // reached the end point
};

// Output goes nowhere; the descriptor given, when there is one, becomes 3.
struct quiet_actions {
  posix_spawn_file_actions_t actions;
  explicit quiet_actions(int third = -1) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (third >= 0) posix_spawn_file_actions_adddup2(&actions, third, 3);
  }
  ~quiet_actions() { posix_spawn_file_actions_destroy(&actions); }
};

// The runner to its first presented frame (the settings given, "NAME=value", may name pixels to
// wait for): a byte on the pipe named by VELKO_PRESENTED_FD.
inline spawn_result velko_to_first_frame(const std::string& runner, const std::string& page, std::vector<std::string> environment,
                                         bool sample) {
  int presented[2];
  if (pipe(presented) != 0) return {};
  environment.push_back("VELKO_PRESENTED_FD=3");
  quiet_actions quiet(presented[1]);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group({runner, page}, &quiet.actions, environment);
  close(presented[1]);
  spawn_result r;
  char byte = 0;
  for (pollfd p{presented[0], POLLIN, 0}; pid;) {
    if (poll(&p, 1, sample ? 1 : 30000) != 0) {
      r.ok = read(presented[0], &byte, 1) == 1 && byte == 'p';
      break;
    }
    if (!sample) break;
    r.peak_kb = std::max(r.peak_kb, tree_pss_kb(pid));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Sampled at the frame itself too, the process stopped there (Chromium's side is sampled once
  // its paint is told): the samples before it miss what the last millisecond brought, the
  // frame's own pixels among it.
  if (sample && r.ok) {
    kill(-pid, SIGSTOP);
    r.peak_kb = std::max(r.peak_kb, tree_pss_kb(pid));
  }
  close(presented[0]);
  if (pid) end_process_group(pid, 0);
  return r;
}

// Chromium to the first contentful paint of the file, in a tab of the size that goes there from
// a blank page once its lifecycle events are on; with frames, to the first contentful paint of
// that many frames within it (the page's own not counted).
inline spawn_result chromium_to_first_paint(const std::string& page, bool sample, int width = 800, int height = 600,
                                            size_t frames = 0) {
  auto started = std::chrono::steady_clock::now();
  cdp_pipe browser;
  spawn_result r;
  const std::string w = std::to_string(width), h = std::to_string(height);
  if (!browser.start({"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                      "--remote-debugging-pipe", "--window-size=" + w + "," + h, "about:blank"}))
    return r;
  std::string target = cdp_pipe::field(
      browser.call("Target.createTarget", "{\"url\":\"about:blank\",\"width\":" + w + ",\"height\":" + h + "}"), "targetId");
  std::string session =
      cdp_pipe::field(browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}"), "sessionId");
  if (target.empty() || session.empty()) return r;
  browser.call("Page.enable", "{}", session);
  browser.call("Page.setLifecycleEventsEnabled", "{\"enabled\":true}", session);
  browser.send("Page.navigate", "{\"url\":\"file://" + page + "\"}", session);
  auto limit = started + std::chrono::seconds(30);
  // The page's main frame has the target's id.
  std::set<std::string> painted;
  while (!r.ok && std::chrono::steady_clock::now() < limit) {
    std::string paint = browser.next_event("\"name\":\"firstContentfulPaint\"", sample ? 1 : 30000);
    std::string frame = cdp_pipe::field(paint, "frameId");
    if (!paint.empty() && frame != target) painted.insert(frame);
    r.ok = frames == 0 ? !paint.empty() : painted.size() >= frames;
    if (sample) r.peak_kb = std::max(r.peak_kb, tree_pss_kb(browser.pid()));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  browser.close();
  return r;
}
