// A laid-out page with a plain-text editor on the element "ed", and its lines as
// text: each child a line ("|" between them), a line's text node in quotes, "_" for a line
// without one, and anything else named, so that a stray node shows.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "controls_page.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"

namespace controls_test {

struct plaintext_page : controls_page {
  // The master sheet gives the element its editor; a text given replaces the line it starts with.
  explicit plaintext_page(const std::u16string& text = u"", const std::string& attributes = "")
      : controls_page("<plaintext id=ed " + attributes + "></plaintext>") {
    editor = control_of<html::behavior::plaintext_ctl>(root());
    if (editor && !text.empty()) editor->set_value(v(), root(), tool::value::make_string(tool::wchars(text.data(), text.size())));
    settle();
  }
  html::element* root() const { return at(u"ed"); }
  // Every child replaced by lines of those texts; null makes a line without a text node.
  void set_lines(std::initializer_list<const char16_t*> texts) {
    root()->remove_children_range(0, root()->child_count(), v());
    for (const char16_t* t : texts) {
      html::element_handle line(new html::element(html::tag::id_text));
      if (t) line->append_child(html::node_handle(new html::text(t)), nullptr);
      root()->append_child(html::node_handle(line), v());
    }
  }
  // Every child removed, then the text's lines with the selection the offsets give.
  void reset(const char16_t* text, int32_t start = html::behavior::no_text_offset, int32_t end = html::behavior::no_text_offset) {
    root()->remove_children_range(0, root()->child_count(), v());
    editor->set_content(v(), text, start, end);
  }
  std::string lines() const {
    std::string out;
    for (const html::node_handle& n : root()->children) {
      if (!out.empty()) out += "|";
      if (!n->is_element() || static_cast<html::element*>(n.ptr())->tag_id() != html::tag::id_text) {
        out += "<stray>";
        continue;
      }
      const auto* line = static_cast<html::element*>(n.ptr());
      if (line->children.is_empty()) out += "_";
      for (const html::node_handle& c : line->children)
        out += c->is_text() ? "'" + escaped(c->get_text_slice()) + "'" : "<node>";
    }
    return out;
  }
  // Printable ASCII as is, every other unit as \uXXXX.
  static std::string escaped(tool::wchars chars) {
    std::string out;
    char unit[8];
    for (char16_t c : chars) {
      if (c >= 0x20 && c < 0x7F) {
        out += char(c);
        continue;
      }
      std::snprintf(unit, sizeof unit, "\\u%04x", unsigned(c));
      out += unit;
    }
    return out;
  }
  // The position in line i's text node, or on the line itself when it has none.
  html::bookmark in_line(int i, int pos, bool after = false) const {
    html::element* line = root()->nth_element_child(i);
    if (line->children.is_empty()) return {html::node_handle(line), 0, false};
    return {line->child(0), pos, after};
  }
  std::string line_position(const html::bookmark& b) const {
    int32_t line = 0, position = 0;
    if (!editor->line_position_of(b, line, position)) return "none";
    return std::to_string(line) + ":" + std::to_string(position);
  }
  std::string selection() const {
    return line_position(editor->get_anchor()) + "-" + line_position(editor->get_caret());
  }

  html::behavior::plaintext_ctl* editor;
};

}  // namespace controls_test
