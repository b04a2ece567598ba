// Caret positions of elements: the element's start and end positions and a position brought
// inside it, stepping a position one place on in document order (into and out of children,
// over a disabled element as one unit), which element positions are caret stops, and the
// element's first and last caret positions.
#include <algorithm>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {
namespace {

constexpr uint32_t caret_tag_blockquote = 46;
constexpr uint32_t caret_tag_figure = 121;

// Paragraph-like tags: no caret stop at their edges, nor beside them.
bool caret_is_paragraph_tag(const element* e) {
  if (!e) return false;
  uint32_t t = e->tag_id();
  return t == tag::id_p || t == tag::id_text || t == caret_tag_blockquote || t == tag::id_dd || t == tag::id_dt || t == tag::id_li;
}

bool caret_is_list_tag(uint32_t t) {
  return t == tag::id_ul || t == tag::id_ol || t == tag::id_dl || t == tag::id_table || t == caret_tag_figure;
}

bool caret_is_text_with_content(const node* n) { return n && n->is_text() && !n->is_blank(); }

// The levels from n up to e (0 for e itself), or -1 when n is not inside e.
int levels_below(const node* n, const element* e) {
  if (!n->is_inside(e, true)) return -1;
  int levels = 0;
  for (const node* p = n; p != e; p = p->parent()) ++levels;
  return levels;
}

// The node that follows (precedes) n in document order, never passing the document.
node* caret_adjacent_node(node* n, bool next) {
  for (; n && !n->is_document(); n = n->parent()) {
    node* s = next ? n->get_next_sibling() : n->get_previous_sibling();
    if (s) return s;
  }
  return nullptr;
}

// Stepped over as one unit: disabled, or atomic and itself editable.
bool caret_steps_as_unit(const element* e) {
  auto* self = const_cast<element*>(e);
  return self->is_disabled() || (e->is_atomic_inline(nullptr) && e->has_state(state::content_editable));
}

// One step over a unit: to its edge that way, and from there out of it.
bool caret_step_over(const element* e, bookmark& b, bool forward) {
  bookmark edge = forward ? e->make_end_position() : e->make_start_position();
  b = b.same_as(edge) ? e->get_position_in_parent(forward) : edge;
  return true;
}

// Whether the neighbour on one side keeps the caret off that edge of e.
bool caret_edge_blocked(const element* e, bool end) {
  element* sibling = end ? e->get_next_element_sibling() : e->get_previous_element_sibling();
  if (sibling) {
    if (sibling->is_text_block()) return true;
    node* inner = sibling->get_first_rendered_child();
    return inner && inner->is_element() && static_cast<element*>(inner)->is_text_block();
  }
  node* n = end ? e->get_next_sibling() : e->get_previous_sibling();
  return n && !n->is_blank();
}

bool caret_block_edge_accepts(element* e, bool end) {
  const style* s = e->get_style(nullptr);
  if (s->display == style::display_inline_block || s->display == style::display_inline_table || e->get_float_side(nullptr) != 0 ||
      e->is_out_of_flow(nullptr))
    return true;
  element* sibling = end ? e->get_next_element_sibling() : e->get_previous_element_sibling();
  if (caret_is_paragraph_tag(e) || caret_is_paragraph_tag(sibling)) return false;
  if (caret_is_list_tag(e->tag_id())) return !end || !e->get_next_element_sibling();
  return false;
}

}  // namespace

bookmark element::make_start_position() const { return bookmark::start_of(this); }

// After the last child; in an empty element (0, after), apart from its start position.
bookmark element::make_end_position() const {
  bookmark b = bookmark::start_of(this);
  b.pos = std::max(child_count() - 1, 0);
  b.after = true;
  return b;
}

bool element::is_position_at_start(const bookmark& b) const { return b.caret_offset() < 1; }

bool element::is_position_at_last(const bookmark& b) const { return b.after && b.at() == std::max(child_count() - 1, 0); }

int element::clamp_position(bookmark& b) const {
  if (b.pos != bookmark::unset && b.pos < 0) {
    b.pos = 0;
    b.after = false;
    return 0;
  }
  if (b.at() < child_count()) return 0;
  b.pos = child_count() - 1;
  b.after = true;
  return b.pos;
}

bool element::next_position(bookmark& b, char16_t& passed) const {
  passed = 0;
  if (caret_steps_as_unit(this)) return caret_step_over(this, b, true);
  int n = child_count();
  if (b.after) {
    b.after = false;
    b.pos = b.pos == bookmark::unset ? 1 : b.pos + 1;
    if (b.pos < n) return true;
    if (is_fragment_root() && n > 0) {
      node* next = caret_adjacent_node(children.last().ptr(), true);
      b = next ? next->get_position_in_parent(false) : bookmark();
      return true;
    }
    b = get_position_in_parent(true);
    return true;
  }
  int i = b.at();
  b = i >= 0 && i < n ? children[size_t(i)]->make_start_position() : make_end_position();
  return true;
}

bool element::previous_position(bookmark& b, char16_t& passed) const {
  passed = 0;
  if (caret_steps_as_unit(this)) return caret_step_over(this, b, false);
  int n = child_count(), i = b.at();
  if (b.after) {
    b = i >= 0 && i < n ? children[size_t(i)]->make_end_position() : make_start_position();
    return true;
  }
  if (i > 0 && i <= n) {
    b.pos = i - 1;
    b.after = true;
    return true;
  }
  if (is_fragment_root() && n > 0) {
    node* previous = caret_adjacent_node(children[0].ptr(), false);
    b = previous ? previous->get_position_in_parent(true) : bookmark();
    return true;
  }
  b = get_position_in_parent(false);
  return true;
}

bool element::is_position_at_end(const bookmark& b) const {
  if (b.same_as(make_end_position())) return true;
  return b.same_as(make_start_position()) && is_atomic_inline(nullptr);
}

bool element::advance_position_into(const bookmark& b) const {
  auto* self = const_cast<element*>(this);
  int kind = get_pseudo_kind();
  if ((kind == int(tag::id_before) || kind == int(tag::id_after)) && parent() && parent()->is_br()) return false;
  bool end = b.same_as(make_end_position());
  if (!end && !b.same_as(make_start_position())) return false;
  if (is_br()) return !caret_is_text_with_content(end ? get_next_sibling() : get_previous_sibling());
  if (is_atomic_inline(nullptr)) return true;
  if (caret_edge_blocked(this, end)) return false;
  return self->is_non_inline_box(nullptr) && caret_block_edge_accepts(self, end);
}

bookmark element::first_caret_position() const { return caret_stop_from(make_start_position(), true); }

bookmark element::last_caret_position() const { return caret_stop_from(make_end_position(), false); }

bookmark element::caret_stop_from(bookmark from, bool forward) const {
  if (is_atomic_inline(nullptr)) return from;
  // Each step moves on in document order within the element, so the walk ends. A step into a
  // child or out to the parent changes the depth below the element by one: only other steps
  // climb to the element again, or a deeply nested tree would cost its depth at every step.
  int depth = from.is_valid() ? levels_below(from.target.ptr(), this) : -1;
  for (bookmark b = from; depth >= 0;) {
    if (b.target->advance_position_into(b)) return b;
    bookmark next = b;
    char16_t passed = 0;
    if (!(forward ? b.target->next_position(next, passed) : b.target->previous_position(next, passed)) || next.same_as(b) ||
        !next.is_valid())
      break;
    node* at = b.target.ptr();
    node* to = next.target.ptr();
    if (to->parent() == at)
      ++depth;
    else if (to != at && at->parent() == to)
      --depth;
    else if (to != at)
      depth = levels_below(to, this);
    b = next;
  }
  return from;
}

bool element::move_caret_position(view* v, bookmark& b, int kind, tool::array<char16_t>*) const {
  char16_t passed = 0;
  bool rtl = false;
  if (kind == 0 || kind == 1) {
    const style* s = const_cast<element*>(this)->get_style(v);
    rtl = s && s->direction == 1;
  }
  switch (kind) {
    case 0: return rtl ? next_position(b, passed) : previous_position(b, passed);
    case 1: return rtl ? previous_position(b, passed) : next_position(b, passed);
    case 2: return next_position(b, passed);
    case 3: return previous_position(b, passed);
    default: return true;
  }
}

}  // namespace html
