// Each piece is cut from the front of the text, which moves past it; a line ends at CR LF, CR or
// LF, and a capped line reports whether a break ended it.
#include "tool/text/text_split.h"

namespace tool {

namespace {

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

// Takes at most limit characters of the line at the front of s and moves past the break
// (CR LF, CR or LF) when one ends them; answers whether one did.
bool take_line(wchars& s, wchars& line, size_t limit) {
  size_t n = 0;
  while (n < s.length && n < limit && !is_break(s[n])) ++n;
  line = s.head(n);
  s.prune(n);
  if (s.empty() || !is_break(s[0])) return false;
  bool cr = s[0] == u'\r';
  s.prune(1);
  if (cr && !s.empty() && s[0] == u'\n') s.prune(1);
  return true;
}

}  // namespace

bool next_line(wchars& s, wchars& line) {
  if (s.empty()) return false;
  take_line(s, line, s.length);
  return true;
}

bool next_line_capped(wchars& s, wchars& line, bool& ended_by_break) {
  if (s.empty()) return false;
  ended_by_break = take_line(s, line, max_line_length);
  return true;
}

bool next_sentence_chunk(wchars& s, wchars& chunk) {
  if (s.empty()) return false;
  chunk = s.head(max_chunk_length);
  int64_t point = chunk.last_index_of(u'.');
  if (point > 0) chunk = chunk.head(size_t(point) + 1);
  s.prune(chunk.length);
  return true;
}

template <class C>
bool tokenizer<C>::next(slice<C>& token) {
  if (rest_.empty()) return false;
  size_t n = 0;
  while (n < rest_.length && !delimiters_.contains(rest_[n])) ++n;
  token = rest_.head(n);
  rest_.prune(n < rest_.length ? n + 1 : n);
  return true;
}

template class tokenizer<char>;
template class tokenizer<char16_t>;

}  // namespace tool
