// The unpatched qjs that scripts/bench.sh builds, as one process for a whole benchmark run:
// it runs a module script that reads a count per line on its standard input and answers one
// line for each (see line_peer.h).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "line_peer.h"

class qjs_peer : public line_peer {
public:
  // name tells the script's temporary file apart from other benchmarks'. The script runs as a
  // module of the unpatched qjs, or under the interpreter given (node, say) when there is one,
  // then with the argument given after it.
  qjs_peer(const char* name, const char* script, const char* interpreter = nullptr, const char* argument = nullptr) {
    script_ = "/tmp/velko-bench-" + std::to_string(getpid()) + "-" + name + ".js";
    std::ofstream(script_, std::ios::binary) << script;
    const char* module[] = {VELKO_QJS_PEER, "-m", script_.c_str(), nullptr};
    const char* other[] = {interpreter, script_.c_str(), argument, nullptr};
    spawn(interpreter ? other : module);
  }
  // A peer program of its own (built beside qjs from the same library) that reads and answers
  // the same way.
  explicit qjs_peer(const char* program) {
    const char* argv[] = {program, nullptr};
    spawn(argv);
  }
  // Any other program, with its arguments (the list ends with null), that reads and answers the
  // same way.
  explicit qjs_peer(const char* const* argv) : line_peer(argv) {}
  ~qjs_peer() {
    if (!script_.empty()) std::remove(script_.c_str());
  }

private:
  std::string script_;
};
