// The plain editor's caret: it steps from caret stop to caret stop through the lines' layout
// (a line is a text block and holds no inline elements to pass over), is drawn as a bar in the
// blink's shown phase, and always has a line to stand on.
#include "gool/graphics.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/dom/text_position.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace html::behavior {

namespace {

constexpr int previous_caret_stop = 0, next_caret_stop = 1;
constexpr int32_t plain_caret_shown = 2;

}  // namespace

bool plaintext_ctl::step_caret_forward(view* v, bookmark& b) {
  return element::move_caret_within(v, get_root(), b, next_caret_stop, {});
}

bool plaintext_ctl::step_caret_backward(view* v, bookmark& b) {
  return element::move_caret_within(v, get_root(), b, previous_caret_stop, {});
}

bool plaintext_ctl::ensure_editable_content(view* v, bookmark& b) {
  if (!element_) return false;
  if (element_->child_count() > 0 && element_->first_caret_position().is_live()) return false;
  element_handle line(new element(tag::id_text));
  element_->append_child(node_handle(line.ptr()), v);
  if (v) {
    element_->ensure_layout(v);
    line->ensure_layout(v);
  }
  b = line->first_caret_position();
  return true;
}

bool plaintext_ctl::draw_caret(view* v, gool::graphics* gx, const text_position& p) {
  if (caret_phase != plain_caret_shown) return true;
  gool::rect r = p.caret_rect();
  // A caret box may come without width; the bar is one pixel then.
  if (r.right <= r.left) r.right = r.left + 1;
  gx->fill_rect_color(r, caret_color(v));
  return true;
}

bool plaintext_ctl::is_spell_check_enabled() {
  return element_ && element_->attributes.get_bool(attribute_id_of_cstr("spellcheck"), false);
}

}  // namespace html::behavior
