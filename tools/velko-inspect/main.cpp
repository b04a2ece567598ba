// velko-inspect: the inspector end of the debug channel, for tests, the demo and developers.
//
//   velko-inspect [--commands FILE] [--snapshots FOLDER] [--no-auth] [--no-token] [--limit MS]
//                 PROGRAM [ARGUMENT...]
//
// It makes a random 128-bit token, binds the pipe "inspector-js" (in the user's private pipe
// folder), starts the program with the token in its environment as "velko-inspector-token",
// authenticates each connection with ["auth", false, token] as its first message, plays the
// command file (commands.h) and prints every message it receives as one line of JSON on
// standard output, with its own events as {"inspector": ...} lines ("started" with the
// program's pid, "connected", "closed", "exited", "timeout", "limit", "error"). The program's own output
// goes to standard error. The run ends with the commands (or after --limit, 20 s by default):
// the program is asked to end and the inspector exits with 0, or 2 for bad arguments.
#include <sys/random.h>
#include <uv.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "pipe_server.h"
#include "wire.h"

extern char** environ;

namespace inspect {
namespace {

constexpr char pipe_name[] = "\\\\.\\pipe\\inspector-js";
constexpr char token_variable[] = "velko-inspector-token";
constexpr uint64_t tick_ms = 5;
constexpr uint64_t default_limit_ms = 20000;

struct options {
  std::string commands, snapshots;
  bool auth = true, token = true;
  uint64_t limit_ms = default_limit_ms;
  std::vector<std::string> program;
};

bool read_options(int argc, char** argv, options& o) {
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string option = argv[i];
    bool valued = option == "--commands" || option == "--snapshots" || option == "--limit";
    if (valued && i + 1 >= argc) return false;
    if (option == "--commands") o.commands = argv[++i];
    else if (option == "--snapshots") o.snapshots = argv[++i];
    else if (option == "--limit") o.limit_ms = std::strtoull(argv[++i], nullptr, 10);
    else if (option == "--no-auth") o.auth = false;
    else if (option == "--no-token") o.token = false;
    else return false;
  }
  for (; i < argc; ++i) o.program.push_back(argv[i]);
  return !o.program.empty();
}

std::string random_token() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += size_t(n);
  }
  static const char hex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) token += hex[b >> 4], token += hex[b & 15];
  return token;
}

void print_line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void print_event(const std::string& event, const std::string& more = "") {
  print_line("{\"inspector\":\"" + event + "\"" + (more.empty() ? "" : "," + more) + "}");
}

// The name of a message's line, ["NAME",...]; empty for anything else.
std::string name_of(const std::string& line) {
  if (line.rfind("[\"", 0) != 0) return {};
  size_t end = line.find('"', 2);
  return end == std::string::npos ? std::string() : line.substr(2, end - 2);
}

std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// The whole run: its loop, the pipe's server and client, the program, the commands.
class session {
public:
  session(options o, std::vector<command> commands)
      : options_(std::move(o)), commands_(std::move(commands)), wire_(options_.snapshots), token_(random_token()) {
    uv_loop_init(&loop_);
  }

  int run() {
    if (!listen() || !start_program()) return 1;
    uv_timer_init(&loop_, &tick_);
    tick_.data = this;
    uv_timer_start(&tick_, [](uv_timer_t* t) { static_cast<session*>(t->data)->advance(); }, 0, tick_ms);
    started_ = uv_now(&loop_);
    uv_run(&loop_, UV_RUN_DEFAULT);
    uv_loop_close(&loop_);
    return 0;
  }

private:
  bool listen() {
    int failure = server_.listen(pipe_name);
    if (failure) print_event("error", "\"bind\":" + json_text(uv_strerror(failure)));
    return !failure;
  }

  void connected() {
    wire_.reset();
    print_event("connected");
    if (options_.auth) send("auth", false, json_text(token_));
  }

  void arrived(const char* bytes, size_t size) {
    bool whole = wire_.feed(bytes, size, [&](const std::string& line) {
      print_line(line);
      ++received_[name_of(line)];
    });
    if (!whole) {
      print_event("oversized");
      server_.drop_client();
    }
  }

  bool send(const std::string& name, bool needs_response, const std::string& json) {
    std::string frame;
    if (!wire_.frame(name, needs_response, json, frame)) return false;
    server_.write(frame);
    return true;
  }

  bool start_program() {
    std::vector<std::string> environment;
    std::string own = std::string(token_variable) + "=";
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, own.c_str(), own.size()) != 0) environment.push_back(*e);
    if (options_.token) environment.push_back(own + token_);
    std::vector<char*> env, args;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    for (std::string& a : options_.program) args.push_back(a.data());
    args.push_back(nullptr);
    // the program's output goes to standard error, so that standard output holds only messages
    uv_stdio_container_t stdio[3] = {{UV_IGNORE, {}}, {UV_INHERIT_FD, {}}, {UV_INHERIT_FD, {}}};
    stdio[1].data.fd = 2;
    stdio[2].data.fd = 2;
    uv_process_options_t spawn{};
    spawn.file = args[0];
    spawn.args = args.data();
    spawn.env = env.data();
    spawn.stdio_count = 3;
    spawn.stdio = stdio;
    spawn.exit_cb = [](uv_process_t* p, int64_t status, int signal) {
      auto* self = static_cast<session*>(p->data);
      print_event("exited", "\"status\":" + std::to_string(status) + ",\"signal\":" + std::to_string(signal));
      self->program_running_ = false;
      self->ending_ = true;
      uv_close(reinterpret_cast<uv_handle_t*>(p), nullptr);
      self->finish();
    };
    program_.data = this;
    if (int failure = uv_spawn(&loop_, &program_, &spawn)) {
      print_event("error", "\"spawn\":" + json_text(uv_strerror(failure)));
      server_.close();
      uv_run(&loop_, UV_RUN_DEFAULT);
      return false;
    }
    program_running_ = true;
    print_event("started", "\"pid\":" + std::to_string(program_.pid));
    return true;
  }

  // Plays the commands until one has to wait.
  void advance() {
    uint64_t now = uv_now(&loop_);
    if (now - started_ > options_.limit_ms) {
      if (!ending_) print_event("limit");
      return end();
    }
    while (!ending_ && next_ < commands_.size()) {
      command& c = commands_[next_];
      if (!command_begun_) command_begun_ = true, command_started_ = now;
      if (!done(c, now)) return;
      ++next_;
      command_begun_ = false;
    }
    end();
  }

  // Whether the command is done (acting on it when it can act).
  bool done(const command& c, uint64_t now) {
    switch (c.what) {
      case command::kind::expect:
        if (received_[c.name] > expected_[c.name]) return ++expected_[c.name], true;
        if (now - command_started_ < uint64_t(c.ms)) return false;
        print_event("timeout", "\"expected\":" + json_text(c.name) + ",\"line\":" + std::to_string(c.line));
        return true;
      case command::kind::wait:
        return now - command_started_ >= uint64_t(c.ms);
      case command::kind::end:
        ending_ = true;
        return true;
      default:
        if (!server_.connected()) return false;
        return sent(c);
    }
  }

  bool sent(const command& c) {
    bool ok = true;
    switch (c.what) {
      case command::kind::request: ok = send(c.name, true, c.data); break;
      case command::kind::send: ok = send(c.name, false, c.data); break;
      case command::kind::auth: ok = send("auth", false, json_text(token_)); break;
      case command::kind::step: ok = send("atBreakpointResponse", false, "[\"step\"," + c.data + "]"); break;
      case command::kind::variables: ok = send("atBreakpointResponse", false, "[\"variables\"," + c.data + "]"); break;
      case command::kind::breakpoints: ok = send("breakpoints", true, c.data); break;
      case command::kind::raw: server_.write(c.data); break;
      default: break;
    }
    if (!ok) print_event("error", "\"line\":" + std::to_string(c.line) + ",\"data\":\"not JSON\"");
    return true;
  }

  // Asks the program to end once, then again harder after a while; the loop ends with it.
  void end() {
    uint64_t now = uv_now(&loop_);
    if (!end_requested_) {
      ending_ = end_requested_ = true;
      end_asked_ = now;
      if (program_running_) uv_process_kill(&program_, SIGTERM);
      else finish();
      return;
    }
    if (program_running_ && now - end_asked_ > 3000) uv_process_kill(&program_, SIGKILL);
  }

  void finish() {
    if (!ending_ || program_running_ || finished_) return;
    finished_ = true;
    server_.close();
    uv_timer_stop(&tick_);
    uv_close(reinterpret_cast<uv_handle_t*>(&tick_), nullptr);
  }

  options options_;
  std::vector<command> commands_;
  wire wire_;
  std::string token_;
  uv_loop_t loop_{};
  pipe_server server_{&loop_, {[this] { connected(); }, [this](const char* b, size_t n) { arrived(b, n); },
                               [] { print_event("closed"); }}};
  uv_process_t program_{};
  uv_timer_t tick_{};
  // messages received and expected so far, by name
  std::map<std::string, size_t> received_, expected_;
  size_t next_ = 0;
  uint64_t started_ = 0, command_started_ = 0, end_asked_ = 0;
  bool command_begun_ = false, end_requested_ = false, program_running_ = false, ending_ = false, finished_ = false;
};

std::string file_text(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = bool(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace
}  // namespace inspect

int main(int argc, char** argv) {
  inspect::options o;
  if (!inspect::read_options(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: velko-inspect [--commands FILE] [--snapshots FOLDER] [--no-auth] [--no-token] [--limit MS] "
                 "PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  std::vector<inspect::command> commands;
  if (!o.commands.empty()) {
    bool ok = false;
    std::string text = inspect::file_text(o.commands, ok), error;
    if (!ok || !inspect::read_commands(text, commands, error)) {
      std::fprintf(stderr, "velko-inspect: %s: %s\n", o.commands.c_str(), ok ? error.c_str() : "cannot be read");
      return 2;
    }
  }
  return inspect::session(std::move(o), std::move(commands)).run();
}
