// The plain text of a range as copying makes it. The caret positions are walked once; each
// character goes through a sink that follows the white-space rule of the element it is in
// (collapsing runs to one space, or keeping them with line feeds as "\r\n"), and drops what is
// not visible. A block's line break waits until the next text, the next block's end or the end
// of the range.
#include <cwctype>

#include "html/dom/caret_walker.h"
#include "html/dom/common_ancestors.h"
#include "html/layout/range_markup.h"
#include "html/markup/attribute_names.h"
#include "html/markup/ostream.h"
#include "html/style/style.h"

namespace html {

namespace {

constexpr int control_kind_image = 39;

class copied_text_sink {
public:
  copied_text_sink(ostream& out, view* v) : out_(out), view_(v) {}

  // Normal and nowrap collapse; pre and pre-wrap keep white space.
  void follow_white_space_of(element* e) {
    const style* s = e ? e->get_style(view_) : nullptr;
    int32_t ws = s ? s->white_space : style::unset;
    collapse_ = ws == style::unset || ws == 0 || ws == 1;
  }

  void put(char16_t c) {
    if (!visible) return;
    bool first = count_++ == 0;
    if (!collapse_) {
      previous_was_space_ = false;
      if (c == u'\n')
        out_.write_literal("\r\n");
      else
        out_.write_text(tool::wchars(&c, 1));
      return;
    }
    if (!std::iswspace(wint_t(c))) {
      out_.write_text(tool::wchars(&c, 1));
      previous_was_space_ = false;
    } else if (first) {
      out_.write_text(tool::wchars(&c, 1));
      previous_was_space_ = true;
    } else if (!previous_was_space_) {
      out_.write_literal(" ");
      previous_was_space_ = true;
    }
  }

  void line_break() { out_.write_literal("\r\n"); }
  void flush_pending_break() {
    if (!pending_break) return;
    pending_break = false;
    line_break();
  }

  void start_element(element* e) {
    follow_white_space_of(e);
    visible = e->is_visible_up_to(view_);
    previous_was_space_ = true;
    if (e->is_br()) line_break();
    if (e->get_control_kind() == control_kind_image)
      for (char16_t c : e->attributes.get(attribute::id_alt).to_slice()) put(c);
  }

  void end_element(element* e) {
    flush_pending_break();
    element* parent = e->parent();
    if (e->is_block_like(view_)) {
      follow_white_space_of(parent);
      previous_was_space_ = true;
      if (visible) pending_break = true;
    }
    visible = !parent || parent->is_visible_up_to(view_);
  }

  bool visible = true;
  bool pending_break = false;

private:
  ostream& out_;
  view* view_;
  bool collapse_ = true;
  bool previous_was_space_ = true;
  uint32_t count_ = 0;
};

}  // namespace

void range_to_text(view* v, ostream& out, const bookmark& start, const bookmark& end) {
  escape_scope plain(out, false);
  if (!start.is_live() || !end.is_live()) return;
  caret_walker walk(start, end, true);
  copied_text_sink sink(out, v);
  bookmark s = start.normalized_copy(), e = end.normalized_copy();
  if (s > e) s.swap(e);
  node* first = s.target.ptr();
  sink.follow_white_space_of(first->is_element() ? static_cast<element*>(first) : first->parent());
  node* common = common_ancestor_a(first, e.target.ptr());
  bookmark p;
  if (!common || !common->is_element()) {
    while (walk.next(p))
      if (char16_t c = walk.passed()) sink.put(c);
  } else {
    while (walk.next(p)) {
      node* n = p.target.ptr();
      char16_t c = walk.passed();
      if (c && n->is_text()) {
        sink.flush_pending_break();
        sink.put(c);
      }
      if (!n->is_element()) continue;
      auto* el = static_cast<element*>(n);
      if (p.same_as(el->make_start_position()))
        sink.start_element(el);
      else if (p.same_as(el->make_end_position()))
        sink.end_element(el);
    }
    sink.flush_pending_break();
  }
  if (char16_t c = walk.passed()) sink.put(c);
}

void elements_to_text(view* v, ostream& out, tool::slice<element_handle> elements) {
  for (const element_handle& e : elements) range_to_text(v, out, e->make_start_position(), e->make_end_position());
}

}  // namespace html
