// The argument vector, the environment and the working folder of a child, as libuv takes them
// (null-terminated lists and texts). Each text reaches the child as it was given or not at all: a
// text with a zero inside would be cut there into another one, and an environment entry
// "NAME=VALUE" whose name is empty or holds "=" or a zero, or whose value holds a zero, would set
// another variable than the one named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qjs::uv {

class spawn_arguments {
public:
  // False, with nothing added, for a text with a zero.
  bool add_argument(std::string_view text);
  // False, with nothing added, for an entry that would set another variable.
  bool add_environment(std::string_view name, std::string_view value);
  // The child gets the environment of the entries added (none at all when none were), not the
  // program's own.
  void replace_environment() { given_environment_ = true; }
  // False for a folder with a zero.
  bool set_working_folder(std::string_view folder);

  bool has_program() const { return !arguments_.empty(); }
  // The lists, valid while this lives unchanged; the environment is null for the program's own.
  char** argv();
  char** envp();
  // Null for the program's own.
  const char* working_folder() const { return has_folder_ ? folder_.c_str() : nullptr; }

private:
  std::vector<std::string> arguments_, environment_;
  std::vector<char*> argv_, envp_;
  std::string folder_;
  bool given_environment_ = false;
  bool has_folder_ = false;
};

}  // namespace qjs::uv
