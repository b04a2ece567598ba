// The markup of a range and of table cells. A range is written by walking its caret positions:
// the characters each step passes over, a start tag where a position is an element's start, an
// end tag where it is after an element's last child; a node that lies wholly inside the range
// is written in one piece and stepped over, so a long selection costs its nodes, not its
// characters. The tags of the elements that enclose the
// start are written before the walk, and the elements still open when it ends are closed after
// it; where the fragment markers go around them follows from where the range starts and ends
// (inside a text, at its edge, at an element's edge). A stack of the nodes opened keeps the
// output balanced whatever the range.
#include "html/layout/range_markup.h"

#include "html/dom/caret_walker.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/markup_wrapper.h"
#include "html/dom/text.h"
#include "html/markup/ostream.h"
#include "html/markup/tags.h"

namespace html {

namespace {

element* element_of_node(node* n) { return n->is_element() ? static_cast<element*>(n) : n->parent(); }

bool is_raw_text_element(const element* e) { return e && tag_content_model(int32_t(e->tag_id())) == tag::content_raw_text; }

class range_markup_writer {
public:
  range_markup_writer(ostream& out, bool markers) : out_(out), markers_(markers) {}

  void marker(const char* text) {
    flush();
    if (!markers_) return;
    out_.write_literal(tool::chars(text));
  }

  // A character of the node, collected into runs written in one piece; escaped unless the
  // node is the text of a raw-text element.
  void character(const node* n, char16_t c) {
    // A comment's text is written only inside its "<!--" and "-->".
    if (n->is_comment() && (open_.is_empty() || open_.last() != n)) return;
    bool escaped = n->is_comment() || !is_raw_text_element(n->parent());
    if (!run_.is_empty() && escaped != run_escaped_) flush();
    run_escaped_ = escaped;
    run_.push(c);
  }

  // The start tag (or the comment's opening) of the node, remembered as open unless void.
  void open(const node* n) {
    flush();
    if (n->is_comment()) {
      out_.write_literal("<!--");
    } else {
      auto* e = static_cast<const element*>(n);
      if (is_markup_wrapper(*e) || !e->emit_start_tag(out_)) return;
    }
    open_.push(n);
  }

  // The end tag of the node when it is the innermost open one; an end whose start lies
  // outside the output is left out.
  void close(const node* n) {
    if (open_.is_empty() || open_.last() != n) return;
    flush();
    write_end(n);
    open_.pop();
  }

  // Closes the open nodes down to (not including) the bottom one when keep_bottom.
  void close_open(bool keep_bottom, const node* bottom) {
    flush();
    while (!open_.is_empty() && !(keep_bottom && open_.last() == bottom)) write_end(open_.pop());
  }

  ostream& output() { return out_; }

  // The enclosing elements of n from below a down to n itself (when include_self), outermost
  // first.
  void open_chain(element* from, const node* a) {
    tool::array<element*> chain;
    for (element* e = from; e && e != a; e = e->parent()) chain.push(e);
    for (size_t i = chain.length(); i-- > 0;) open(chain[i]);
  }

  // A whole text of a node, or a whole subtree, written at once.
  void whole_text(const node* n, tool::wchars text) {
    for (char16_t c : text) character(n, c);
  }
  void whole_element(const element* e) {
    flush();
    e->emit_html(out_);
  }

  void flush() {
    if (run_.is_empty()) return;
    if (run_escaped_)
      out_.write_escaped(run_.to_slice());
    else
      out_.write_text(run_.to_slice());
    run_.resize(0);
  }

private:
  void write_end(const node* n) {
    if (n->is_comment())
      out_.write_literal("-->");
    else
      static_cast<const element*>(n)->emit_end_tag(out_);
  }

  ostream& out_;
  bool markers_;
  tool::array<char16_t> run_;
  bool run_escaped_ = true;
  tool::array<const node*> open_;
};

bool at_node_start(const bookmark& b) { return b.same_as(b.target->make_start_position()); }
bool at_node_end(const bookmark& b) { return b.same_as(b.target->make_end_position().normalized_copy()); }

// The tags and marker before the walk, by where the range starts.
void write_start_side(range_markup_writer& w, const bookmark& s, element* a, bool a_tags) {
  node* n = s.target.ptr();
  if (n == a && at_node_start(s)) {
    // The walk writes A's start tag at S, inside the fragment.
    w.marker(fragment_start_marker);
    return;
  }
  if (a_tags) w.open(a);
  if (at_node_start(s) && n->is_text()) {
    w.marker(fragment_start_marker);
    w.open_chain(n->parent(), a);
  } else if (at_node_start(s) && n->is_element()) {
    w.marker(fragment_start_marker);
    // The element's own start tag is the walk's, at S.
    if (!n->is_atomic_inline(nullptr)) w.open_chain(n->parent(), a);
  } else {
    w.open_chain(element_of_node(n), a);
    w.marker(fragment_start_marker);
  }
}

// The tags and marker after the walk, by where the range ends: the tags of what the range
// ends inside are part of the fragment when it ends at the edge of a text or an element.
void write_end_side(range_markup_writer& w, const bookmark& e, element* a) {
  node* n = e.target.ptr();
  bool at_edge = at_node_end(e) && (n->is_text() || n->is_element());
  if (n->is_comment()) w.close(n);
  if (at_edge && n != a) w.close_open(true, a);
  w.marker(fragment_end_marker);
  w.close_open(false, nullptr);
}

// Whether the node ends before the range does, so that from its start on it is written whole.
bool ends_inside(const node* n, const bookmark& end) { return bookmark::compare(n->make_end_position(), end) < 0; }

void walk_range(range_markup_writer& w, caret_walker& walk, element* a, const bookmark& end) {
  bookmark p;
  const node* just_started = nullptr;
  bool a_opened_here = false;
  while (walk.next(p)) {
    node* n = p.target.ptr();
    if (char16_t c = walk.passed()) w.character(n, c);
    // Nodes that lie wholly inside the range are written in one piece and stepped over.
    bool whole_text = n->is_text() && n->get_text_slice().length > 0;
    if ((whole_text || n->is_element()) && at_node_start(p) && ends_inside(n, end)) {
      if (whole_text)
        w.whole_text(n, n->get_text_slice());
      else
        w.whole_element(static_cast<element*>(n));
      walk.skip_to(n->make_end_position());
      just_started = nullptr;
      continue;
    }
    bool started_here = just_started == n;
    just_started = nullptr;
    if (n->is_comment()) {
      if (at_node_start(p)) w.open(n);
      if (p.same_as(n->make_end_position())) w.close(n);
      continue;
    }
    if (!n->is_element()) continue;
    auto* e = static_cast<element*>(n);
    if (at_node_start(p)) {
      w.open(e);
      just_started = e;
      a_opened_here = a_opened_here || e == a;
    } else if (p.same_as(e->make_end_position())) {
      // An element stepped over as one unit (disabled, atomic) is written whole.
      if (started_here && e->child_count() > 0) {
        w.flush();
        e->emit_children(w.output());
      }
      // A's end tag comes after the end marker unless the walk opened A.
      if (e != a || a_opened_here) w.close(e);
    }
  }
  if (char16_t c = walk.passed()) w.character(p.target ? p.target.ptr() : a, c);
}

}  // namespace

void range_to_html(ostream& out, const bookmark& start, const bookmark& end, element* context) {
  range_markup_writer w(out, context != nullptr);
  if (!start.is_live() || !end.is_live()) {
    w.marker(fragment_start_marker);
    w.marker(fragment_end_marker);
    return;
  }
  bookmark s = start.normalized_copy(), e = end.normalized_copy();
  if (s > e) s.swap(e);
  node* common = common_ancestor_a(s.target.ptr(), e.target.ptr());
  caret_walker walk(s, e, true);
  if (!common || !common->is_element()) {
    // Inside one text: its characters alone.
    w.marker(fragment_start_marker);
    bookmark p;
    while (walk.next(p))
      if (char16_t c = walk.passed()) w.character(s.target.ptr(), c);
    if (char16_t c = walk.passed()) w.character(s.target.ptr(), c);
    w.flush();
    w.marker(fragment_end_marker);
    return;
  }
  auto* a = static_cast<element*>(common);
  write_start_side(w, s, a, context && a->is_inside(context, true));
  walk_range(w, walk, a, e);
  write_end_side(w, e, a);
}

void cells_to_html(ostream& out, tool::slice<element_handle> cells) {
  out.write_literal("<table>");
  out.write_literal(tool::chars(fragment_start_marker));
  bool row_open = false;
  int32_t row_index = 0;
  for (const element_handle& cell : cells) {
    element* row = cell->parent();
    int32_t index = row ? row->get_index() : -1;
    if (!row_open || index != row_index) {
      if (row_open) out.write_literal("</tr>");
      out.write_literal("<tr>");
      row_open = true;
      row_index = index;
    }
    cell->emit_html(out);
  }
  if (row_open) out.write_literal("</tr>");
  out.write_literal(tool::chars(fragment_end_marker));
  out.write_literal("</table>");
}

}  // namespace html
