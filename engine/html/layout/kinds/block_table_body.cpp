// Table row groups: re-classing, their element children (the rows) and the step that trims the
// grid once all rows are in.
#include "html/layout/kinds/block_table_body.h"

#include "html/layout/table/table_body_data.h"

namespace html {

const block_table_body& block_table_body::instance() {
  static const block_table_body k;
  return k;
}

block_table_body::layout_data* block_table_body::data_of(const element& e) {
  if (!e.layout || !e.layout->is_of_type(layout_data::body_type_id())) return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

void block_table_body::collect_element_children(const element& e, element_list& out) const {
  // Rows that only spans made have no element; walkers of the children never see them.
  if (layout_data* d = data_of(e))
    for (const table_row& r : d->grid.rows)
      if (r.row_element) out.push(r.row_element);
}

void block_table_body::finish_layout_setup(element& e, view*) const {
  if (layout_data* d = data_of(e)) d->grid.trim_rows();
}

void element::morph_to_table_body(view*) {
  if (&klass() == &block_table_body::instance() && block_table_body::data_of(*this)) return;
  internal_flags |= flag::has_layout_object;
  reclass(block_table_body::instance());
  layout = new table_body_layout_data(find_table_columns(this));
}

}  // namespace html
