// Text layouts through the graphics table: made by an element's view and styled as a child of
// the element, measured, laid out in a box and drawn at an alignment point.
#include <string>

#include "api/entry_frame.h"
#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "html/view/view.h"

namespace graphics_api {

namespace {

// Characters and a count as a string of their own; false for a count without characters.
bool text_copy(const trovex_wchar* chars, uint32_t length, std::u16string& out) {
  if (!chars && length) return false;
  out.assign(chars ? chars : u"", length);
  return true;
}

tool::wchars slice_of(const std::u16string& s) { return tool::wchars(s.data(), s.size()); }

// A text made by the element's view and styled by `style` (on the view's thread, which may
// take the work after a wait gave up, so it owns what it reads), handed out with the host's
// reference.
template <class F>
int32_t create_for_element(trovex_handle* out, std::u16string text, trovex_handle element, F&& style) {
  tool::handle<html::element> e = engine_api::resolve_element(element);
  tool::handle<html::view> v = engine_api::view_of(e.ptr());
  if (!out || !v) return bad_parameter;
  tool::handle<gool::text_layout> made;
  int32_t answer = engine_api::on_view_thread(
      v.ptr(), &made, [e, v, text = std::move(text), style](tool::handle<gool::text_layout>& result) {
        result = v->create_text_layout(slice_of(text));
        if (!result) return int32_t(failed);
        style(*result, e.ptr());
        return int32_t(ok);
      });
  if (answer != ok) return failed;
  return hand_out(made.ptr(), out) ? ok : failed;
}

// Where the top-left corner of a box of that size goes for the point to fall on the
// alignment point, numbered as on a numeric keypad (7 top-left, 5 centre, 3 bottom-right).
gool::pointf aligned_corner(float x, float y, gool::sizef box, uint32_t alignment) {
  if (alignment < 1 || alignment > 9) return {x, y};
  int column = int(alignment - 1) % 3, row = 2 - int(alignment - 1) / 3;
  return {x - box.width * float(column) / 2, y - box.height * float(row) / 2};
}

}  // namespace

int32_t text_create_for_element(trovex_handle* out, const trovex_wchar* text, uint32_t length, trovex_handle element,
                                const trovex_wchar* class_name) {
  std::u16string chars;
  if (!text_copy(text, length, chars)) return bad_parameter;
  std::u16string klass = class_name ? std::u16string(class_name) : std::u16string();
  return create_for_element(out, std::move(chars), element, [klass](gool::text_layout& t, html::element* host) {
    t.set_class_and_host(host, slice_of(klass));
  });
}

int32_t text_create_with_style(trovex_handle* out, const trovex_wchar* text, uint32_t length, trovex_handle element,
                               const trovex_wchar* style, uint32_t style_length) {
  std::u16string chars;
  if (!text_copy(text, length, chars) || !style || !style_length) return bad_parameter;
  std::u16string declarations(style, style_length);
  return create_for_element(out, std::move(chars), element, [declarations](gool::text_layout& t, html::element* host) {
    t.set_style_text(slice_of(declarations));
    t.set_class_and_host(host, {});
  });
}

int32_t text_get_metrics(trovex_handle text, float* min_width, float* max_width, float* height, float* ascent,
                         float* descent, uint32_t* lines) {
  tool::handle<gool::text_layout> t = resolve<gool::text_layout>(text);
  if (!t) return bad_parameter;
  float h = t->content_height(), a = t->first_baseline();
  if (min_width) *min_width = t->min_content_width();
  if (max_width) *max_width = t->max_content_width();
  if (height) *height = h;
  if (ascent) *ascent = a;
  if (descent) *descent = h - a;
  if (lines) *lines = t->line_count();
  return ok;
}

int32_t text_set_box(trovex_handle text, float width, float height) {
  tool::handle<gool::text_layout> t = resolve<gool::text_layout>(text);
  if (!t || !all_finite({width, height}) || width < 0 || height < 0) return bad_parameter;
  t->set_width(width);
  t->set_height(height);
  return ok;
}

int32_t draw_text(trovex_handle graphics, trovex_handle text, float x, float y, uint32_t alignment) {
  tool::handle<gool::text_layout> t = resolve<gool::text_layout>(text);
  return on_graphics(graphics, t && all_finite({x, y}), [&](gool::graphics& gx) {
    gx.draw_text_layout(t.ptr(), aligned_corner(x, y, t->box_size(), alignment), 0);
    return ok;
  });
}

}  // namespace graphics_api
