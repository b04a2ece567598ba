// The tokenizers a script's Tokenizer stacks over one stream: the markup scanner for HTML, SVG
// and XML, the code scanner for everything else. Each keeps the range of its current token in
// a record that Range objects share, and the island end text that was in force below it.
#pragma once

#include "html/markup/istream.h"
#include "html/markup/markup_scanner.h"
#include "tool/resource.h"
#include "tool/text/code_tokenizer.h"
#include "xdomjs/dom/range.h"
#include "xdomjs/modules/tokenizer_stream.h"

namespace qjs {

class xtokenizer : public tool::resource {
public:
  xtokenizer(tool::handle<element_xtok_stream> stream, tool::handle<xtokenizer> parent);

  // The scanner's kind of the next token; 0 at the end. Either kind answers the code
  // scanner's boundary at the island's end.
  virtual int next_token() = 0;
  virtual tool::wchars token_text() const = 0;
  virtual tool::chars tag_name() const { return {}; }
  virtual tool::chars attribute_name() const { return {}; }
  virtual bool is_markup() const { return false; }
  virtual bool is_source() const { return false; }

  tool::handle<element_xtok_stream> stream;
  tool::handle<xtokenizer> parent;
  tool::handle<range> token_range;
  // The stream's island end text when this one was pushed.
  tool::ustring saved_island_end;

protected:
  // The range's ends at the stream's place, less the characters the scanner read ahead.
  void mark_start(int correction);
  void mark_end(int correction);
};

class xtokenizer_markup final : public xtokenizer {
public:
  xtokenizer_markup(tool::handle<element_xtok_stream> stream, tool::handle<xtokenizer> parent);

  int next_token() override;
  tool::wchars token_text() const override { return scanner_.take_text(); }
  tool::chars tag_name() const override { return scanner_.tag_name(); }
  tool::chars attribute_name() const override { return scanner_.attribute_name(); }
  bool is_markup() const override { return true; }

private:
  html::istream input_;
  html::markup_scanner scanner_;
};

class xtokenizer_source final : public xtokenizer, private tool::code_tokenizer::observer {
public:
  xtokenizer_source(tool::handle<element_xtok_stream> stream, tool::handle<xtokenizer> parent);

  int next_token() override;
  tool::wchars token_text() const override { return scanner_.text(); }
  bool is_source() const override { return true; }

private:
  void token_start(int offset) override { mark_start(offset); }

  tool::code_tokenizer scanner_;
};

// A new tokenizer, markup or code, over the stream of top with top as its parent; the island
// end text becomes the stream's, the one in force saved with the new tokenizer.
tool::handle<xtokenizer> push_tokenizer(xtokenizer& top, bool markup, tool::ustring island_end);
// The parent of top with the island end text in force before it; null when top has none.
xtokenizer* pop_tokenizer(xtokenizer& top);

}  // namespace qjs
