// Collects a paragraph's inline content into one text: the walk hands out text pieces and
// placeholders (one U+0000 per atomic inline element), and a white-space variant appends them,
// collapsing white space or keeping it, and adds a run for each stretch of output that maps
// one to one onto its node.
#pragma once

#include <cstdint>

#include "html/dom/node.h"
#include "html/layout/text_analysis.h"
#include "tool/containers/array.h"
#include "tool/function_ref.h"

namespace html {

class element;
class view;

namespace tflow {

// A piece: its characters, their character marks (one per character, or none) and its node.
using text_piece_sink = tool::function_ref<void(tool::wchars, tool::slice<uint64_t>, node*)>;

// Walks the nodes in document order with an explicit stack, descending into plain inline
// elements; hidden elements and comments give nothing, any other element a placeholder.
void collect_text(view* v, element* block, tool::slice<node_handle> nodes, text_piece_sink sink);

// Appends pieces to the text and adds their runs to the analysis.
class white_space_variant {
public:
  // collapse: white space runs become one space, none at the start or the end of the text;
  // else line ends (CR, LF, CR LF) become one LF and everything else is kept.
  white_space_variant(text_analysis& analysis, tool::array<char16_t>& out, bool collapse)
      : analysis_(analysis), out_(out), collapse_(collapse) {}

  void append(tool::wchars text, tool::slice<uint64_t> marks, node* n);
  void append_placeholder(node* n);
  // Closes the last run; a pending collapsed space is dropped.
  void finish() { close_run(); }

private:
  // Appends one unit of the node's character at index i, continuing the open run when it maps
  // one to one.
  void emit(char16_t c, node* n, int32_t i, uint64_t mark);
  void close_run();

  text_analysis& analysis_;
  tool::array<char16_t>& out_;
  bool collapse_;
  // The first unit of a collapsed white-space run not yet written.
  bool space_pending_ = false;
  node* space_node_ = nullptr;
  int32_t space_index_ = 0;
  uint64_t space_mark_ = 0;
  // The run being grown.
  node* run_node_ = nullptr;
  uint32_t run_start_ = 0;
  int32_t run_offset_ = 0;
  uint64_t run_mark_ = 0;
};

// Whether the unit is white space that collapses: below U+0100, not U+00A0.
bool is_collapsible_space(char16_t c);

}  // namespace tflow
}  // namespace html
