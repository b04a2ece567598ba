// Fuzzes popup placement and window setup: the input is cut at "\x00\x01" into markup, a style
// sheet and operations. The operations lay out random monitors (coordinates near the limits,
// empty work areas, resolutions from 0 to 10000), set the screen DPI, show elements as popups
// with random records and anchors, close them by every rule, and set the window up from the
// document's root attributes and "window-state". The same document also goes into a frame
// window on the null display, whose operations run window-state sequences, set its window
// attributes to absurd, negative and huge values, move it across the monitors, show its
// elements in native popup windows, take its elements off into floats and tool windows, move
// and size those near the limits as a user would, land them, and destroy windows in between.
// Every sum stays in range and nothing hangs.
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>

#include "fuzz_document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "winapi_testing.h"

namespace {

// A view whose popups are plain records, placed and listed as a window's would be.
class placement_fuzz_view : public fuzz_document_view {
public:
  tool::handle<html::popup> create_popup_window(html::element* p, html::element* anchor, html::popup_place_function place,
                                                html::popup_placement& r) override {
    tool::handle<html::popup> w(new html::popup());
    adopt_popup(w.ptr(), p, anchor, place, r);
    return w;
  }
  gool::rect get_work_area() override { return get_work_area_at({0, 0}); }
};

int32_t placement_fuzz_coordinate(fuzz_bytes& in) {
  static const int32_t edges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1, 1 << 30, -(1 << 30), 32767};
  uint8_t pick = in.byte();
  return pick < std::size(edges) ? edges[pick] : int32_t(in.word());
}

RECT placement_fuzz_rect(fuzz_bytes& in) {
  LONG left = placement_fuzz_coordinate(in), top = placement_fuzz_coordinate(in);
  return {left, top, placement_fuzz_coordinate(in), placement_fuzz_coordinate(in)};
}

html::popup_placement placement_fuzz_record(fuzz_bytes& in) {
  static const int32_t codes[] = {0, 1, 2, 3, 5, 7, 9, 18, 32, 0x20002, 0x30008, -1, 10, 33};
  html::popup_placement r;
  r.kind = uint8_t(in.small(5));
  r.frame = in.byte();
  uint8_t pick = in.byte();
  r.code = pick < std::size(codes) ? codes[pick] : int32_t(in.word());
  r.x = placement_fuzz_coordinate(in);
  r.y = placement_fuzz_coordinate(in);
  r.mode = in.small(7);
  r.animation_type = in.small(6);
  r.duration = in.small(2) ? int32_t(in.word()) : -1;
  return r;
}

const char* const placement_fuzz_states[] = {"shown", "hidden", "minimized", "maximized", "full-screen", "?"};

const char* const placement_fuzz_window_attributes[] = {
    "window-width", "window-height", "window-min-width", "window-min-height", "window-max-width",
    "window-max-height", "window-alignment", "window-frame", "window-resizable", "window-minimizable",
    "window-maximizable", "window-corners", "window-blurbehind", "window-icon", "window-state", "window-shape"};
const char* const placement_fuzz_window_values[] = {
    "0", "1", "-1", "5", "-9", "10", "400px", "-400px", "1e30px", "-1e30px", "2147483647px", "50%", "-50%",
    "1000000%", "300dip", "nan", "inf", "auto", "true", "false", "solid", "transparent", "extended", "none",
    "round", "maximized", "full-screen", "data:image/png;base64,AAAA", ""};

// Only the frame paints (its taken-off elements float in it): popups and tool windows sized
// near the limits would spend the run copying pixels.
void placement_fuzz_pump(HWND painted) {
  MSG msg;
  for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_PAINT && msg.hwnd != painted) {
      ValidateRect(msg.hwnd, nullptr);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The fuzz document's markup and sheet again, in a frame window of its own: its popups are
// native windows and its window state, size limits and place are real.
struct placement_fuzz_window {
  tool::handle<d2d::frame_window> frame;
  html::element_list elements;

  placement_fuzz_window(const fuzz_document& page) {
    mswin::application::instance();
    frame = new d2d::frame_window(mswin::frame_window_params({10, 10, 330, 250}, true));
    if (!frame->create_window()) return;
    ShowWindow(frame->get_hwnd(), SW_SHOW);
    html::istream markup(tool::bytes(reinterpret_cast<const uint8_t*>(page.pieces[0].data()), page.pieces[0].size()),
                         "http://f/window.htm", false);
    frame->load_document_from_stream(markup);
    if (html::document* d = frame->get_document()) {
      tool::ustring sheet = tool::ustring::construct_utf8(
          tool::bytes(reinterpret_cast<const uint8_t*>(page.pieces[1].data()), page.pieces[1].size()));
      d->add_style_block(d, sheet.to_slice());
    }
    placement_fuzz_pump(frame->get_hwnd());
  }
  ~placement_fuzz_window() {
    if (!alive()) return;
    frame->close_all_popups();
    DestroyWindow(frame->get_hwnd());
    placement_fuzz_pump(frame->get_hwnd());
  }
  bool alive() const { return frame && IsWindow(frame->get_hwnd()); }
  html::document* doc() const { return alive() ? frame->get_document() : nullptr; }
  // An element of the frame's document, or null when it has none.
  html::element* pick(fuzz_bytes& in) {
    html::document* d = doc();
    if (!d) return nullptr;
    fuzz_document::collect_elements(d, elements);
    return elements[in.half() % elements.length()].ptr();
  }
  // A taken-off element, else any.
  html::element* pick_taken_off(fuzz_bytes& in) {
    const auto& taken = frame->inline_popups;
    if (taken.length() && in.small(4)) return taken[in.half() % taken.length()].ptr();
    return pick(in);
  }
  HWND window_of(html::element* e) {
    html::popup* w = e ? frame->find_popup(e) : nullptr;
    return w ? w->get_hwnd() : nullptr;
  }

  void take_off(fuzz_bytes& in) {
    static const int modes[] = {1, 2, 3, 4, 5, 0, 6, -1};
    static const int refs[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
    html::element* e = pick_taken_off(in);
    if (!e) return;
    gool::point at{placement_fuzz_coordinate(in), placement_fuzz_coordinate(in)};
    bool sized = in.small(2);
    gool::size size{placement_fuzz_coordinate(in), placement_fuzz_coordinate(in)};
    int mode = modes[in.small(int(std::size(modes)))];
    frame->take_off_element(e, at, sized ? &size : nullptr, mode, refs[in.small(int(std::size(refs)))]);
  }

  // The user moves and sizes a tool window, its record following inside the move loop.
  void move_tool_window(fuzz_bytes& in) {
    HWND w = window_of(pick_taken_off(in));
    if (!w) return;
    bool looping = in.small(4);
    if (looping) SendMessageW(w, WM_ENTERSIZEMOVE, 0, 0);
    for (int moves = 1 + in.small(3); moves-- > 0 && IsWindow(w);) {
      RECT r = placement_fuzz_rect(in);
      static const UINT flags[] = {0, SWP_NOSIZE, SWP_NOMOVE};
      SetWindowPos(w, nullptr, r.left, r.top, r.right, r.bottom, flags[in.small(3)] | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (looping && IsWindow(w)) SendMessageW(w, WM_EXITSIZEMOVE, 0, 0);
  }

  // A tool window or the frame itself goes away under the view's feet.
  void destroy_window(fuzz_bytes& in) {
    HWND w = in.small(4) ? window_of(pick_taken_off(in)) : frame->get_hwnd();
    if (w) DestroyWindow(w);
  }

  void operate(fuzz_bytes& in) {
    html::document* d = doc();
    if (!d) return;
    HWND hwnd = frame->get_hwnd();
    switch (in.small(9)) {
      case 0: {
        static const int states[] = {0, 1, 2, 3, 4, 5, -1, 6, INT32_MAX};
        frame->set_window_state(states[in.small(int(std::size(states)))]);
        break;
      }
      case 1: {
        const char* name = placement_fuzz_window_attributes[in.small(int(std::size(placement_fuzz_window_attributes)))];
        const char* value = placement_fuzz_window_values[in.small(int(std::size(placement_fuzz_window_values)))];
        d->set_attribute(html::attribute_id_of_cstr(name),
                         tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(value), strlen(value))),
                         frame.ptr());
        frame->update_window_from_document(d);
        break;
      }
      case 2: {
        RECT r = placement_fuzz_rect(in);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
      }
      case 3: {
        html::element* e = pick(in);
        html::element* anchor = in.small(4) ? pick(in) : nullptr;
        html::popup_placement r = placement_fuzz_record(in);
        frame->show_popup(e, anchor, r);
        break;
      }
      case 4:
        if (html::element* e = pick(in)) frame->close_popup(e, in.small(2) != 0);
        break;
      case 5: take_off(in); break;
      case 6: move_tool_window(in); break;
      case 7:
        if (html::element* e = pick_taken_off(in)) frame->land_element(e);
        break;
      case 8: destroy_window(in); break;
    }
    placement_fuzz_pump(frame->get_hwnd());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::handle<placement_fuzz_view> host(new placement_fuzz_view());
  fuzz_document page(data, size, host.ptr());
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  winapi_testing::reset_monitors();
  winapi_testing::use_manual_clock(true);
  std::unique_ptr<placement_fuzz_window> window;
  host->client_size = {800, 600};
  doc->layout_as_root(host.ptr(), host->client_size);
  html::element_list elements;
  for (int step = 0; step < 40 && in.more(); ++step) {
    page.collect(elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    html::element* anchor = in.small(4) ? elements[in.half() % elements.length()].ptr() : nullptr;
    switch (in.small(10)) {
      case 0: {
        static const UINT dpis[] = {96, 144, 0, 1, 120, 10000};
        RECT area = placement_fuzz_rect(in);
        winapi_testing::add_monitor(area, in.small(2) ? area : placement_fuzz_rect(in), dpis[in.small(6)]);
        break;
      }
      case 1: {
        static const int dpis[] = {0, 1, 96, 144, 10000, -96};
        winapi_testing::set_screen_dpi(dpis[in.small(6)], dpis[in.small(6)]);
        host->reset_resolution();
        break;
      }
      case 2: {
        html::popup_placement r = placement_fuzz_record(in);
        host->show_popup(e, anchor, r);
        break;
      }
      case 3: host->close_popup(e, in.small(2) != 0); break;
      case 4: host->close_popups_inside(e); break;
      case 5: host->close_popups_anchored_inside(e); break;
      case 6:
        host->set_window_kind(2 + in.small(5));
        host->update_window_from_document(doc);
        break;
      case 7: {
        const char* state = placement_fuzz_states[in.small(int(std::size(placement_fuzz_states)))];
        doc->set_attribute(html::attribute_id_of_cstr("window-state"),
                           tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(state), strlen(state))),
                           host.ptr());
        host->apply_root_attribute(doc);
        break;
      }
      default:
        if (!window || !window->alive()) window = std::make_unique<placement_fuzz_window>(page);
        window->operate(in);
        break;
    }
  }
  host->close_all_popups();
  window.reset();
  winapi_testing::use_manual_clock(false);
  winapi_testing::reset_monitors();
  winapi_testing::set_screen_dpi(96, 96);
  return 0;
}
