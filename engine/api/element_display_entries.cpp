// How an element is shown, through the function table: scrolling it into view and scrolling
// its content, restyling and laying it out at once, repainting part of it, the mouse capture
// and the native window that shows it. All on the thread of the element's view.
#include "api/element_geometry_entries.h"
#include "api/entry_frame.h"
#include "api/layout_if_unsized.h"
#include "html/dom/document.h"

namespace engine_api {

namespace {

// The bits combine: 0x11 asks for a smooth scroll to the top, 0 for an instant one without that
// request. Other bits are ignored.
enum scroll_flag : uint32_t { to_top = 0x1, smoothly = 0x10 };

int scroll_mode(bool smooth) { return smooth ? html::view::scroll_animated : html::view::scroll_instant; }

// The capture entries answer 1 for an element without a view.
template <class F>
int32_t capture_entry(trovex_handle element, F change) {
  return element_view_entry(element, true, arguments_test::first, unknown_window, [change](html::element* e, html::view* v) {
    change(e, v);
    return int32_t(ok);
  });
}

}  // namespace

int32_t element_bring_into_view(trovex_handle element, uint32_t flags) {
  return element_view_entry(element, true, arguments_test::first, not_shown, [flags](html::element* e, html::view* v) {
    // The view is updated before the scroll is requested, so that the request does not run ahead
    // of changes still waiting.
    v->update(false);
    v->request_scroll_into_view(e, (flags & to_top) != 0, scroll_mode((flags & smoothly) != 0));
    return int32_t(ok);
  });
}

int32_t element_scroll_to(trovex_handle element, trovex_point position, int32_t smooth) {
  return element_view_entry(element, true, arguments_test::first, not_shown,
                            [position, smooth](html::element* e, html::view* v) {
    v->on_scroll({position.x, position.y}, e, scroll_mode(smooth != 0), false, false);
    return int32_t(ok);
  });
}

int32_t element_restyle_relayout(trovex_handle element, int32_t paint_now) {
  return element_view_entry(element, true, arguments_test::first, unknown_window,
                            [paint_now](html::element* e, html::view* v) {
    // Each step feeds the next: new styles can queue updates, those can change the layout, and the
    // layout decides which area has to be repainted. Refreshing earlier could mark the area of the
    // old layout.
    e->restyle_now(v);
    v->updates.flush(v);
    e->ensure_layout(v);
    layout_if_unsized(e, v);
    v->refresh_element_area(e, {});
    // The refresh above only marks the area; a nonzero paint_now also makes the nearest window
    // found for the element update before the call returns.
    if (paint_now)
      if (html::view* window = e->find_ancestor_view(v, true)) window->update_now();
    return int32_t(ok);
  });
}

int32_t element_invalidate_rect(trovex_handle element, const trovex_rect* area) {
  // The rectangle is copied into the closure, and a null pointer becomes an empty one, because the
  // capture is evaluated before the pointer test passed beside it can take effect.
  return element_view_entry(element, area != nullptr, arguments_test::first, not_shown,
                            [r = area ? *area : trovex_rect{}](html::element* e, html::view* v) {
    // Converts the host's exclusive right and bottom edges to the engine's inclusive ones: {0, 0,
    // 10, 10} becomes {0, 0, 9, 9}.
    v->refresh_element_area(e, {r.left, r.top, r.right - 1, r.bottom - 1});
    return int32_t(ok);
  });
}

int32_t element_capture_mouse(trovex_handle element) {
  return capture_entry(element, [](html::element* e, html::view* v) { v->set_capture(e); });
}

int32_t element_uncapture_mouse(trovex_handle element) {
  // The element serves only to find the view; it is not compared with the element that holds the
  // capture.
  return capture_entry(element, [](html::element*, html::view* v) { v->set_capture(nullptr); });
}

int32_t element_host_window(trovex_handle element, trovex_window* out, int32_t root) {
  return element_view_entry(element, out, true, arguments_test::first, not_shown,
                            [root](html::element* e, html::view* v, trovex_window& window) {
    html::element* start = e;
    // Starting from the document skips windows between it and the element, such as a popup's own;
    // without root, the nearest window wins. A document is its own start.
    if (root && !e->is_document()) start = e->get_owner_document();
    for (html::element* a = start; a; a = a->parent()) {
      if (html::iwindow* own = a->window_of(v)) {
        window = own->get_hwnd();
        break;
      }
    }
    // The answer is ok even when no ancestor has a window; the loop then leaves the output
    // unassigned.
    return int32_t(ok);
  });
}

}  // namespace engine_api
