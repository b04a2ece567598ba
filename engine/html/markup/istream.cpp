// Reading the markup input stream: encoding detection, the late charset choice, included
// sources, their cycle guard and their origin.
#include "html/markup/istream.h"

#include "html/markup/url_origin.h"
#include "tool/format/format.h"
#include "tool/text/encodings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace html {

namespace {

constexpr uint8_t utf8_mark[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t utf16le_mark[] = {0xFF, 0xFE};

bool starts_with_mark(tool::bytes b, const uint8_t* mark, size_t n) {
  return b.length >= n && tool::bytes(b.start, n) == tool::bytes(mark, n);
}

// The paragraph read in place of a cyclic include: UTF-8 whatever the including source's
// encoding, with the URL's markup characters escaped so that it reads as the URL.
tool::array<uint8_t> cycle_paragraph(tool::chars include_url) {
  tool::string shown;
  for (char c : include_url) {
    if (c == '&') shown += "&amp;";
    else if (c == '<') shown += "&lt;";
    else if (c == '>') shown += "&gt;";
    else shown += c;
  }
  tool::array<uint8_t> out(tool::bytes(utf8_mark, 3));
  tool::string text = tool::format("<p style='color:red'>ERROR: cyclic INCLUDE of url %s</p>", shown.c_str());
  out.append(reinterpret_cast<const uint8_t*>(text.c_str()), text.length());
  return out;
}

// Whether the byte ends a plain run: NUL, CR, past ASCII, or a stop byte.
bool ends_plain_run(uint8_t b, uint8_t stop, uint8_t other_stop) {
  return b - 1u >= 0x7Fu || b == '\r' || b == stop || b == other_stop;
}

// The length of the plain run at p, sixteen bytes at a time where SSE2 is there, with the
// line feeds in the blocks passed; the rest is left to the byte loop.
size_t plain_run_blocks(const uint8_t* p, size_t n, uint8_t stop, uint8_t other_stop, int32_t& lines) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i stops = _mm_set1_epi8(char(stop)), other_stops = _mm_set1_epi8(char(other_stop));
  for (; n - i >= 16; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Bytes past ASCII are negative as signed bytes, so one compare takes them with NUL.
    __m128i ends = _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(1), v), _mm_cmpeq_epi8(v, cr));
    ends = _mm_or_si128(ends, _mm_or_si128(_mm_cmpeq_epi8(v, stops), _mm_cmpeq_epi8(v, other_stops)));
    unsigned found = unsigned(_mm_movemask_epi8(ends));
    unsigned feeds = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    // The feeds before the first end; a block has few, each cleared in one step.
    if (found) feeds &= (found & (0u - found)) - 1;
    for (; feeds; feeds &= feeds - 1) ++lines;
    if (found) return i + size_t(__builtin_ctz(found));
  }
#endif
  return i;
}

}  // namespace

tool::bytes istream::take_plain_run(uint8_t stop, uint8_t other_stop) {
  if (pending_count_ != 0 || keep_text != 0 || !fast_ascii_) return {};
  const uint8_t* p = cursor_.start;
  size_t n = plain_run_blocks(p, cursor_.length, stop, other_stop, line);
  for (; n < cursor_.length && !ends_plain_run(p[n], stop, other_stop); ++n) line += p[n] == '\n';
  tool::bytes run(p, n);
  cursor_.prune(n);
  return run;
}

istream::istream(tool::bytes data, const tool::string& u, bool keep) : url(u), keep_text(keep ? 1 : 0), data_(data) {
  detect_encoding();
}

istream::istream(unit_source& units) : units_(&units) {}

void istream::use_decoder(const markup_decoder& d) {
  decoder_ = d;
  fast_ascii_ = d.kind == markup_decoder::utf8 || (d.kind == markup_decoder::multi_byte && d.strict_utf8);
}

bool istream::take_byte_order_mark() {
  int32_t marked = starts_with_mark(cursor_, utf8_mark, 3)      ? code_page_utf8
                   : starts_with_mark(cursor_, utf16le_mark, 2) ? code_page_utf16le
                                                           : 0;
  if (marked == 0) return false;
  cursor_.prune(marked == code_page_utf8 ? 3 : 2);
  code_page = marked;
  use_decoder(decoder_for_code_page(marked));
  return true;
}

void istream::detect_encoding() {
  cursor_ = data_;
  if (take_byte_order_mark()) return;
  code_page = cursor_.length >= 2 && cursor_[0] == 0 && cursor_[1] != 0 ? code_page_utf16le : 0;
  use_decoder(decoder_for_code_page(code_page));
}

void istream::set_encoding(tool::chars charset) {
  if (code_page != 0) return;
  int32_t cp = int32_t(tool::code_page_of(charset));
  if (cp == 1200 || cp == 1201) cp = code_page_utf8;
  code_page = cp;
  use_decoder(decoder_for_code_page(cp));
}

void istream::switch_to_utf8() {
  code_page = code_page_utf8;
  use_decoder(decoder_for_code_page(code_page_utf8));
}

bool istream::restore_interrupted() {
  if (saved_sources_.is_empty()) return false;
  include_entry& e = saved_sources_.last();
  code_page = e.code_page;
  use_decoder(e.decoder);
  cursor_ = e.cursor;
  url = e.url;
  line = e.line;
  saved_sources_.pop();
  return true;
}

char32_t istream::next_code_point() {
  for (;;) {
    if (!cursor_.empty()) {
      size_t before = cursor_.length;
      char32_t c = decoder_.next(cursor_);
      if (c != 0) return c;
      // A NUL character reads as U+FFFD, so that it neither ends the input nor reaches the
      // tree; the lone last byte of UTF-16 is dropped.
      if (decoder_.kind != markup_decoder::utf16le || before > 1) return 0xFFFD;
    }
    if (!restore_interrupted()) return 0;
  }
}

char16_t istream::read_unit() {
  char16_t unit;
  if (units_) {
    unit = units_->next_unit();
  } else if (pending_count_ != 0) {
    unit = pending_[0];
    pending_[0] = pending_[1];
    --pending_count_;
  } else {
    char32_t c = next_code_point();
    if (c == '\r') {
      char32_t after = next_code_point();
      if (after == '\n') {
        c = '\n';
      } else if (after > 0xFFFF) {
        pending_[0] = char16_t(0xD800 + ((after - 0x10000) >> 10));
        pending_[1] = char16_t(0xDC00 + ((after - 0x10000) & 0x3FF));
        pending_count_ = 2;
      } else {
        pending_[0] = char16_t(after);
        pending_count_ = 1;
      }
    }
    if (c > 0xFFFF) {
      pending_[0] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
      pending_count_ = 1;
      unit = char16_t(0xD800 + ((c - 0x10000) >> 10));
    } else {
      unit = char16_t(c);
    }
  }
  if (unit == '\n') ++line;
  if (keep_text && unit) kept_text.push(unit);
  return unit;
}

void istream::push_include(tool::chars document_url, tool::chars include_url, tool::array<uint8_t> bytes) {
  bool cycle = include_url == document_url || saved_sources_.length() >= max_include_depth;
  for (size_t i = 0; !cycle && i < saved_sources_.length(); ++i) cycle = saved_sources_[i].url == include_url;
  if (cycle) {
    bytes = cycle_paragraph(include_url);
  } else {
    ++includes_;
    included_bytes_ += bytes.length();
  }
  include_entry entry;
  entry.code_page = code_page;
  entry.decoder = decoder_;
  entry.cursor = cursor_;
  entry.url = url;
  entry.line = line;
  entry.bytes = std::move(bytes);
  saved_sources_.push(std::move(entry));
  url = include_url;
  line = 1;
  cursor_ = saved_sources_.last().bytes.to_slice();
  take_byte_order_mark();
}

bool istream::reads_remote_source() const {
  if (remote_source || is_remote_url(tool::url(url.to_slice()))) return true;
  for (const include_entry& outer : saved_sources_)
    if (is_remote_url(tool::url(outer.url.to_slice()))) return true;
  return false;
}

void istream::rewind() {
  while (restore_interrupted()) {
  }
  pending_count_ = 0;
  line = 1;
  includes_ = 0;
  included_bytes_ = 0;
  kept_text.clear();
  detect_encoding();
}

}  // namespace html
