// Writing and reading "HTML Format" text. The writer fills the header's eight-digit fields in
// place once the text is complete; the source URL loses its control characters, which would
// add header lines. The reader trusts nothing of another program's text: offsets that do not
// lie in order within it are ignored, and a copied "EndFragment" comment inside the fragment
// does not end it early, since the last end marker counts.
#include "html/view/clipboard_html_format.h"

#include <cstdio>
#include <cstring>

#include "html/layout/range_markup.h"
#include "html/markup/sanitized_fragment.h"
#include "html/view/clipboard_data.h"
#include "tool/text/ascii.h"

namespace html::clipboard {

namespace {

constexpr tool::chars cf_html_template(
    "Version:1.0\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\nEndFragment:00000000\r\n");
constexpr int64_t largest_offset = 99999999;

int64_t find_bytes(tool::bytes text, tool::chars needle, size_t from) {
  if (from > text.length) return -1;
  int64_t i = text.sub(from).index_of(tool::bytes(reinterpret_cast<const uint8_t*>(needle.start), needle.length));
  return i < 0 ? -1 : int64_t(from) + i;
}

// Searched from the end: the last marker normally stands there.
int64_t find_last_bytes(tool::bytes text, tool::chars needle, size_t from) {
  if (needle.length > text.length) return -1;
  for (size_t i = text.length - needle.length + 1; i-- > from;)
    if (text[i] == uint8_t(needle[0]) && std::memcmp(text.start + i, needle.start, needle.length) == 0) return int64_t(i);
  return -1;
}

void put_offset(tool::array<uint8_t>& out, const char* key, int64_t value) {
  int64_t at = find_bytes(out.to_slice(), tool::chars(key), 0) + int64_t(std::strlen(key));
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(value));
  std::memcpy(out.data() + at, digits, 8);
}

void append_chars(tool::array<uint8_t>& out, tool::chars text) {
  out.append(reinterpret_cast<const uint8_t*>(text.start), text.length);
}

bool same_key(tool::bytes key, const char* name) {
  size_t n = std::strlen(name);
  if (key.length != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (tool::ascii::to_lower(char(key[i])) != name[i]) return false;
  return true;
}

// A decimal number of at most ten digits; -1 for anything else.
int64_t read_offset(tool::bytes value) {
  if (value.length == 0 || value.length > 10) return -1;
  int64_t n = 0;
  for (uint8_t c : value) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

void make_cf_html(tool::bytes html, tool::chars source_url, tool::array<uint8_t>& out) {
  out.resize(0);
  tool::chars start_marker(fragment_start_marker), end_marker(fragment_end_marker);
  bool marked = find_bytes(html, start_marker, 0) >= 0;
  append_chars(out, cf_html_template);
  append_chars(out, "SourceUrl:");
  for (char c : source_url)
    if (uint8_t(c) >= 32) out.push(uint8_t(c));
  append_chars(out, "\r\n");
  int64_t start_html = int64_t(out.length());
  append_chars(out, "<html>");
  if (!marked) append_chars(out, start_marker);
  out.append(html);
  if (!marked) append_chars(out, end_marker);
  append_chars(out, "</html>");
  int64_t start_fragment = find_bytes(out.to_slice(), start_marker, size_t(start_html));
  int64_t end_fragment = start_fragment < 0 ? -1 : find_last_bytes(out.to_slice(), end_marker, size_t(start_fragment));
  int64_t end_html = int64_t(out.length());
  if (end_fragment < 0 || end_html > largest_offset) {
    out.resize(0);
    return;
  }
  put_offset(out, "StartHTML:", start_html);
  put_offset(out, "EndHTML:", end_html);
  put_offset(out, "StartFragment:", start_fragment);
  put_offset(out, "EndFragment:", end_fragment);
}

cf_html_header read_cf_html_header(tool::bytes text) {
  cf_html_header h;
  size_t at = 0;
  while (at < text.length) {
    if (h.start_html >= 0 && at >= size_t(h.start_html)) break;
    if (text[at] < '!') {
      ++at;
      continue;
    }
    // The markup has begun: no header line starts with a tag.
    if (text[at] == '<') break;
    size_t key_start = at;
    while (at < text.length && text[at] != ':' && text[at] >= 32) ++at;
    if (at >= text.length || text[at] != ':') continue;
    tool::bytes key = text.sub(key_start, at - key_start);
    size_t value_start = ++at;
    while (at < text.length && text[at] >= 32) ++at;
    tool::bytes value = text.sub(value_start, at - value_start);
    if (same_key(key, "starthtml")) h.start_html = read_offset(value);
    else if (same_key(key, "endhtml")) h.end_html = read_offset(value);
    else if (same_key(key, "startfragment")) h.start_fragment = read_offset(value);
    else if (same_key(key, "endfragment")) h.end_fragment = read_offset(value);
    else if (same_key(key, "sourceurl")) h.source_url = tool::string(reinterpret_cast<const char*>(value.start), value.length);
  }
  return h;
}

tool::bytes cf_html_fragment(tool::bytes text, const cf_html_header& h) {
  int64_t length = int64_t(text.length);
  if (h.start_html >= 0 && h.start_html <= h.start_fragment && h.start_fragment <= h.end_fragment &&
      h.end_fragment <= h.end_html && h.end_html <= length)
    return text.sub(size_t(h.start_fragment), size_t(h.end_fragment - h.start_fragment));
  tool::chars start_marker(fragment_start_marker), end_marker(fragment_end_marker);
  int64_t start = find_bytes(text, start_marker, 0);
  int64_t end = start < 0 ? -1 : find_last_bytes(text, end_marker, size_t(start));
  if (end >= 0) {
    size_t from = size_t(start) + start_marker.length;
    return text.sub(from, size_t(end) - from);
  }
  // The markup after the header, from its first tag.
  int64_t first_tag = text.index_of(uint8_t('<'));
  return first_tag < 0 ? tool::bytes() : text.sub(size_t(first_tag));
}

tool::handle<html_item> html_item::from_cf_html(tool::bytes cf_html) {
  cf_html_header header = read_cf_html_header(cf_html);
  tool::array<uint8_t> fragment, text;
  sanitize_fragment(cf_html_fragment(cf_html, header), header.source_url.to_slice(), fragment);
  if (fragment.is_empty()) return nullptr;
  make_cf_html(fragment.to_slice(), header.source_url.to_slice(), text);
  if (text.is_empty()) return nullptr;
  return new html_item(tool::string(reinterpret_cast<const char*>(text.data()), text.length()), header.source_url);
}

tool::bytes html_item::markup() const {
  tool::bytes text(reinterpret_cast<const uint8_t*>(html.c_str()), html.length());
  const int64_t start = read_cf_html_header(text).start_html;
  if (start >= 0 && start <= int64_t(text.length)) return text.sub(size_t(start));
  const int64_t first_tag = text.index_of(uint8_t('<'));
  return first_tag < 0 ? tool::bytes() : text.sub(size_t(first_tag));
}

}  // namespace html::clipboard
