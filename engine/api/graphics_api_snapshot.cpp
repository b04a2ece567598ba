// An element drawn into a new image, on its view's thread.
#include "api/entry_frame.h"
#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "gool/application.h"
#include "gool/bitmap.h"

namespace graphics_api {

namespace {

// The element's border box drawn into a transparent bitmap of its size: null for an empty box
// or when no bitmap or surface can be made.
tool::handle<gool::bitmap> snapshot(html::view* v, html::element* e) {
  gool::rect box = e->border_box(v, 4);
  gool::application* app = gool::application::current();
  if (box.is_empty() || !app) return nullptr;
  tool::handle<gool::bitmap> b = app->create_bitmap({box.width(), box.height()});
  tool::handle<gool::graphics> gx = b ? app->create_bits_graphics(b.ptr(), 0) : nullptr;
  if (!gx) return nullptr;
  gool::point at = e->get_position_in_view(v);
  e->draw_to(v, gx.ptr(), {at.x - box.left, at.y - box.top}, false);
  return b;
}

}  // namespace

int32_t image_from_element(trovex_handle* out, trovex_handle element) {
  tool::handle<html::element> e = engine_api::resolve_element(element);
  tool::handle<html::view> v = engine_api::view_of(e.ptr());
  if (!out || !v) return bad_parameter;
  tool::handle<gool::bitmap> made;
  int32_t answer = engine_api::on_view_thread(v.ptr(), &made, [e, v](tool::handle<gool::bitmap>& result) {
    if (e->border_box(v.ptr(), 4).is_empty()) return int32_t(nothing);
    result = snapshot(v.ptr(), e.ptr());
    return int32_t(result ? ok : failed);
  });
  if (answer != ok) return answer == engine_api::failed ? int32_t(failed) : answer;
  return hand_out(made.ptr(), out) ? ok : failed;
}

}  // namespace graphics_api
