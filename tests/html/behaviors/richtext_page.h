// A laid-out page with a rich-text editor attached to the element "ed" (its content given, its
// attributes and markup after it optional), for the tests of the editor's edits: positions by
// child indices from the editing root, and the root's tree as a dump.
#pragma once

#include <string>
#include <vector>

#include "controls_page.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/markup/ostream.h"
#include "support/edit_dump.h"
#include "support/strings.h"

namespace controls_test {

struct richtext_page : controls_page {
  explicit richtext_page(const std::string& content, const std::string& attributes = "", const std::string& after = "",
                         html::view* host = nullptr)
      : controls_page("<div id=ed " + attributes + ">" + content + "</div>" + after, 500, 400, host) {
    editor = new html::behavior::richtext_ctl();
    root()->attach_behavior(v(), editor);
  }
  // The editor replaced by another, for the plain editor's differences.
  void swap_editor(html::behavior::richtext_ctl* other) {
    root()->detach_behavior(v(), editor);
    editor = other;
    root()->attach_behavior(v(), editor);
  }
  html::element* root() const { return at(u"ed"); }
  std::string dump() const { return edit_dump(root()); }
  html::node* node_at(const std::vector<int>& path) const {
    html::node* n = root();
    for (int i : path) n = static_cast<html::element*>(n)->child(i).ptr();
    return n;
  }
  // The position in the node reached by the path.
  html::bookmark in(const std::vector<int>& path, int pos, bool after = false) const {
    return {html::node_handle(node_at(path)), pos, after};
  }

  // Undoing the last step gives the tree back as it was before, redoing it as edited.
  void expect_undo_redo(const std::string& before, const std::string& edited, const std::string& name) {
    editor->history.undo(v());
    EXPECT_EQ(dump(), before) << name << " undone";
    editor->history.redo(v());
    EXPECT_EQ(dump(), edited) << name << " redone";
  }

  // A step's outcome against its case: with nothing expected, refused, the tree and history as
  // before; else done, shown (the tree as the test writes it) as expected, and one undo step of
  // that name that undo and redo take exactly back and forth.
  void expect_step(bool done, const std::string& before, const std::string& shown, const char* expected, const char* step) {
    if (!*expected) {
      EXPECT_FALSE(done);
      EXPECT_EQ(dump(), before);
      EXPECT_FALSE(editor->history.can_undo());
      return;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(editor->history.undo_stack.length(), 1u);
    EXPECT_EQ(test_support::ascii(editor->history.undo_stack[0]->name), step);
    expect_undo_redo(before, dump(), step);
  }

  html::behavior::richtext_ctl* editor;
};

// The rich-text editor with the plain editor's difference, for the behaviors it keeps
// behind is_plain_text.
struct plain_text_editor : html::behavior::richtext_ctl {
  bool is_plain_text() const override { return true; }
};

// The element's content written as HTML.
inline std::string markup_of(const html::element* e) {
  html::ostream_8 out;
  e->emit_children(out);
  return std::string(reinterpret_cast<const char*>(out.buffer.data()), out.buffer.length());
}

// A position as its node's first dump line and the caret offset, "invalid" without a node.
inline std::string position_text(const html::bookmark& b) {
  if (!b.is_valid()) return "invalid";
  std::string line = edit_dump(b.target.ptr());
  return line.substr(0, line.find('\n')) + " " + std::to_string(b.caret_offset());
}

}  // namespace controls_test
