// A window's state, activation, place and size as the host changes and reads them, on the
// calling thread.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "gool/geom_limits.h"
#include "platform/windows/window.h"
#include "xdomjs/runtime/runtime.h"

namespace engine_api {

namespace {

enum : uint32_t { state_kind = 1, read_state_kind = 2, activate_kind = 3, place_kind = 4, read_place_kind = 5 };
constexpr int32_t unknown_window_answer = -2, unknown_kind_answer = -1;

// Two 32-bit halves of a word: x or width low, y or height high.
int32_t low_half(uint64_t word) { return int32_t(uint32_t(word)); }
int32_t high_half(uint64_t word) { return int32_t(uint32_t(word >> 32)); }

// A window asked to go from a callback that a running script reached goes once the script has
// returned to the loop, where the view runs its posted work: its document, its script contexts
// and the thread's script runtime must outlive the script's frames.
void destroy_after_scripts(mswin::window* w) {
  if (!qjs::runtime::script_running()) {
    w->destroy_window();
    return;
  }
  w->call([w] { w->destroy_window(); }, false);
}

// A state, a destruction or a close request: false without a document or a native window.
int32_t change_state(mswin::window* w, uint64_t a, uint64_t b) {
  if (!w->get_document() || !w->get_hwnd()) return 0;
  if (a != 0) return w->set_window_state(int(a)) ? 1 : 0;
  if (b != 0) {
    destroy_after_scripts(w);
    return 1;
  }
  return w->request_close(false) ? 1 : 0;
}

// A zero word keeps the window's current position or size.
int32_t move_window(mswin::window* w, uint64_t a, uint64_t b) {
  gool::point at = a ? gool::point{low_half(a), high_half(a)} : w->get_window_position();
  gool::size size = b ? gool::size{low_half(b), high_half(b)} : w->get_window_size();
  w->set_window_rect(gool::rect_at(at, size), false);
  return 0;
}

}  // namespace

int32_t window_operation(trovex_window window, uint32_t kind, uint64_t a, uint64_t b) {
  tool::handle<html::view> v = resolve_window(window);
  auto* w = dynamic_cast<mswin::window*>(v.ptr());
  if (!w) return unknown_window_answer;
  switch (kind) {
    case state_kind: return change_state(w, a, b);
    case read_state_kind: return w->get_window_state();
    case activate_kind: return w->activate(a != 0) ? 1 : 0;
    case place_kind: return move_window(w, a, b);
    // Nothing hands a read place back to the host yet.
    case read_place_kind: return 0;
    default: return unknown_kind_answer;
  }
}

}  // namespace engine_api
