// Interning walks the tree with the name's bytes (lower-cased when case is ignored), compared
// as signed bytes; when it falls off the tree the rest of the name, its terminating 0
// included, hangs below the last link followed as a chain of new nodes. A name that would
// need links or a number past 16 bits is refused, so links never wrap into cycles.
#include "tool/containers/name_tree.h"

namespace tool {

namespace {

constexpr uint16_t none = 0xFFFF;
constexpr size_t max_nodes = 0xFFFF;  // indices 0 to 65,534; 0xFFFF means none
constexpr size_t max_names = 0xFFFF;

// A name ends at its first 0 byte, as it does in the tree.
chars up_to_end(chars name) {
  int64_t end = name.index_of('\0');
  return end < 0 ? name : name.head(size_t(end));
}

}  // namespace

char name_tree::fold(char c) const {
  return ignore_case_ && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

name_tree::walk_end name_tree::walk(chars name) const {
  walk_end end{0, 0, 0, nullptr};
  size_t at = 0;
  while (at < nodes_.length()) {
    signed char c = static_cast<signed char>(end.matched < name.length ? fold(name[end.matched]) : '\0');
    const node& x = nodes_[at];
    signed char ch = static_cast<signed char>(x.ch);
    if (c < ch)
      end.link = &node::lo;
    else if (c > ch)
      end.link = &node::hi;
    else if (c == 0) {
      end.number = x.eq;
      return end;
    } else {
      end.link = &node::eq;
      ++end.matched;
    }
    end.from = at;
    at = x.*end.link;
  }
  return end;
}

uint16_t name_tree::add(const string& name, const walk_end& end) {
  chars rest = up_to_end(name.to_slice()).sub(end.matched);
  size_t added = rest.length + 1;
  if (nodes_.length() + added > max_nodes || names_.length() >= max_names) return 0;
  size_t first = nodes_.length();
  for (size_t i = 0; i < added; ++i)
    nodes_.push(node{i < rest.length ? fold(rest[i]) : '\0', none, i + 1 < added ? uint16_t(first + i + 1) : none, none});
  if (end.link) nodes_[end.from].*end.link = uint16_t(first);
  names_.push(name);
  nodes_.last().eq = uint16_t(names_.length());
  return uint16_t(names_.length());
}

uint16_t name_tree::intern(const string& name) {
  walk_end end = walk(up_to_end(name.to_slice()));
  return end.number ? end.number : add(name, end);
}

uint16_t name_tree::intern(chars name) {
  name = up_to_end(name);
  walk_end end = walk(name);
  return end.number ? end.number : add(string(name), end);
}

uint16_t name_tree::find(chars name) const { return walk(up_to_end(name)).number; }

const char* name_tree::name_at(uint32_t n) const {
  return n == 0 || n > names_.length() ? nullptr : names_[n - 1].c_str();
}

}  // namespace tool
