// A headless browser driven over its remote-debugging pipe (descriptors 3 and 4, messages of
// JSON ended by a NUL byte): commands are sent in order; answers are kept by id until asked
// for, and events until one is waited for. The browser runs in a process group of its own, ended whole:
// the command may be a wrapper that starts the browser, which starts its helpers.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_tree.h"

class cdp_pipe {
public:
  // False when the browser cannot be started.
  bool start(std::vector<std::string> argv) {
    int to[2], from[2];
    if (pipe(to) != 0) return false;
    if (pipe(from) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to[0], 3);
    posix_spawn_file_actions_adddup2(&actions, from[1], 4);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_ = spawn_in_own_group(std::move(argv), &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to[0]);
    ::close(from[1]);
    to_ = to[1];
    from_ = from[0];
    return pid_ != 0;
  }
  ~cdp_pipe() { close(); }

  // Ends the browser and every process it started; false when one of them was left running.
  bool close() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    to_ = from_ = -1;
    bool ended = pid_ <= 0 || end_process_group(pid_);
    pid_ = 0;
    return ended;
  }

  // Sends a command; its id, 0 when the pipe broke.
  int send(const std::string& method, const std::string& params, const std::string& session = "") {
    int id = next_id_++;
    std::string msg = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
    if (!session.empty()) msg += ",\"sessionId\":\"" + session + "\"";
    msg += "}";
    msg.push_back('\0');
    for (size_t sent = 0; sent < msg.size();) {
      ssize_t n = write(to_, msg.data() + sent, msg.size() - sent);
      if (n <= 0) return 0;
      sent += size_t(n);
    }
    return id;
  }
  // The answer to a command (the whole message), waiting at most the milliseconds (-1 without
  // end); "" when it did not come.
  std::string wait(int id, int ms = -1) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      auto found = answers_.find(id);
      if (found != answers_.end()) {
        std::string m = std::move(found->second);
        answers_.erase(found);
        return m;
      }
      int left = ms < 0 ? -1
                        : int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (ms >= 0 && left < 0) return "";
      if (!read_message(left)) return "";
    }
  }
  // Sends and waits for the answer, at most the milliseconds: a browser that hangs or died
  // answers "" rather than stopping the run.
  std::string call(const std::string& method, const std::string& params, const std::string& session = "",
                   int ms = 10000) {
    int id = send(method, params, session);
    return id ? wait(id, ms) : "";
  }

  // Waits at most the milliseconds for an event holding the text (events before it are
  // dropped); false when none came.
  bool wait_event(const std::string& text, int ms) { return !next_event(text, ms).empty(); }
  // The same, answering the whole event; "" when none came.
  std::string next_event(const std::string& text, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].find(text) != std::string::npos) {
          std::string found = std::move(events_[i]);
          events_.erase(events_.begin(), events_.begin() + long(i) + 1);
          return found;
        }
      events_.clear();
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (left < 0 || !read_message(left)) return "";
    }
  }

  // Starts the headless browser with its frames drawn only when HeadlessExperimental.beginFrame
  // asks, and opens a page of the size in a target of its own; the page's session, "" when
  // something failed.
  std::string start_frame_controlled_page(int width, int height) {
    if (!start({"chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                "--remote-debugging-pipe", "--enable-begin-frame-control", "--run-all-compositor-stages-before-draw",
                "about:blank"}))
      return "";
    std::string target = field(call("Target.createTarget", "{\"url\":\"about:blank\",\"width\":" + std::to_string(width) +
                                                               ",\"height\":" + std::to_string(height) +
                                                               ",\"enableBeginFrameControl\":true}"),
                               "targetId");
    if (target.empty()) return "";
    std::string session = field(call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}"), "sessionId");
    if (session.empty()) return "";
    call("Emulation.setDeviceMetricsOverride",
         "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"deviceScaleFactor\":1,\"mobile\":false}",
         session);
    return session;
  }
  // Draws one frame of the page; false when the browser did not answer.
  bool draw_frame(const std::string& session) {
    return call("HeadlessExperimental.beginFrame", "{\"interval\":16.666}", session).find("\"result\"") != std::string::npos;
  }
  // Waits for the answer to a command, first the milliseconds given (input that needs no frame
  // is answered without one), then while frames are drawn, at most the number of frames
  // (input that frames take in); false when it did not come.
  bool answered_within_frames(int id, const std::string& session, int frames, int first_wait_ms = 0) {
    if (!id) return false;
    for (int i = 0; i < frames; ++i) {
      if (!wait(id, i == 0 ? first_wait_ms : 0).empty()) return true;
      if (!draw_frame(session)) return false;
      if (!wait(id, 2).empty()) return true;
    }
    return false;
  }

  pid_t pid() const { return pid_; }

  // The text as it stands inside a JSON (or script) string.
  static std::string json_text(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\n' || c == '\r') {
        out += c == '\n' ? "\\n" : "\\r";
        continue;
      }
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  }

  // The string value of the first "name":"..." in a message.
  static std::string field(const std::string& m, const std::string& name) {
    std::string key = "\"" + name + "\":\"";
    size_t at = m.find(key);
    if (at == std::string::npos) return "";
    size_t end = m.find('"', at + key.size());
    return end == std::string::npos ? "" : m.substr(at + key.size(), end - at - key.size());
  }

private:
  // Reads until one whole message is in and files it under its id; false on a broken pipe or
  // when the milliseconds ran out.
  bool read_message(int ms) {
    for (;;) {
      size_t end = buffer_.find('\0');
      if (end != std::string::npos) {
        std::string m = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        // An event names its method first; its parameters may hold ids of their own.
        if (m.rfind("{\"method\":", 0) == 0) {
          events_.push_back(std::move(m));
          return true;
        }
        size_t at = m.find("\"id\":");
        if (at != std::string::npos) answers_[std::atoi(m.c_str() + at + 5)] = std::move(m);
        return true;
      }
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) return false;
      char chunk[65536];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, size_t(n));
    }
  }

  pid_t pid_ = 0;
  int to_ = -1, from_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::map<int, std::string> answers_;
  std::vector<std::string> events_;
};
