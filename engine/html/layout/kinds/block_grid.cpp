// Grids: the shared class instance, re-classing, the grid's layout record and its painting,
// which is the block's: children in order, culled by their boxes.
#include "html/layout/kinds/block_grid.h"

namespace html {

const block_grid& block_grid::instance() {
  static const block_grid k;
  return k;
}

const void* grid_layout_data::grid_type_id() {
  static const char id = 0;
  return &id;
}

void grid_layout_data::reset_layout() {
  for (size_t i = cells.length(); i-- > 0;)
    if (cells[i].element) cells[i].element->reset_owner();
  cells.clear();
  columns = grid_track_list();
  rows = grid_track_list();
  block_layout_data::reset_layout();
}

block_grid::layout_data* block_grid::data_of(const element& e) {
  if (!e.layout || !e.layout->is_of_type(layout_data::grid_type_id())) return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

block_layout_data& block_grid::morph(element& e) {
  if (&e.klass() == &instance())
    if (layout_data* d = data_of(e)) return *d;
  e.internal_flags |= flag::has_layout_object;
  if (&e.klass() != &instance()) e.reclass(instance());
  tool::handle<html::layout_data> fresh(new layout_data());
  e.layout = fresh;
  return *data_of(e);
}

void block_grid::draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const {
  if (data_of(e)) block::draw_content(e, v, gx, origin, clip);
}

}  // namespace html
