// Interning walks the tree with the name's lower-cased bytes, compared as signed bytes; when
// it falls off the tree the rest of the name, its terminating 0 included, hangs below the
// last link followed as a chain of new nodes. A name that would need links or a number past
// 16 bits is refused, so links never wrap into cycles.
#include "tool/name_tree.h"

namespace tool {

namespace {

constexpr uint16_t none = 0xFFFF;
constexpr size_t max_nodes = 0xFFFF;  // indices 0 to 65,534; 0xFFFF means none
constexpr size_t max_names = 0xFFFF;

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

uint16_t name_tree::intern(const string& name) {
  const char* p = name.c_str();
  size_t at = 0;
  uint16_t node::*link = nullptr;  // the link of node `from` that was followed last
  size_t from = 0;
  while (at < nodes_.length()) {
    signed char c = static_cast<signed char>(lower(*p));
    node& x = nodes_[at];
    signed char ch = static_cast<signed char>(x.ch);
    if (c < ch)
      link = &node::lo;
    else if (c > ch)
      link = &node::hi;
    else if (c == 0)
      return x.eq;
    else {
      link = &node::eq;
      ++p;
    }
    from = at;
    at = x.*link;
  }

  size_t added = std::char_traits<char>::length(p) + 1;
  if (nodes_.length() + added > max_nodes || names_.length() >= max_names) return 0;
  size_t first = nodes_.length();
  for (size_t i = 0; i < added; ++i)
    nodes_.push(node{lower(p[i]), none, i + 1 < added ? uint16_t(first + i + 1) : none, none});
  if (link) nodes_[from].*link = uint16_t(first);
  names_.push(name);
  nodes_.last().eq = uint16_t(names_.length());
  return uint16_t(names_.length());
}

const char* name_tree::name_at(uint32_t n) const {
  return n == 0 || n > names_.length() ? nullptr : names_[n - 1].c_str();
}

}  // namespace tool
