// Editor steps written as marked markup: the content with "|" for the caret and "^" for the
// anchor in its text (a "|" alone is a collapsed caret; a text of marks only leaves a position
// between the elements around it), loaded into a rich-text editor with that selection; after a
// step the editor's tree comes back the same way: elements as tags with their attributes, text
// as it is but for "\n" and \uXXXX for units outside printable ASCII, the marks where the
// editor's caret and anchor are. A table of (name, marked content, marked result, step name)
// runs each step on a fresh editor and checks it as one named undo step that undo takes back to
// the starting tree and redo forward to the edited one, node for node.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "richtext_page.h"
#include "support/strings.h"

namespace controls_test {

struct marked_page : richtext_page {
  explicit marked_page(const std::string& marked) : richtext_page(marked) {
    html::bookmark caret, anchor;
    take_marks(root(), caret, anchor);
    settle();
    editor->select(v(), caret, anchor.is_valid() ? anchor : caret);
    settle();
  }

  // The content with the editor's selection marked.
  std::string marked() const {
    std::string out;
    for (const html::node_handle& c : root()->children) put(out, c.ptr());
    return out;
  }

private:
  void take_marks(html::element* e, html::bookmark& caret, html::bookmark& anchor) {
    for (int i = 0; i < e->child_count(); ++i) {
      html::node* n = e->child(i).ptr();
      if (n->is_element()) {
        take_marks(static_cast<html::element*>(n), caret, anchor);
        continue;
      }
      if (n->is_comment()) continue;
      std::u16string kept;
      for (char16_t c : n->get_text_slice()) {
        if (c == u'|' || c == u'^')
          (c == u'|' ? caret : anchor) = {html::node_handle(n), int32_t(kept.size()), false};
        else
          kept += c;
      }
      if (kept.size() == n->get_text_slice().length) continue;
      if (!kept.empty()) {
        static_cast<html::text*>(n)->set_text(tool::wchars(kept.data(), kept.size()), v());
        continue;
      }
      // Marks only: the position between the element's children instead.
      for (html::bookmark* b : {&caret, &anchor})
        if (b->target.ptr() == n) *b = {html::node_handle(e), i, false};
      n->remove_from_parent(true, v());
      --i;
    }
  }

  void put_marks(std::string& out, const html::node* n, int offset) const {
    html::bookmark caret = editor->get_caret(), anchor = editor->get_anchor();
    bool collapsed = !anchor.is_valid() || (anchor.target == caret.target && anchor.caret_offset() == caret.caret_offset());
    if (!collapsed && anchor.target.ptr() == n && anchor.caret_offset() == offset) out += '^';
    if (caret.target.ptr() == n && caret.caret_offset() == offset) out += '|';
  }

  void put(std::string& out, const html::node* n) const {
    if (n->is_comment()) return;
    if (!n->is_element()) {
      tool::wchars units = n->get_text_slice();
      for (size_t i = 0; i <= units.length; ++i) {
        put_marks(out, n, int(i));
        if (i == units.length) break;
        char16_t c = units[i];
        if (c == u'\n') {
          out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
          out += char(c);
        } else {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
          out += code;
        }
      }
      return;
    }
    auto* e = static_cast<const html::element*>(n);
    tool::string tag = e->get_node_name();
    out += '<' + std::string(tag.c_str(), tag.length());
    for (const html::attribute_item& a : e->attributes.items)
      out += ' ' + std::string(html::attribute_name_of(a.name).c_str()) + "=\"" + test_support::ascii(a.value.to_slice()) + '"';
    out += '>';
    for (int i = 0; i <= e->child_count(); ++i) {
      put_marks(out, e, i);
      if (i < e->child_count()) put(out, e->child(i).ptr());
    }
    if (!e->is_br()) out += "</" + std::string(tag.c_str(), tag.length()) + '>';
  }
};

struct marked_case {
  const char* name;
  const char* content;
  // Empty when the step changes nothing and records nothing.
  const char* edited;
  const char* step;
};

using marked_step = std::function<bool(marked_page&)>;

template <size_t N>
void run_marked_cases(const marked_case (&cases)[N], const marked_step& step) {
  for (const marked_case& c : cases) {
    SCOPED_TRACE(c.name);
    marked_page p(c.content);
    const std::string before = p.dump();
    const bool done = step(p);
    p.settle();
    p.expect_step(done, before, p.marked(), c.edited, c.step);
  }
}

}  // namespace controls_test
