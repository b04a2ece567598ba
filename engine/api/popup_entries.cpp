// Elements shown as popups by the host, near an anchor element or at a point, and closed again.
// Showing always runs on the view's thread under the view's lock: a popup window made on another
// thread would belong to that thread's message queue, which nothing may pump.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "html/dom/document.h"
#include "html/view/popup.h"

namespace engine_api {

namespace {

// The placement code's high half all set tells the view that the point counts.
constexpr uint32_t at_point_marker = 0xFFFF0000u;

// The popup element's view, or the answer refusing it: 3 without a document, 1 without a view.
int32_t find_popup_view(const html::element* p, tool::handle<html::view>& v) {
  if (!p->get_owner_document()) return not_shown;
  v = view_of(p);
  return v ? ok : unknown_window;
}

int32_t show_popup_on_view_thread(tool::handle<html::element> p, tool::handle<html::element> anchor,
                                  html::popup_placement placement) {
  tool::handle<html::view> v;
  if (int32_t refused = find_popup_view(p.ptr(), v)) return refused;
  return on_view_thread(v.ptr(), [v, p, anchor, placement]() mutable {
    tool::auto_lock guard(v->lock);
    v->show_popup(p.ptr(), anchor.ptr(), placement);
    return int32_t(ok);
  });
}

}  // namespace

int32_t popup_near_element(trovex_handle popup, trovex_handle anchor, uint32_t placement) {
  tool::handle<html::element> p = resolve_element(popup);
  tool::handle<html::element> a = resolve_element(anchor);
  if (!p || !a) return invalid_handle;
  html::popup_placement r;
  r.code = int32_t(placement);
  return show_popup_on_view_thread(p, a, r);
}

int32_t popup_at_position(trovex_handle popup, trovex_point at, uint32_t placement) {
  tool::handle<html::element> p = resolve_element(popup);
  if (!p) return invalid_handle;
  html::popup_placement r;
  r.code = int32_t((placement & 0xFFFFu) | at_point_marker);
  r.x = at.x;
  r.y = at.y;
  tool::handle<html::element> document(p->get_owner_document());
  return show_popup_on_view_thread(p, document, r);
}

int32_t popup_close(trovex_handle element) {
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  tool::handle<html::view> v = view_of(e.ptr());
  if (!v) return not_shown;
  for (html::element* x = e.ptr(); x; x = x->get_layout_parent()) {
    if (x->has_state(html::state::popup)) {
      v->close_popup(x, false);
      return ok;
    }
  }
  return nothing;
}

}  // namespace engine_api
