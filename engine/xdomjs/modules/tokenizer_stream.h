// The characters a script's Tokenizer reads: the text of every text node below an element, in
// document order, each node's text after one line feed. The stream holds the nodes it reads
// by reference, so a script that edits the element between tokens never makes it read a freed
// node; a node taken out from under the element ends the text.
#pragma once

#include "html/dom/node.h"
#include "html/dom/tree_walker.h"
#include "html/markup/istream.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/code_tokenizer.h"
#include "tool/text/string.h"

namespace html {
class view;
}

namespace qjs {

class element_xtok_stream final : public tool::resource,
                                  public html::istream::unit_source,
                                  public tool::code_tokenizer::source {
public:
  // What the stream gives, without consuming, where the island's end text starts.
  static constexpr char16_t island_end_mark = tool::code_tokenizer::boundary_marker;

  element_xtok_stream(html::element* root, html::view* v);

  // The next character: 0 at the end, the island-end mark before the island's end text.
  char16_t get_char();
  // The markup scanner knows no island: its text ends at the island's end.
  char16_t next_unit() override {
    char16_t c = get_char();
    return c == island_end_mark ? 0 : c;
  }
  char16_t read_next_char() override { return get_char(); }

  // The text node being read (null before the first) and the characters consumed from it.
  html::node* current() const { return current_.ptr(); }
  int32_t consumed() const { return int32_t(at_); }
  int32_t line() const { return line_; }
  // Whether the next characters are the island's end text.
  bool at_island_end() const { return at_ < chunk_.length() && island_end_ahead(); }

  tool::ustring island_end;

private:
  bool next_chunk();
  bool island_end_ahead() const;

  html::tree_walker walker_;
  html::node_handle current_;
  html::view* view_;
  tool::array<char16_t> chunk_;
  size_t at_ = 0;
  int32_t line_ = 1;
  bool ended_ = false;
};

}  // namespace qjs
