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
// elements (through their generated content when they have some); hidden elements and comments give nothing, a br or any other element a
// placeholder (the element's layout parent becomes the block). With white space collapsing,
// text after a br loses its leading white space and blank text at the start or after a br is
// skipped; the block's text-transform is applied to copies handed out without marks.
void collect_inline_text(view* v, element* block, tool::slice<node_handle> nodes, text_piece_sink sink);

// The character class of a UTF-16 unit: 0 controls and space, 1 letters and the rest, 2
// digits, 3 quotes and brackets, 4 punctuation, 5 CR, 6 LF, 7 soft hyphen, 8 from U+3000, 9
// Hebrew and Arabic, 10 narrow spaces and U+200B, 11 no-break space, 12 LRM, 13 RLM, 14
// Hangul, 15 surrogates.
int char_class(char16_t c);

// Applies a text-transform (1 capitalize, 2 uppercase, 3 lowercase) to the text in place;
// previous is the character before it, and becomes its last one. Mappings that would change
// a character's length in UTF-16 units are not applied.
void apply_text_transform(int32_t transform, char16_t* text, size_t length, char16_t& previous);

// Whether the unit is white space that collapses: below U+0100, not U+00A0 (nor U+0085, which
// is no space to the C library's classification either). Asked of every unit collected.
inline bool is_collapsible_space(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Appends pieces to the text and adds their runs to the analysis.
class white_space_variant {
public:
  // collapse: white space runs become one space, none at the start or the end of the text
  // (floats and elements out of flow do not count);
  // else line ends (CR, LF, CR LF) become one LF and everything else is kept.
  // The language picks the sign a backslash shows as: the yen sign for "ja", the won sign for
  // "ko".
  white_space_variant(text_analysis& analysis, tool::array<char16_t>& out, bool collapse, tool::wchars lang = {});

  // first: the index of the text's first unit in its node, where the text is part of it.
  void append(tool::wchars text, tool::slice<uint64_t> marks, node* n, int32_t first = 0);
  // A piece as the walk hands it out: a placeholder or text.
  void append_piece(view* v, tool::wchars piece, tool::slice<uint64_t> marks, node* n);
  // Closes the last run; a pending collapsed space is dropped.
  void finish() { close_run(); }

private:
  // A placeholder of an element that takes no room in the line (a float, an element out of
  // flow) leaves the white space around it to collapse as if it were not there.
  void append_placeholder(node* n, bool takes_room);
  // Appends one unit of the node's character at index i, continuing the open run when it maps
  // one to one.
  void emit(char16_t c, node* n, int32_t i, uint64_t mark);
  // Whether append writes the unit unchanged.
  bool writes_as_is(char16_t c) const { return c != u'\\' && (collapse_ ? !is_collapsible_space(c) : c != '\r'); }
  // Where the units from `from` on stop being written as they are, with the marks same_mark
  // accepts. A lone space between two such units counts among them: collapsing writes it as
  // it is too.
  template <class F>
  size_t as_is_end(tool::wchars text, size_t from, F same_mark) const {
    size_t end = from;
    while (end < text.length && same_mark(end)) {
      if (writes_as_is(text[end])) ++end;
      else if (collapse_ && text[end] == u' ' && end + 1 < text.length && writes_as_is(text[end + 1]) && same_mark(end + 1)) end += 2;
      else break;
    }
    return end;
  }
  void close_run();

  text_analysis& analysis_;
  tool::array<char16_t>& out_;
  bool collapse_;
  char16_t backslash_ = u'\\';
  // Whether anything that takes room in the line was written: white space before it is dropped.
  bool room_taken_ = false;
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

// A plain inline element: display inline, neither floating nor out of flow.
bool is_inline_flow(view* v, element* e);

}  // namespace tflow
}  // namespace html
