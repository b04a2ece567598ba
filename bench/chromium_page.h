// A page of headless Chromium (chromium-headless-shell) to measure against: opened with its
// frames drawn only when asked, loaded from a file to the first frame after its load event,
// scripts evaluated for their values, and keys and mouse events sent over the remote-debugging
// pipe, each timed until the browser took it in and drew the frame that shows it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>

#include "cdp_pipe.h"
#include "frame_clock.h"
#include "page_file.h"

struct chromium_page {
  // Frames drawn for one input event before the browser counts as stuck (seconds on a loaded
  // machine).
  static constexpr int max_frames = 1000;
  // A key is handled without a frame: its answer is waited for this long before frames are drawn.
  static constexpr int key_wait_ms = 50;

  cdp_pipe browser;
  std::string session;

  bool open(int width, int height) {
    session = browser.start_frame_controlled_page(width, height);
    return !session.empty() && browser.call("Page.enable", "{}", session).find("\"result\"") != std::string::npos;
  }
  // Navigates to the file and draws frames until its load event, then the frame that shows
  // it; false when the load did not come within a minute.
  bool load(const page_file& page) {
    browser.send("Page.navigate", "{\"url\":\"" + file_url(page) + "\"}", session);
    for (auto until = clock_type::now() + std::chrono::seconds(60); clock_type::now() < until;) {
      if (browser.wait_event("\"method\":\"Page.loadEventFired\"", 5)) return browser.draw_frame(session);
      if (!browser.draw_frame(session)) return false;
    }
    return false;
  }
  // Frames drawn for a while, as ours runs its messages before the first input.
  void settle() {
    for (auto until = clock_type::now() + std::chrono::milliseconds(300); clock_type::now() < until;) {
      browser.draw_frame(session);
      usleep(5000);
    }
  }
  // The script's value as its JSON text: a string with its quotes, else up to the next member;
  // "" when there was none.
  std::string evaluate(const std::string& script) {
    std::string answer = browser.call(
        "Runtime.evaluate", "{\"expression\":\"" + cdp_pipe::json_text(script) + "\",\"returnByValue\":true}", session);
    size_t at = answer.find("\"value\":");
    if (at == std::string::npos) return "";
    at += 8;
    size_t end = answer[at] == '"' ? answer.find('"', at + 1) + 1 : answer.find_first_of(",}", at);
    return answer.substr(at, end - at);
  }
  // A key down with its text and up, both answered, then the frame drawn; the milliseconds it
  // took, or a negative figure when the browser did not answer.
  double key(const std::string& name, const std::string& code, int virtual_key, const std::string& text) {
    auto started = clock_type::now();
    std::string fields = "\"key\":\"" + cdp_pipe::json_text(name) + "\",\"code\":\"" + code +
                         "\",\"windowsVirtualKeyCode\":" + std::to_string(virtual_key);
    std::string down = "{\"type\":\"" + std::string(text.empty() ? "rawKeyDown" : "keyDown") + "\"," + fields +
                       (text.empty() ? "" : ",\"text\":\"" + cdp_pipe::json_text(text) + "\"") + "}";
    int pressed = browser.send("Input.dispatchKeyEvent", down, session);
    int released = browser.send("Input.dispatchKeyEvent", "{\"type\":\"keyUp\"," + fields + "}", session);
    if (!browser.answered_within_frames(pressed, session, max_frames, key_wait_ms) ||
        !browser.answered_within_frames(released, session, max_frames, key_wait_ms) || !browser.draw_frame(session))
      return -1;
    return ms_since(started);
  }
  // A mouse event of the type ("mousePressed", "mouseMoved", "mouseReleased") at the page's
  // point with the left button held (or released), answered once a frame has taken it in, as
  // the browser takes mouse moves in with its frames; the milliseconds it took, or a negative
  // figure when the browser did not answer.
  double mouse(const std::string& type, double x, double y, bool held) {
    auto started = clock_type::now();
    std::string event = "{\"type\":\"" + type + "\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                        ",\"button\":\"left\",\"buttons\":" + (held ? "1" : "0") +
                        (type == "mouseMoved" ? "" : ",\"clickCount\":1") + "}";
    int sent = browser.send("Input.dispatchMouseEvent", event, session);
    if (!browser.answered_within_frames(sent, session, max_frames)) return -1;
    return ms_since(started);
  }
};
