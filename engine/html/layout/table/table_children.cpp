// A table's children sorted into row groups as they arrive: TBODYs before the footers, headers
// and footers in order, rows into the last row group when it is an anonymous one, else into a
// new anonymous one, everything else (with a warning unless it is a caption) into the table's
// own flow.
#include <algorithm>

#include "html/layout/layout_kind.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_layout_data.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/debug_printf.h"

namespace html {

namespace {

bool table_child_is_row_group(const style* s) {
  return s && (s->display == style::display_table_body || s->flow == kind_table_body);
}

bool table_child_is_row(const style* s) {
  return s && (s->display == style::display_table_row || s->flow == kind_table_row);
}

// Where a row group goes among the layout children; -1 when the table does not take it.
int32_t table_row_group_position(const element_list& children, const element* group) {
  uint32_t tag = group->tag_id();
  if (tag == tag::id_thead || tag == tag::id_tfoot) return int32_t(children.length());
  if (tag != tag::id_tbody) return -1;
  // After the last child that is not a footer: before the footers, even when they are all there is.
  for (size_t i = children.length(); i-- > 0;)
    if (children[i]->tag_id() != tag::id_tfoot) return int32_t(i + 1);
  return 0;
}

}  // namespace

int32_t table_layout_data::append_layout_child(view* v, element* table, element* child) {
  const style* s = child->ensure_style(v);
  if (table_child_is_row_group(s)) {
    int32_t at = table_row_group_position(layout_children, child);
    if (at < 0) return unset;
    layout_children.insert(size_t(at), element_handle(child));
    for (size_t i = size_t(at); i < layout_children.length(); ++i) layout_children[i]->layout_index = int32_t(i);
    if (!child->parent()) child->set_parent_link(table);
    child->set_parent(table);
    child->morph_to_table_body(v);
    drop_measures();
    return unset;
  }
  if (table_child_is_row(s)) {
    element* group = layout_children.is_empty() ? nullptr : layout_children.last().ptr();
    // A row group of the markup builds its grid from its own rows alone: a row put in the table
    // after it (by a script) starts an anonymous one, as the parser opens an implied TBODY.
    if (!group || !group->is_table_body() || !group->has_flag(flag::synthetic_structure)) {
      element_handle anonymous(new element(tag::id_tbody));
      anonymous->internal_flags |= flag::synthetic_structure;
      block_layout_data::append_layout_child(v, table, anonymous.ptr());
      anonymous->morph_to_table_body(v);
      group = anonymous.ptr();
    }
    child->extras().owner_link = group;
    group->layout->append_layout_child(v, group, child);
    drop_measures();
    return unset;
  }
  if (child->tag_id() != tag::id_caption)
    debug_printf(debug_source::dom, debug_severity::warning, "<%s> element is not expected in <table>\n",
                 child->get_node_name().c_str());
  return block_layout_data::append_layout_child(v, table, child);
}

void table_layout_data::reset_layout() {
  // The row groups' grids index the columns emptied here: they are rebuilt with them.
  for (const element_handle& c : layout_children)
    if (c->is_table_body()) c->drop_layout(nullptr);
  block_layout_data::reset_layout();
  table_columns->items.clear();
  children_left_extent = children_right_extent = 0;
}

void table_layout_data::drop_measures() {
  drop_intrinsic_sizes();
  table_columns->drop_measures();
  for (const element_handle& c : layout_children)
    if (c->layout) c->layout->drop_intrinsic_sizes();
}

}  // namespace html
