// Box-tree dumps: walked on an explicit stack, so deep trees dump without deep recursion; a
// text block shows its lines.
#include "box_tree_text.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_block.h"
#include "html/markup/attribute_names.h"
#include "tool/text/text_ops.h"

namespace box_tree {

namespace {

std::string dump_ascii(const tool::ustring& s) {
  std::string out;
  for (size_t i = 0; i < s.length(); ++i) out += s.c_str()[i] < 0x80 ? char(s.c_str()[i]) : '?';
  return out;
}

// An id wins over a class, and of several classes only the first is shown: a DIV with class "a b"
// and no id gives "div.a".
std::string dump_name(html::element* e) {
  tool::string tag = e->get_node_name();
  std::string out(tag.c_str(), tag.length());
  for (char& c : out) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  tool::ustring id = e->attributes.get(html::attribute::id_id);
  if (id.length()) return out + "#" + dump_ascii(id);
  std::string cls = dump_ascii(e->attributes.get(html::attribute::id_class));
  if (size_t sp = cls.find(' '); sp != std::string::npos) cls.resize(sp);
  return cls.empty() ? out : out + "." + cls;
}

template <class T>
void dump_quad(std::string& out, const char* label, const T (&q)[4]) {
  // Leaves out a quad only when all four edges are zero; a single set edge still writes all four
  // numbers, as in "0,4,0,0".
  if (!q[0] && !q[1] && !q[2] && !q[3]) return;
  out += std::string(" ") + label + "=" + std::to_string(q[0]) + "," + std::to_string(q[1]) + "," +
         std::to_string(q[2]) + "," + std::to_string(q[3]);
}

void dump_line(std::string& out, html::view* v, html::element* e, int depth) {
  out.append(size_t(depth) * 2, ' ');
  out += dump_name(e) + " kind=" + std::to_string(e->get_layout_kind());
  // The layout pointer is dereferenced below, so an element without layout data has to end its
  // line here.
  if (!e->has_layout_data()) {
    out += " (no box)\n";
    return;
  }
  const html::layout_data& d = *e->layout;
  gool::point p = e->get_offset_position(v);
  // read_lines() parses this exact form, " at X,Y size WxH", and takes the first " at " in the
  // line, so a change here needs the same change there.
  out += " at " + std::to_string(p.x) + "," + std::to_string(p.y) + " size " + std::to_string(d.content_width) +
         "x" + std::to_string(d.content_height);
  dump_quad(out, "margin", d.margins);
  dump_quad(out, "border", d.borders);
  dump_quad(out, "padding", d.paddings);
  dump_quad(out, "inner-border", d.inner_borders);
  dump_quad(out, "inner-padding", d.inner_paddings);
  // A positioned element: where its stacking root places it.
  html::element* root = e->layer_root_link();
  if (root && root->has_layout_data() && root->layout->positioned) {
    gool::point at = root->layout->positioned->get_positioned_child_position(e);
    out += " placed " + std::to_string(at.x) + "," + std::to_string(at.y) + " in " + dump_name(root);
  }
  out += "\n";
}

std::string dump_utf8(tool::wchars text) {
  tool::string s = tool::to_utf8_bom(text, false);
  return std::string(s.c_str(), s.length());
}

// A text block's lines: rectangle from the items' extents, baseline, character range and text
// (an inline element shows as "#", a line end as "/"); then per item its bidi level and font.
void dump_text_lines(std::string& out, const html::tflow::text_flow& f, int depth) {
  for (const html::tflow::text_line& l : f.lines) {
    float left = 0, right = 0;
    bool any = false;
    std::string items;
    // last_item is inclusive, whereas end_char below is exclusive. Both loops also stop at the end
    // of their arrays.
    for (int32_t i = l.first_item; i <= l.last_item && size_t(i) < f.line_items.length(); ++i) {
      const html::tflow::line_item& it = f.line_items[size_t(i)];
      float w = html::line_item_width(f, it);
      // The x of a right-to-left item is its right edge: with x 100 and width 30 it covers 70 to
      // 100.
      float a = it.is_rtl() ? it.x - w : it.x;
      // The first item sets the extent instead of widening it; otherwise a line starting at 40
      // would report the initial 0 as its left.
      left = any ? std::min(left, a) : a;
      right = any ? std::max(right, a + w) : a + w;
      any = true;
      items += " " + std::to_string(it.level) + ":" + (it.font ? dump_utf8(it.font->family_name()) : std::string("-"));
    }
    std::u16string text;
    for (uint32_t c = l.first_char; c < l.end_char && c < f.text.length(); ++c)
      text += f.text[c] == 0 ? u'#' : f.text[c] == u'\n' ? u'/' : f.text[c];
    out.append(size_t(depth) * 2, ' ');
    // The width is rounded from the unrounded edges, so left plus size can differ by one from the
    // rounded right edge.
    out += "line at " + std::to_string(int(std::lround(left))) + "," + std::to_string(l.top) + " size " +
           std::to_string(int(std::lround(right - left))) + "x" + std::to_string(l.height) + " baseline " +
           std::to_string(l.baseline) + " chars " + std::to_string(l.first_char) + "-" + std::to_string(l.end_char) +
           " \"" + dump_utf8(tool::wchars(text.data(), text.size())) + "\" items" + items + "\n";
  }
}

// The members of a row or column by name, "-" for a null entry.
std::string dump_members(const html::element_list& members) {
  std::string out;
  for (const html::element_handle& m : members) out += " " + (m ? dump_name(m.ptr()) : std::string("-"));
  return out;
}

// A block's or flow's rows and columns (one with layout children) as its class answers them: the counts, then each row
// with its y extent and each column with its x extent ("none" when it gives no extent).
void dump_rows_and_columns(std::string& out, html::element* e, int depth) {
  // Depends on the order of the layout kinds: those after kind_vertical_wrap print no rows or
  // columns.
  if (e->get_layout_kind() > html::kind_vertical_wrap) return;
  const html::element_class& k = e->klass();
  const int32_t rows = k.get_row_count(*e), columns = k.get_column_count(*e);
  out.append(size_t(depth) * 2, ' ');
  out += "rows " + std::to_string(rows) + " columns " + std::to_string(columns) + "\n";
  // Axis 0 lists all rows, then axis 1 all columns. The extent a..b is printed only if the class
  // reports one.
  for (int axis = 0; axis < 2; ++axis)
    for (int32_t i = 0; i < (axis == 0 ? rows : columns); ++i) {
      html::element_list members;
      int32_t a = 0, b = 0;
      bool extent = axis == 0 ? k.get_row_extent(*e, i, a, b) : k.get_column_extent(*e, i, a, b);
      if (axis == 0) k.get_row_elements(*e, i, members);
      else k.get_column_elements(*e, i, members);
      out.append(size_t(depth) * 2, ' ');
      out += std::string(axis == 0 ? "row " : "column ") + std::to_string(i) + (axis == 0 ? " y " : " x ") +
             (extent ? std::to_string(a) + ".." + std::to_string(b) : std::string("none")) + ":" + dump_members(members) +
             "\n";
    }
}

}  // namespace

// Prints a box before its descendants. Children are pushed last to first, so for A, B, C the stack
// yields A with its whole subtree, then B, then C. How an element's children are found depends on
// its layout: text runs, table content or layout children.
std::string dump(html::view* v, html::element* root, detail level) {
  std::string out;
  std::vector<std::pair<html::element*, int>> stack{{root, 0}};
  while (!stack.empty()) {
    // Copies the entry, because pop_back() destroys it and the pushes below may reallocate the
    // stack.
    auto [e, depth] = stack.back();
    stack.pop_back();
    dump_line(out, v, e, depth);
    // The type check must come before the cast to block_layout_data. Rows and columns go directly
    // below the box's own line, ahead of its children.
    if (level == detail::rows_and_columns && e->has_layout_data() &&
        e->layout->is_of_type(html::block_layout_data::block_type_id()) &&
        !static_cast<const html::block_layout_data&>(*e->layout).layout_children.is_empty())
      dump_rows_and_columns(out, e, depth + 1);
    if (e->has_layout_data() && e->layout->is_of_type(html::tflow::text_flow::text_flow_type_id())) {
      const auto& f = static_cast<const html::tflow::text_flow&>(*e->layout);
      dump_text_lines(out, f, depth + 1);
      // The atomic inline elements, placed in the text as U+0000.
      for (size_t i = f.runs.length(); i-- > 0;) {
        const html::tflow::text_run& r = f.runs[i];
        // Pushes a run's element only if the run starts at a U+0000 within the text; the bounds
        // check must precede the read of that character.
        if (r.node && r.node->is_element() && r.start < f.text.length() && f.text[r.start] == 0)
          stack.push_back({static_cast<html::element*>(r.node.ptr()), depth + 1});
      }
      continue;
    }
    // Row groups hold their rows in their cell grid, rows their cells as element children.
    if (e->is_table_body() || e->is_table_row()) {
      html::element_list kids;
      // A table body's class collects its rows. A row's cells are filtered here, so children
      // without layout data are left out entirely instead of showing as "(no box)".
      if (e->is_table_body()) e->klass().collect_element_children(*e, kids);
      else
        for (const html::node_handle& n : e->children)
          if (n->is_element() && static_cast<html::element*>(n.ptr())->has_layout_data())
            kids.push(html::element_handle(static_cast<html::element*>(n.ptr())));
      // Null entries in the collected list are skipped.
      for (size_t i = kids.length(); i-- > 0;)
        if (kids[i]) stack.push_back({kids[i].ptr(), depth + 1});
      continue;
    }
    // Elements with no box or another kind of layout end here as leaves: their own line is
    // written, but nothing below them is visited.
    if (!e->has_layout_data() || !e->layout->is_of_type(html::block_layout_data::block_type_id())) continue;
    const auto& children = static_cast<const html::block_layout_data&>(*e->layout).layout_children;
    for (size_t i = children.length(); i-- > 0;) stack.push_back({children[i].ptr(), depth + 1});
  }
  return out;
}

}  // namespace box_tree
