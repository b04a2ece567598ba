// The parts the blocks' and flows' rows and columns share.
#include "html/layout/rows_columns.h"

#include <algorithm>

#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"

namespace html {

const element_list& rows_columns_children(const element& e) {
  // Shared by all callers that have no block record, so the returned reference stays valid after
  // the call.
  static const element_list none;
  // The type test has to come before the static_cast below, which does no checking itself.
  if (!e.has_layout_data() || !e.layout->is_of_type(block_layout_data::block_type_id())) return none;
  return static_cast<const block_layout_data&>(*e.layout).layout_children;
}

element* rows_columns_child(const element_list& children, int32_t index) {
  if (index < 0 || size_t(index) >= children.length()) return nullptr;
  return children[size_t(index)].ptr();
}

namespace {

void margin_range(view* v, element& c, int axis, int32_t& a, int32_t& b) {
  gool::rect box = c.margin_box(v, 1);
  a = axis == 0 ? box.left : box.top;
  b = axis == 0 ? box.right : box.bottom;
}

}  // namespace

bool margin_extent(const element& container, element& child, int axis, int32_t& a, int32_t& b) {
  view* v = container.get_document_view();
  if (!v) return false;
  margin_range(v, child, axis, a, b);
  return true;
}

// With no children the result is 0, 0 and still true. When the view is missing, a and b are left
// as the caller set them.
bool merged_margin_extent(const element& container, const element_list& children, int axis, int32_t& a, int32_t& b) {
  view* v = container.get_document_view();
  if (!v) return false;
  int32_t start = 0, end = 0;
  for (size_t i = children.length(); i-- > 0;) {
    element* c = children[i].ptr();
    if (!c) continue;
    int32_t cs = 0, ce = 0;
    margin_range(v, *c, axis, cs, ce);
    // Children at 10..20, 5..5 and 30..40 are taken from the last: 30..40 comes first, 5..5 is
    // skipped as empty, and 10..20 widens the range to 10..40. If every child is empty, each
    // replaces the one before, so the first child's position remains.
    if (start >= end) {
      start = cs;
      end = ce;
    } else if (cs < ce) {
      start = std::min(start, cs);
      end = std::max(end, ce);
    }
  }
  a = start;
  b = end;
  return true;
}

bool layout_child_under(element& e, view* v, gool::point p, int32_t& index) {
  // The hit may lie deep inside a child, so the loop below climbs until the layout parent is e. A
  // hit on e itself, or a climb that runs out of parents, counts as no child.
  element* hit = e.klass().find_at_point(e, v, p, 0, true);
  while (hit && hit != &e && hit->get_layout_parent() != &e) hit = hit->get_layout_parent();
  if (!hit || hit == &e) return false;
  const element_list& children = rows_columns_children(e);
  for (size_t i = 0; i < children.length(); ++i)
    if (children[i].ptr() == hit) {
      index = int32_t(i);
      return true;
    }
  return false;
}

}  // namespace html
