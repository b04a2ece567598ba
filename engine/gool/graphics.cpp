// The drawing surface's own state: the canvas text style in the state record, brushes applying
// themselves, and the back-end names that scripts use.
#include "gool/graphics.h"

#include "gool/brush.h"
#include "html/style/style.h"

namespace gool {

state_record::~state_record() {
  if (text_style) text_style->release();
}

void state_record::copy_from(const state_record& o) {
  layer_count = o.layer_count;
  if (o.text_style) o.text_style->add_ref();
  if (html::style* old = std::exchange(text_style, o.text_style)) old->release();
  global_alpha = o.global_alpha;
  composite_operation = o.composite_operation;
}

void graphics::set_fill_brush(brush* b) {
  if (b)
    b->apply_as_fill(this);
  else
    set_fill_color(std::nullopt);
}

void graphics::set_stroke(brush* b) {
  if (b)
    b->apply_as_stroke(this);
  else
    set_stroke_color(std::nullopt);
}

void graphics::set_text_style(html::style* style) {
  state_record& top = layer_count_ref();
  if (top.text_style == style) return;
  if (style) style->add_ref();
  if (html::style* old = std::exchange(top.text_style, style)) old->release();
}

html::style* graphics::get_text_style() { return layer_count_ref().text_style; }

void graphics::pop_counted_layers() {
  state_record& top = layer_count_ref();
  while (top.layer_count > 0) {
    int before = layer_depth();
    pop_layer();
    // A count out of step with the back end: stop unwinding this state's layers.
    if (layer_depth() >= before) break;
    --top.layer_count;
  }
}

void graphics::unwind_all() {
  pop_to_level(0);
  layer_count_ref().layer_count = 0;
  while (layer_depth() > 0) {
    int before = layer_depth();
    pop_layer();
    if (layer_depth() >= before) break;
  }
}

int graphics::pop_to_level(int level) {
  while (state_depth() > level) {
    pop_counted_layers();
    restore_state();
  }
  return state_depth();
}

int backend_code_of(tool::chars name) {
  struct entry {
    const char* name;
    int code;
  };
  static constexpr entry table[] = {
      {"raster", 1}, {"software", 1}, {"direct2d-warp", 2}, {"direct2d", 3},
      {"opengl", 5}, {"vulkan", 5},   {"metal", 7},         {"gpu", 9},
  };
  for (const entry& e : table)
    if (name == tool::chars(e.name)) return e.code;
  return 0;
}

}  // namespace gool
