// Cutting text into pieces from the front: lines, sentence-sized chunks of wide text, and
// delimited tokens of narrow or wide text. Each call consumes the piece it returns.
#pragma once

#include <type_traits>

#include "tool/text/slice.h"

namespace tool {

// The text before the first CR or LF (all of it when there is none); the slice moves past the
// break, CR LF counting as one. False on an empty slice.
bool next_line(wchars& s, wchars& line);

// As next_line, but a line longer than max_line_length comes out in pieces of that length.
// ended_by_break tells whether a line break ended the piece.
constexpr size_t max_line_length = 24000;
bool next_line_capped(wchars& s, wchars& line, bool& ended_by_break);

// At most max_chunk_length characters, cut just after the last "." in them unless that "." is
// the first character. False on an empty slice.
constexpr size_t max_chunk_length = 32767;
bool next_sentence_chunk(wchars& s, wchars& chunk);

// Tokens separated by any of a set of delimiter characters: two delimiters in a row give an
// empty token, a leading delimiter an empty first token; a final delimiter gives no empty
// last token. Instantiated for char and char16_t; the wide one is named, tokenizer<char16_t>.
template <class C = char>
class tokenizer {
public:
  tokenizer(std::type_identity_t<slice<C>> text, std::type_identity_t<slice<C>> delimiters)
      : rest_(text), delimiters_(delimiters) {}
  // The text up to the next delimiter, moving past that delimiter; false at the end.
  bool next(slice<C>& token);

private:
  slice<C> rest_;
  slice<C> delimiters_;
};

}  // namespace tool
