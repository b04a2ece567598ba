// Character data between elements, and comments (which carry the text of a markup comment and are
// never displayed).
#pragma once

#include <cstdint>

#include "html/dom/node.h"
#include "tool/memory.h"

namespace html {

// Text nodes are as many as elements and small: they come from the small-block allocator,
// which keeps no header per block.
class text : public node, public tool::memory::pooled_object {
public:
  explicit text(tool::wchars chars);
  ~text() override;

  static const void* text_type_id();
  const void* get_type_id() const override { return text_type_id(); }
  bool is_of_type(const void* id) const override { return id == text_type_id() || node::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("html.text"); }

  int get_node_type() const override { return type_text; }
  tool::string get_node_name() const override { return tool::string("#text"); }
  tool::string get_debug_name() const override { return tool::string("Text"); }
  tool::wchars get_text_slice() const override { return chars.to_slice(); }
  void set_text_slice(tool::wchars s, view* v) override { set_text(s, v); }
  tool::ustring get_text() const override { return tool::ustring(chars.to_slice()); }
  void set_text(const tool::ustring& s, view* v) override { set_text(s.to_slice(), v); }
  bool is_text() const override { return true; }
  bool is_visible(view*) const override { return true; }
  bool is_display_none(view*) const override { return false; }
  bool is_blank() const override;

  // Brings marks to the text's length first, even when it then returns false for an index outside
  // the text or a mark already there.
  bool set_char_mark(int index, uint64_t mark) override;
  uint64_t get_char_mark(int index) const override;
  bool test_char_mark(int index, tool::chars mark_name) const override;
  void append_text(tool::array<char16_t>& out) const override { out.append(chars.to_slice()); }
  void emit_html(ostream& out, const range_emission_ctx* range = nullptr) const override;
  // "hello" split at 2 keeps "he" and returns "llo" as a new next sibling; marks past the cut are
  // dropped, not moved. Without force a position at either end gives null, as does a text without
  // a parent.
  node_handle split_at(view* v, int position, bool force) override;
  // Returns the old length, where the appended characters begin: "ab" and "cd" give 2. The
  // neighbour's marks are not carried over. Throws when the next sibling is missing or is not
  // text, which a comment is not.
  int merge_with_next_sibling(view* v) override;
  node_handle clone_node() const override;

  bookmark make_start_position() const override;
  bookmark make_end_position() const override;
  // Each unit has a stop before it and one after it. In "ab", from before a, the first step passes
  // a, the second moves to before b with passed 0, the third passes b, and the fourth leaves for
  // the parent.
  bool next_position(bookmark& b, char16_t& passed) const override;
  bool previous_position(bookmark& b, char16_t& passed) const override;
  // Accepts an offset anywhere in the text that the enclosing paragraph takes as a caret stop;
  // non-empty text outside a paragraph gives false, and empty text takes only offset 0.
  bool is_position_at_end(const bookmark& b) const override;
  bool advance_position_into(const bookmark& b) const override { return is_position_at_end(b); }
  bool is_position_at_start(const bookmark& b) const override { return b.caret_offset() < 1; }
  bool is_position_at_last(const bookmark& b) const override { return b.caret_offset() >= length(); }
  char16_t char_at_position(const bookmark& b) const override;
  char16_t char_at_position_b(const bookmark& b) const override { return char_at_position(b); }
  bool move_caret_position(view* v, bookmark& b, int kind, tool::array<char16_t>* out) const override;
  // Past the end it settles after the last unit: 7 in "abc" becomes 2 with after set, and returns
  // 2. A position already inside is left alone and returns 0.
  int clamp_position(bookmark& b) const override;
  // Turns "after a unit" into "before the next character": after unit 0 of a surrogate pair
  // becomes before unit 2.
  void step_position_flag(bookmark& b) const override;

  // Replaces the characters; false and no change when they are equal to the current ones.
  bool set_text(tool::wchars s, view* v);
  int length() const { return int(chars.length()); }

  tool::array<char16_t> chars;
  // Parallel to chars by index but possibly shorter, since set_char_mark sizes it; get_char_mark
  // reads 0 past its end.
  tool::array<uint64_t> marks;
};

// Passes is_of_type for text yet answers false to is_text, so code that wants displayed characters
// must ask is_text.
class comment : public text {
public:
  using text::text;

  static const void* comment_type_id();
  const void* get_type_id() const override { return comment_type_id(); }
  bool is_of_type(const void* id) const override { return id == comment_type_id() || text::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("html.comment"); }

  int get_node_type() const override { return type_comment; }
  tool::string get_node_name() const override { return tool::string("#comment"); }
  tool::string get_debug_name() const override { return tool::string("Comment"); }
  bool is_text() const override { return false; }
  bool is_visible(view*) const override { return false; }
  bool is_blank() const override { return true; }
  bool is_comment() const override { return true; }
  bool is_display_none(view*) const override { return true; }
  gool::rect get_client_rect(view*) override { return {}; }
  // Ignores the range, so no bookmark callback fires inside a comment.
  void emit_html(ostream& out, const range_emission_ctx* range = nullptr) const override;
  node_handle clone_node() const override;
};

}  // namespace html
