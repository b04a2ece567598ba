// Frame-less window types: the styles a type takes and gives back, the system frame extended
// into the client area for the shadowed and extended types, and the hit test of a window that
// draws its own frame, which the document answers.
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_mouse.h"
#include "html/view/view_batch.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"
#include "platform/windows/window_controls.h"

namespace mswin {

namespace {

// DwmExtendFrameIntoClientArea's margins, in its order.
struct frame_extension {
  // The horizontal pair comes before the vertical one: {1, 0, 0, 0} extends the frame by one pixel
  // at the left edge only.
  int left, right, top, bottom;
};

constexpr LONG frame_bits_mask = LONG(0xFF30FFFF);  // without caption, system menu, sizing frame and boxes
constexpr LONG kept_ex_style_mask = 0x34003C;
constexpr LONG restored_ex_style_mask = WS_EX_APPWINDOW | WS_EX_TRANSPARENT | WS_EX_ACCEPTFILES | WS_EX_TOPMOST |
                                        WS_EX_NOPARENTNOTIFY;
constexpr DWORD nc_rendering_policy = 2;  // DWMWA_NCRENDERING_POLICY
constexpr DWORD nc_rendering_enabled = 2;  // DWMNCRP_ENABLED
constexpr int kind_frame = 5;
constexpr int kind_dialog = 6;

bool extend_frame(HWND hwnd, frame_extension m) {
  auto& extend = system_functions::dwm_extend_frame_into_client_area();
  MARGINS margins{m.left, m.right, m.top, m.bottom};
  return extend.bind() && SUCCEEDED(extend(hwnd, &margins));
}

void write_styles(HWND hwnd, LONG style, LONG ex_style) {
  // Each style word is written only when it differs, which spares the window the style change
  // messages of a write without effect.
  if (GetWindowLongW(hwnd, GWL_STYLE) != style) SetWindowLongW(hwnd, GWL_STYLE, style);
  if (GetWindowLongW(hwnd, GWL_EXSTYLE) != ex_style) SetWindowLongW(hwnd, GWL_EXSTYLE, ex_style);
}

bool has_element(html::view* v, const char16_t* selector) {
  html::document* d = v->get_document();
  return d && html::select_first(v, d, tool::wchars(selector), false, false);
}

}  // namespace

int window::get_window_controls_mode() const { return controls ? controls->mode : 0; }

void window::apply_controls_styles() {
  // Child windows and mode 4 keep their native styles and nothing is saved for them, so
  // restore_controls_styles must leave by the same test: it would otherwise write back styles that
  // were never taken.
  if (!hwnd || is_child || !controls || controls->mode == 4) return;
  LONG style = GetWindowLongW(hwnd, GWL_STYLE), ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  controls->saved_style = style;
  controls->saved_ex_style = ex_style;
  controls->saved_layered = layered_style;
  // The mask clears 0x00CF0000, which is all of WS_OVERLAPPEDWINDOW, so a window with just those
  // bits keeps only WS_POPUP. The maximise and minimise boxes return below only when the document
  // has an element with the matching role.
  LONG new_style = (style & frame_bits_mask) | LONG(WS_POPUP);
  if (has_element(this, u"[role='window-max'],[role='window-maximize']")) new_style |= WS_MAXIMIZEBOX;
  if (has_element(this, u"[role='window-min'],[role='window-minimize']")) new_style |= WS_MINIMIZEBOX;
  // Mode 1 is the layered one; the view's record and WS_EX_LAYERED are set from the same test so
  // that they agree.
  layered_style = controls->mode == 1 ? 1 : 0;
  LONG new_ex_style = controls->mode == 1 ? WS_EX_LAYERED : 0;
  // Windows other than frames and dialogs become tool windows, which the taskbar does not list.
  if (window_kind != kind_frame && window_kind != kind_dialog) new_ex_style |= WS_EX_TOOLWINDOW;
  new_ex_style |= ex_style & controls->saved_ex_style & kept_ex_style_mask;
  write_styles(hwnd, new_style, new_ex_style);
}

void window::restore_controls_styles() {
  if (!hwnd || is_child || !controls || controls->mode == 4) return;
  LONG style = GetWindowLongW(hwnd, GWL_STYLE), ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  // The window may have been shown or hidden since the styles were saved, so the visible bit comes
  // from the present style. A window saved while hidden and shown later stays shown.
  LONG saved = (controls->saved_style & ~LONG(WS_VISIBLE)) | (style & LONG(WS_VISIBLE));
  // The bits in the mask follow the present state too: a window made topmost in the meantime stays
  // topmost.
  LONG saved_ex = (controls->saved_ex_style & ~restored_ex_style_mask) | (ex_style & restored_ex_style_mask);
  write_styles(hwnd, saved, saved_ex);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  layered_style = controls->saved_layered;
}

bool window::enable_window_frame(int mode) {
  html::view_batch batch(this);
  int current = get_window_controls_mode();
  // The old controls go first, even when the same mode is asked for again. They must still be set
  // while restore_controls_styles runs, since the saved styles lie in them.
  if (controls) {
    remove_window_ctl(controls.ptr());
    restore_controls_styles();
    controls = nullptr;
  }
  // Without a root element the window is left with no controls, the old ones being gone already.
  if (!get_root_element()) return false;
  if (mode >= 1 && mode <= 4) {
    controls = new window_controls(mode);
    add_window_ctl(controls.ptr());
    apply_controls_styles();
  }
  apply_frame_effects(mode, current);
  // Styles written without a move leave the old frame measured: the new client area comes only
  // when the system measures the frame again.
  if (mode != current) refresh();
  on_size(get_client_size());
  return true;
}

bool window::apply_frame_effects(int mode, int current) {
  if (!hwnd) return false;
  switch (mode) {
    case 4: return extend_frame(hwnd, {1, 1, 1, 1});
    // Coming from mode 0 there is no extension made here to take back, so the call is needed only
    // after another mode.
    case 2: return current == 0 || extend_frame(hwnd, {0, 0, 0, 0});
    case 3: {
      auto& set_attribute = system_functions::dwm_set_window_attribute();
      if (set_attribute.bind()) set_attribute(hwnd, nc_rendering_policy, &nc_rendering_enabled, sizeof(DWORD));
      return extend_frame(hwnd, {1, 0, 0, 0});
    }
    default: return true;
  }
}

bool window::extend_frame_into_client_area(bool on) {
  int m = on ? 1 : 0;
  return hwnd && extend_frame(hwnd, {m, m, m, m});
}

bool window::is_resizable() {
  // The first answer is cached in resizable, so later changes of the attributes count only once it
  // is unset again. A true "resizeable" wins outright; otherwise "window-resizable" decides, with
  // the window kind as its default: a frame window with that attribute false answers false.
  if (resizable != unset_resizable) return resizable != 0;
  bool answer = window_kind == kind_frame;
  if (html::element* root = get_root_element()) {
    if (root->attributes.get_bool(html::attribute_id_of_cstr("resizeable"), false)) answer = true;
    else answer = root->attributes.get_bool(html::attribute_id_of_cstr("window-resizable"), answer);
  }
  resizable = answer ? 1 : 0;
  return answer;
}

LRESULT window::on_nc_hit_test(WPARAM wparam, LPARAM lparam, int* handled) {
  if (get_window_controls_mode() == 0) {
    *handled = 0;
    return 0;
  }
  POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ScreenToClient(hwnd, &p);
  *handled = 1;
  gool::point at{p.x, p.y};
  // The element under the point is asked first through a mouse event of the hit test type. Only
  // when nothing handles it does the system's own hit test answer.
  html::event_mouse probe(find_element_at(at, 1), html::event_mouse::type_hit_test);
  probe.position = probe.view_position = at;
  if (probe.target && send_mouse_event(probe.target.ptr(), probe)) return LRESULT(probe.get_hit_test_code());
  LRESULT answer = DefWindowProcW(hwnd, WM_NCHITTEST, wparam, lparam);
  // HTLEFT to HTBOTTOMRIGHT are the eight sizing codes, 10 to 17. A window of fixed size answers
  // HTBORDER (18) for them, so its edges neither show sizing cursors nor start a resize.
  if (!is_resizable() && answer >= HTLEFT && answer <= HTBOTTOMRIGHT) answer = HTBORDER;
  return answer;
}

LRESULT window::on_nc_calc_size(WPARAM wparam, LPARAM, int* handled) {
  // Handling the message with 0 while wparam is true leaves the proposed window rectangle as the
  // client area. Mode 4 thus covers its frame although it keeps the native styles.
  if (wparam && get_window_controls_mode() == 4) *handled = 1;
  return 0;
}

}  // namespace mswin
