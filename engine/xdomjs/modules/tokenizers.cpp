// The two tokenizers. The code scanner tells where each token starts; the markup scanner's
// tokens follow each other without gaps, so each starts where the one before it ended.
#include "xdomjs/modules/tokenizers.h"

namespace qjs {

// Wraps the markup and code scanners as stackable tokenizers that record where each token lies.
// Each tokenizer holds the shared stream, its parent and one range record; next_token runs the
// scanner and then marks the range from the stream's position. A child's parent handle keeps the
// tokenizers below it alive.
xtokenizer::xtokenizer(tool::handle<element_xtok_stream> s, tool::handle<xtokenizer> p)
    : stream(std::move(s)), parent(std::move(p)), token_range(new range()) {}

void xtokenizer::mark_start(int correction) {
  token_range->start.target = stream->current();
  token_range->start.pos = stream->consumed() + correction;
  token_range->start.after = false;
}

void xtokenizer::mark_end(int correction) {
  token_range->end.target = stream->current();
  token_range->end.pos = stream->consumed() + correction;
  token_range->end.after = false;
}

xtokenizer_markup::xtokenizer_markup(tool::handle<element_xtok_stream> s, tool::handle<xtokenizer> p)
    : xtokenizer(std::move(s), std::move(p)), input_(*stream), scanner_(input_, nullptr, nullptr) {
}

int xtokenizer_markup::next_token() {
  // Copied before mark_end overwrites it, as the previous token's end is this token's start.
  html::bookmark start = token_range->end;
  int kind = scanner_.next();
  // The stream has a current node only after the scanner has read, so the fallback is built here.
  token_range->start = start.is_valid() ? start : html::bookmark{stream->current(), 0, false};
  // With 6 characters consumed and one of them read ahead, the token ends at 5.
  mark_end(scanner_.holds_read_ahead() ? -1 : 0);
  // The scanner sees 0 both at the island's end and at the end of the text; the stream tells them
  // apart.
  if (kind == html::markup_scanner::t_eof && stream->at_island_end()) return tool::code_tokenizer::boundary;
  return kind;
}

xtokenizer_source::xtokenizer_source(tool::handle<element_xtok_stream> s, tool::handle<xtokenizer> p)
    : xtokenizer(std::move(s), std::move(p)), scanner_(*stream) {
  scanner_.dash_in_names = true;
  scanner_.token_observer = this;
}

int xtokenizer_source::next_token() {
  // The scanner calls token_start during this call, which sets the range's start; only the end is
  // left to mark.
  int kind = scanner_.next_token();
  mark_end(scanner_.holds_read_ahead() ? -1 : 0);
  return kind;
}

tool::handle<xtokenizer> push_tokenizer(xtokenizer& top, bool markup, tool::ustring island_end) {
  tool::handle<xtokenizer> pushed(markup ? static_cast<xtokenizer*>(new xtokenizer_markup(top.stream, &top))
                                         : new xtokenizer_source(top.stream, &top));
  // Saved first, because the next line overwrites the stream's end text.
  pushed->saved_island_end = top.stream->island_end;
  top.stream->island_end = std::move(island_end);
  return pushed;
}

xtokenizer* pop_tokenizer(xtokenizer& top) {
  xtokenizer* below = top.parent.ptr();
  if (below) top.stream->island_end = below->saved_island_end;
  // The result is still owned by top's parent handle, so the caller must reference it before
  // releasing top.
  return below;
}

}  // namespace qjs
