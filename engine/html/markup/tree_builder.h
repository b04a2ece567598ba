// The markup tree builder: builds elements, text and comments from the tokenizer's tokens, in a
// compact, forgiving variant of HTML's rules: a few implied closings (paragraphs, list items,
// definition items, cells and rows), implied table structure, inline formatting elements
// re-opened after a block interrupted them, text fostered out of table structure, and elements
// with parse-time effects (meta charset, include, style, link, script, template). There is no
// head or body insertion mode and no implied html, head or body; what cannot stand in a head
// closes it.
//
// The open elements are kept as a stack beside the tree, with the innermost open element of
// every tag and, per entry, the nearest entry below that stops a paragraph walk, that is outside
// table structure and that is inline; so every walk up the open chain costs what it changes,
// however deep or broken the markup.
#pragma once

#include <cstdint>

#include "html/dom/bookmark.h"
#include "html/dom/element.h"
#include "html/markup/markup_tokenizer.h"

namespace html {

class document;
class istream;
class view;

struct parse_result {
  // The markup began with its root tag (html, or svg in an SVG document); nodes then holds the
  // document itself, else its children.
  bool has_root_tag = false;
  node_list nodes;
};

// Fills a whole document from the stream; the start and end bookmarks, when both are given,
// receive the positions of the input's selection marks.
parse_result parse_document(view* v, istream& in, document* d, bookmark* start = nullptr, bookmark* end = nullptr);

// How a fragment goes into or around an element.
enum fragment_mode : int {
  replace_content = 0,
  insert_at = 1,
  append_content = 2,
  replace_element = 3,
  insert_before = 4,
  insert_after = 5,
};
// Parses a fragment into or around the element, which afterwards names the element the mode
// leads to (the first or last inserted, or a neighbour); false for an unknown mode or, around
// an element, for one without a parent.
bool parse_fragment(view* v, istream& in, document* d, element_handle& e, int mode, int index);

class tree_builder {
public:
  static constexpr int32_t append_index = INT32_MIN;
  // The reopen list keeps at most this many elements, and this many equal ones (same tag and
  // attributes): repeated stray end tags must not multiply elements.
  static constexpr size_t max_reopen = 64;
  static constexpr size_t max_equal_reopen = 3;

  // Nodes go below the container: appended, or inserted from the index on.
  tree_builder(view* v, istream& in, document* d, element* container, int32_t insertion_index);

  // The first tokens of a document: a leading root tag gives its attributes to the document;
  // comments, end tags, blank text and includes before it do not decide. True when the root
  // tag was there.
  bool run_first_tokens();
  void run();

  // The element takes the attributes over.
  void on_start_tag(int32_t tag, attribute_list& attributes, bool self_closing, bool start_mark, bool end_mark);
  void adopt_late_root_tag(attribute_list& attributes);
  void on_end_tag(int32_t tag, bool start_mark, bool end_mark);
  void on_text(tool::wchars text, int32_t start_offset, int32_t end_offset);
  void on_comment(tool::wchars text);
  // An include's media condition: empty, uncompilable or without a view to evaluate in, it
  // holds.
  bool include_media_holds(tool::wchars media);

  bookmark start_position;
  bookmark end_position;
  // Parsing the document's own markup: its elements may run the script they carry (a reactor
  // element's expressions); markup parsed into a document later may not.
  bool whole_document = false;

private:
  struct open_element {
    element_handle e;
    int32_t tag;
    int32_t kind;
    // Indexes into the stack, -1 for none: the next open element below with the same tag; the
    // nearest at or below that ends a paragraph walk; that is not table structure; that is
    // inline.
    int32_t same_tag_below;
    int32_t paragraph_stop;
    int32_t outside_table;
    int32_t inline_at_or_below;
  };

  // The open chain.
  element* current() const { return open_.is_empty() ? container_.ptr() : open_.last().e.ptr(); }
  int32_t current_kind() const;
  void push_open(const element_handle& e);
  void pop_open();
  int32_t innermost_open(int32_t tag) const {
    return tag >= 0 && size_t(tag) < innermost_by_tag_.length() ? innermost_by_tag_[size_t(tag)] : -1;
  }
  // Adds a node below the current element (at the insertion index when that is the container);
  // made_here: the node was just made for the markup and never linked.
  void add_node(const node_handle& n, bool made_here = true);
  // The view to tell of an insertion; null while it has nothing to update.
  view* insertion_view() const;
  element_handle add_element(int32_t tag);
  void dispatch(int kind);

  // Re-opening inline elements that an end tag closed implicitly.
  bool push_reopen(element* e);
  void reopen();
  // Takes every element of the tag off the reopen list.
  void drop_reopened(int32_t tag);

  // Nesting (tree_builder_nesting.cpp).
  void imply_table_structure(int32_t kind);
  bool nesting_allows(int32_t tag, int32_t kind);
  void paragraph_walk(int32_t tag);
  void close_head_before(int32_t tag, int32_t kind);
  bool close_if_open(std::initializer_list<int32_t> stop, std::initializer_list<int32_t> close, int32_t tag);
  void close_open(int32_t at, int32_t new_tag);

  // Text placement.
  node_handle add_text_node(tool::wchars text, bool foster);
  void add_plain_lines(tool::wchars text);

  // Parse-time effects (tree_builder_effects.cpp).
  bool meta_consumes(element* e);
  void on_element_closed(element* e);

  // Includes (tree_builder_include.cpp).
  void run_include(const attribute_list& attributes, bool self_closing);
  bool load_include(const attribute_list& attributes, bool self_closing);
  void skip_fallback();

  bool resolve_entity(tool::chars name, tool::array<char16_t>& sink);

  view* view_;
  istream& in_;
  tool::handle<document> document_;
  element_handle container_;
  int32_t insertion_index_;
  markup_tokenizer tokenizer_;
  tool::array<open_element> open_;
  tool::array<int32_t> innermost_by_tag_;
  element_list reopen_;
  // The marks of the start tag being handled, until a closing or the new element takes them.
  bool start_mark_ = false;
  bool end_mark_ = false;
  // Text that declared entities may still add in this parse, in units.
  size_t entity_budget_;
  // The start tag just handled was pre, textarea or listing: a line break that opens the
  // text after it is not content.
  bool newline_due_ = false;
};

}  // namespace html
