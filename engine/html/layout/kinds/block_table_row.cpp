// Table rows: re-classing, and laying out through the table that holds them.
#include "html/layout/kinds/block_table_row.h"

#include "html/layout/table/table_layout_data.h"
#include "html/markup/tags.h"

namespace html {

const block_table_row& block_table_row::instance() {
  static const block_table_row k;
  return k;
}

bool block_table_row::ensure_laid_out(element& e, view* v) const {
  // The walk starts at the parent and stops at the first table tag, so a row of a nested table
  // never asks the outer table; with no table above, the row reports success.
  for (element* p = e.parent(); p; p = p->parent())
    if (p->tag_id() == tag::id_table) return p->klass().ensure_laid_out(*p, v);
  return true;
}

void element::morph_to_table_row(view*) {
  // The class alone does not prove the record fits, so both are tested; a row that passes keeps
  // its present record.
  if (&klass() == &block_table_row::instance() && layout && layout->is_of_type(table_row_layout_data::row_type_id())) return;
  internal_flags |= flag::has_layout_object;
  reclass(block_table_row::instance());
  layout = new table_row_layout_data();
}

}  // namespace html
