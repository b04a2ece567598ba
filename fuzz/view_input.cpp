// Fuzzes a view's input: the first bytes generate a document of nested boxes (scrolling boxes,
// hover transitions, focusable boxes, smooth and instant scroll manners); the rest are a random
// sequence of mouse moves, presses, wheel turns with modifiers, keys, focus changes, capture,
// scroll-into-view requests, resizes and clock ticks that step the animations and the idle work.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/dom/element.h"
#include "winapi_testing.h"

namespace {

// One box of the generated page: its style picks and how many boxes it holds.
std::string view_input_box(fuzz_bytes& in, int depth, int& budget) {
  // Boxes that scroll, overflow, move out of the flow or vanish are mixed, so nesting them puts
  // one scroller inside another or inside a box with no display.
  static const char* const kinds[] = {
      "overflow:auto; height:60px", "overflow-y:auto; height:40px; scroll-manner-y: scroll-manner(animation:false)",
      "overflow-x:auto; overflow-y:hidden; width:80px", "transition: background-color 200ms; height:30px",
      "height:500px", "overflow:scroll; width:120px; height:90px; scroll-manner: scroll-manner(step: 7px, page: 50%)",
      "position:absolute; left:10px; top:20px; width:40px; height:40px; overflow:auto", "display:none",
  };
  std::string out = "<div tabindex=" + std::to_string(in.small(3) - 1) + " style='" + kinds[in.small(8)] + "'>";
  // Boxes at depth 6 hold no others, so a page nests at most seven levels.
  int children = depth < 6 ? in.small(4) : 0;
  for (int i = 0; i < children && budget > 0; ++i) {
    // The budget is shared by reference through the whole recursion and is paid before descending,
    // so a deep first child can leave nothing for its siblings.
    --budget;
    out += view_input_box(in, depth + 1, budget);
  }
  if (in.small(2)) out += "text";
  out += "</div>";
  return out;
}

std::string view_input_page(fuzz_bytes& in) {
  std::string page =
      "<html><head><style>div { display:block } div:hover { background-color: red } div:focus { outline: 1px solid blue }"
      "</style></head><body>";
  int budget = 40;
  // Asks for one to six top boxes, but stops early when the first ones have spent the 40.
  int boxes = 1 + in.small(6);
  for (int i = 0; i < boxes && budget > 0; ++i) {
    --budget;
    page += view_input_box(in, 0, budget);
  }
  return page + "</body></html>";
}

gool::point view_input_point(fuzz_bytes& in) {
  // One pick in sixteen takes any signed 16-bit point, far outside the view or negative; the
  // others stay within 0 to 381 across and 0 to 508 down, near the boxes.
  if (in.small(16) == 0) return {int16_t(in.half()), int16_t(in.half())};
  return {in.small(128) * 3, in.small(128) * 4};
}

uint32_t view_input_key(fuzz_bytes& in) {
  static const uint32_t keys[] = {262, 263, 264, 265, 266, 267, 268, 269, 258, 256, 257, 259, 260, 261, 65, 67, 86, 90, 32};
  // One pick in eight is a raw 16-bit code, so keys outside the table are tried as well.
  if (in.small(8) == 0) return in.half();
  return keys[in.small(int(std::size(keys)))];
}

// Answers null for an empty list and for one pick in eight; focus and capture are given that null
// as it is.
html::element* view_input_element(fuzz_bytes& in, const html::element_list& all) {
  if (all.is_empty() || in.small(8) == 0) return nullptr;
  return all[in.half() % all.length()].ptr();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression in a static initializer switches the clock once per process, before any
  // view exists; time is then advanced in case 7.
  static const bool clock = (winapi_testing::use_manual_clock(true), true);
  (void)clock;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  // The page is generated from the same reader as the steps, so the bytes it uses shift all later
  // input.
  std::string markup = view_input_page(in);
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {300 + in.small(200), 200 + in.small(300)};
  page.doc->layout_as_root(v, v->client_size);
  html::element_list all;
  page.collect(all);
  for (int step = 0; step < 256 && in.more(); ++step) {
    switch (in.small(10)) {
      // Two of the ten picks land here, so this event comes twice as often as the others.
      case 0: case 1: v->on_mouse(2, in.small(4) == 0 ? 1 : 0, 0, view_input_point(in), 4); break;
      case 2: v->on_mouse(in.small(2) ? 4 : 3, in.small(3) ? 1 : 2, 0, view_input_point(in), 4); break;
      case 3: {
        // Two signed halves in one word: up to 1199 either way below, and -120, 0 or 120 above.
        // The uint16_t casts keep a negative low half from spilling upwards: -5 and -120 pack as
        // 0xFF88FFFB.
        uint32_t packed = uint32_t(uint16_t(int16_t(in.half()) % 1200)) | uint32_t(uint16_t(int16_t(in.small(3) - 1) * 120)) << 16;
        v->on_mouse(6, packed, in.small(4), view_input_point(in), 4);
        break;
      }
      case 4: {
        uint32_t key = view_input_key(in), state = in.small(8) == 0 ? in.byte() : in.small(4);
        // Both calls get the same key and state, so each first call is matched by its second.
        v->on_key(0, key, state, -1);
        v->on_key(1, key, state, -1);
        break;
      }
      case 5: v->set_focus(view_input_element(in, all), in.small(5), in.small(2)); break;
      case 6: {
        gool::size s{in.small(64) * 10, in.small(64) * 10};
        // Stored before on_size, so a handler that reads client_size finds the new one. Either
        // side may be 0.
        v->client_size = s;
        v->on_size(s);
        break;
      }
      case 7: {
        // Moves the clock by 0 to 248 in eights, and does so first, so that the animations step at
        // the new time.
        winapi_testing::advance_clock(uint32_t(in.small(32)) * 8);
        v->step_animations(v->get_time());
        v->on_idle();
        break;
      }
      case 8:
        if (html::element* e = view_input_element(in, all)) v->request_scroll_into_view(e, in.small(2), in.small(2) ? 2 : 3);
        break;
      case 9: v->set_capture(in.small(2) ? view_input_element(in, all) : nullptr); break;
    }
  }
  // Capture and animations are let go while the document is still held; only then does the view
  // drop its own reference.
  v->set_capture(nullptr);
  v->stop_all_animations();
  v->on_idle();
  v->current_document.reset();
  return 0;
}
