/*
 * Keeps a child's arguments and environment as strings and makes the pointer lists for libuv from
 * them only when argv() or envp() is called.
 */
#include "xdomjs/uv/xuv-process/spawn_arguments.h"

namespace qjs::uv {
namespace {

bool holds_zero(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Built anew on each call, because adding a text can move the strings and leave older pointers
// dangling.
void point_at(std::vector<std::string>& texts, std::vector<char*>& list) {
  list.clear();
  for (std::string& t : texts) list.push_back(t.data());
  list.push_back(nullptr);
}

}  // namespace

bool spawn_arguments::add_argument(std::string_view text) {
  if (holds_zero(text)) return false;
  arguments_.emplace_back(text);
  return true;
}

bool spawn_arguments::add_environment(std::string_view name, std::string_view value) {
  // The name "A=B" with the value "C" would become "A=B=C", which sets A to "B=C".
  if (name.empty() || name.find('=') != std::string_view::npos || holds_zero(name) || holds_zero(value)) return false;
  std::string entry;
  entry.reserve(name.size() + value.size() + 1);
  environment_.push_back(entry.append(name).append("=").append(value));
  return true;
}

bool spawn_arguments::set_working_folder(std::string_view folder) {
  if (holds_zero(folder)) return false;
  folder_ = folder;
  has_folder_ = true;
  return true;
}

char** spawn_arguments::argv() {
  point_at(arguments_, argv_);
  return argv_.data();
}

char** spawn_arguments::envp() {
  if (!given_environment_) return nullptr;
  point_at(environment_, envp_);
  return envp_.data();
}

}  // namespace qjs::uv
