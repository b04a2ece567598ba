// Fuzzes popup placement and window setup: the input is cut at "\x00\x01" into markup, a style
// sheet and operations. The operations lay out random monitors (coordinates near the limits,
// empty work areas), set the screen DPI (0 and 10000 among them), show elements as popups with
// random records and anchors, close them by every rule, and set the window up from the
// document's root attributes and "window-state". Every sum stays in range and nothing hangs.
#include <climits>
#include <cstdint>
#include <iterator>

#include "fuzz_document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::handle<placement_fuzz_view> host(new placement_fuzz_view());
  fuzz_document page(data, size, host.ptr());
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  winapi_testing::reset_monitors();
  host->client_size = {800, 600};
  doc->layout_as_root(host.ptr(), host->client_size);
  html::element_list elements;
  for (int step = 0; step < 40 && in.more(); ++step) {
    page.collect(elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    html::element* anchor = in.small(4) ? elements[in.half() % elements.length()].ptr() : nullptr;
    switch (in.small(8)) {
      case 0: {
        RECT area = placement_fuzz_rect(in);
        winapi_testing::add_monitor(area, in.small(2) ? area : placement_fuzz_rect(in));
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
    }
  }
  host->close_all_popups();
  winapi_testing::reset_monitors();
  winapi_testing::set_screen_dpi(96, 96);
  return 0;
}
