// Writing an archive: the names are sorted and checked, the tree is built by inserting the
// middle name of each sorted range first (so it stays balanced), the entries are packed, and
// the header, nodes, entry records and data are written little-endian.
#include "tool/codecs/qar_writer.h"

#include <algorithm>

#include "tool/codecs/lzf.h"
#include "tool/url/normalize_path.h"
#include "tool/codecs/qar.h"
#include "tool/text/text_ops.h"
#include "tool/unicode/case_mapping.h"

namespace tool {

namespace {

constexpr size_t max_count = 0xFFFF;  // 16-bit links: 0xFFFF is "none"
constexpr uint16_t no_link = 0xFFFF;

ustring lower_case(ustring s) {
  for (char16_t& c : s.target()) c = char16_t(char_to_lower(c));
  return s;
}

bool looks_like_index(wchars name) {
  if (name.length < 2 || name[0] != u'#') return false;
  for (char16_t c : name.sub(1))
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool less(const ustring& a, const ustring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

void put(array<uint8_t>& out, uint64_t v, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push(uint8_t(v >> (8 * i)));
}

// The bytes to store and the unpacked size to record (0 when stored as they are).
uint32_t packed_form(const array<uint8_t>& data, bool pack, array<uint8_t>& stored) {
  if (pack && data.length() > 1) {
    stored.resize(data.length());
    uint32_t n = lzf_compress(data.data(), uint32_t(data.length()), stored.data(), uint32_t(stored.length()));
    if (n) {
      stored.resize(n);
      return uint32_t(data.length());
    }
  }
  stored = data;
  return 0;
}

}  // namespace

void qar_writer::add(wchars name, bytes data, bool pack) {
  files_.push(file{lower_case(normalize_path(name)), array<uint8_t>(data), pack});
}

bool qar_writer::fail(const char* why, wchars name) {
  error_ = string(why);
  if (!name.empty()) {
    error_.append(": ");
    error_.append(to_utf8_bom(name, false));
  }
  return false;
}

bool qar_writer::check_names() {
  if (files_.length() > max_count) return fail("more than 65,535 entries");
  std::sort(files_.begin(), files_.end(), [](const file& a, const file& b) { return less(a.name, b.name); });
  for (size_t i = 0; i < files_.length(); ++i) {
    wchars name = files_[i].name;
    if (name.empty()) return fail("empty name");
    if (name.last() == u'/') return fail("folder name", name);
    if (name.contains(u'\0')) return fail("name holds a zero character", name);
    if (looks_like_index(name)) return fail("name reads as an entry number", name);
    if (i && files_[i - 1].name == files_[i].name) return fail("name given twice", name);
  }
  return true;
}

// Follows the name down the tree, adding the nodes it lacks; its terminal node gets the
// entry number file_index + 1.
bool qar_writer::insert(size_t file_index) {
  wchars name = files_[file_index].name;
  size_t at = 0;
  uint16_t node::*link = nullptr;  // the link of node `from` that leads to `at`; none for the root
  size_t from = 0;
  for (size_t pos = 0;;) {
    uint16_t c = pos < name.length ? name[pos] : 0;
    if (at >= nodes_.length()) {
      if (nodes_.length() >= max_count) return fail("more than 65,535 tree nodes", name);
      at = nodes_.length();
      nodes_.push(node{c, no_link, no_link, no_link});
      if (link) nodes_[from].*link = uint16_t(at);
    }
    const node& x = nodes_[at];
    if (c < x.ch)
      link = &node::lo;
    else if (c > x.ch)
      link = &node::hi;
    else if (c == 0) {
      nodes_[at].eq = uint16_t(file_index + 1);
      return true;
    } else {
      link = &node::eq;
      ++pos;
    }
    from = at;
    at = x.*link == no_link ? nodes_.length() : x.*link;
  }
}

bool qar_writer::insert_balanced(size_t first, size_t end) {
  if (first >= end) return true;
  size_t middle = first + (end - first) / 2;
  return insert(middle) && insert_balanced(first, middle) && insert_balanced(middle + 1, end);
}

bool qar_writer::build_tree() {
  nodes_.release();
  return insert_balanced(0, files_.length());
}

bool qar_writer::write(array<uint8_t>& out) {
  error_.clear();
  if (!check_names() || !build_tree()) return false;

  array<array<uint8_t>> stored(files_.length());
  array<uint32_t> unpacked(files_.length());
  uint64_t offset = 12 + 8 * uint64_t(nodes_.length()) + 12 * uint64_t(files_.length());
  uint64_t data_start = offset;
  for (size_t i = 0; i < files_.length(); ++i) {
    unpacked[i] = packed_form(files_[i].data, files_[i].pack, stored[i]);
    offset += stored[i].length();
  }
  if (offset > UINT32_MAX) return fail("archive larger than 4 GiB");

  out.reserve(out.length() + size_t(offset));
  out.append(qar::magic, 4);
  put(out, nodes_.length(), 4);
  for (const node& x : nodes_) {
    put(out, x.ch, 2);
    put(out, x.lo, 2);
    put(out, x.eq, 2);
    put(out, x.hi, 2);
  }
  put(out, files_.length(), 4);
  for (size_t i = 0; i < files_.length(); ++i) {
    put(out, data_start, 4);
    put(out, stored[i].length(), 4);
    put(out, unpacked[i], 4);
    data_start += stored[i].length();
  }
  for (const array<uint8_t>& s : stored) out.append(s);
  return true;
}

}  // namespace tool
