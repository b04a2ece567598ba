// A headless browser driven over its remote-debugging pipe (descriptors 3 and 4, messages of
// JSON ended by a NUL byte): commands are sent in order and each call waits for its answer,
// skipping the events that come between.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class cdp_pipe {
public:
  // False when the browser cannot be started.
  bool start(std::vector<std::string> argv) {
    int to[2], from[2];
    if (pipe(to) != 0) return false;
    if (pipe(from) != 0) return false;
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to[0], 3);
    posix_spawn_file_actions_adddup2(&actions, from[1], 4);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to[0]);
    close(from[1]);
    to_ = to[1];
    from_ = from[0];
    if (spawned != 0) pid_ = 0;
    return spawned == 0;
  }
  ~cdp_pipe() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The answer to the command (the whole message), or "" when the pipe broke.
  std::string call(const std::string& method, const std::string& params, const std::string& session = "") {
    int id = next_id_++;
    std::string msg = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\",\"params\":" + params;
    if (!session.empty()) msg += ",\"sessionId\":\"" + session + "\"";
    msg += "}";
    msg.push_back('\0');
    for (size_t sent = 0; sent < msg.size();) {
      ssize_t n = write(to_, msg.data() + sent, msg.size() - sent);
      if (n <= 0) return "";
      sent += size_t(n);
    }
    const std::string tag = "\"id\":" + std::to_string(id);
    for (;;) {
      std::string m = next_message();
      if (m.empty()) return "";
      size_t at = m.find(tag);
      if (at != std::string::npos && !isdigit(static_cast<unsigned char>(m[at + tag.size()]))) return m;
    }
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
  std::string next_message() {
    for (;;) {
      size_t end = buffer_.find('\0');
      if (end != std::string::npos) {
        std::string m = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return m;
      }
      char chunk[65536];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, size_t(n));
    }
  }

  pid_t pid_ = 0;
  int to_ = -1, from_ = -1;
  int next_id_ = 1;
  std::string buffer_;
};
