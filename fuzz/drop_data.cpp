// Fuzzes data dropped on an engine window by other programs: random formats (those the drop
// target reads and others) with random blocks go through DragEnter, DragOver, DragLeave and
// Drop at random points, effects and keys, onto a page whose element takes every drag.
// Nothing may crash, and the target's answers stay within the effects offered.
#include <cstdlib>
#include <cstring>

#include "fuzz_bytes.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/clipboard.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/window_classes.h"
#include "platform/windows/window_drop_target.h"
#include "winapi_testing.h"

namespace {

// Stands on the div "t" and returns true for each exchange event, so the element itself refuses no
// drag.
class taking_everything : public html::ctl {
public:
  taking_everything() { subscriptions = 0x1000; }
  bool on_exchange(html::view*, html::element*, html::event& e) override {
    e.get_detail();
    return true;
  }
};

// small(9) gives 0 to 8, so eight draws in nine name a fixed format and the last takes any 16-bit
// number, which may also hit a known one. Repeats within one object are possible.
UINT drop_pick_format(fuzz_bytes& in) {
  namespace clip = html::clipboard;
  switch (in.small(9)) {
    case 0: return CF_TEXT;
    case 1: return CF_UNICODETEXT;
    case 2: return CF_HDROP;
    case 3: return clip::html_format();
    case 4: return clip::url_format();
    case 5: return clip::file_descriptor_format();
    case 6: return clip::json_format();
    case 7: return CF_DIB;
    default: return in.half();
  }
}

struct drop_window {
  tool::handle<d2d::frame_window> frame;
  tool::handle<html::document> doc;
};

// Built on the first call and kept for the whole process, so what one input leaves in the window
// is still there for the next.
drop_window& window() {
  static drop_window* w = [] {
    auto* made = new drop_window;
    made->frame = new d2d::frame_window(mswin::frame_window_params({0, 0, 160, 90}, true));
    made->frame->create_window();
    ShowWindow(made->frame->get_hwnd(), SW_SHOW);
    const char* markup = "<body style=\"margin:0\"><div id=t style=\"height:60px\">drop</div></body>";
    made->doc = new html::document(u"file:///drop.htm", html::tag::id_html);
    made->frame->current_document = made->doc;
    made->doc->attach_view(made->frame.ptr());
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup), strlen(markup)), "file:///drop.htm", false);
    html::parse_document(made->frame.ptr(), in, made->doc.ptr());
    made->doc->layout_as_root(made->frame.ptr(), made->frame->get_client_size());
    made->doc->find_by_id(tool::wchars(u"t"))->attach_behavior(made->frame.ptr(), new taking_everything());
    return made;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    winapi_testing::use_manual_clock(true);
    return mswin::application::instance() != nullptr;
  }();
  if (!ready) return 0;
  drop_window& w = window();
  IDropTarget* target = &w.frame->ensure_drop_faces();
  fuzz_bytes in{data, std::min<size_t>(size, 1 << 16)};
  std::vector<winapi_testing::offered_format> formats(in.small(5));
  for (auto& f : formats) {
    f.format = drop_pick_format(in);
    size_t length = std::min<size_t>(in.half(), in.size - std::min(in.at, in.size));
    f.bytes.assign(in.data + in.at, in.data + in.at + length);
    // Moves past the block, so the next format and then the drag calls read the bytes that follow
    // it.
    in.at += length;
  }
  IDataObject* object = winapi_testing::offered_data(formats);
  // The calls come in any order, so a Drop or DragOver may arrive with no DragEnter before it, or
  // two DragEnters in a row.
  while (in.more()) {
    // The three low bits are copy, move and link; 0 offers nothing. The effect starts as
    // everything allowed, as it does for a real drag source.
    DWORD allowed = in.small(8), keys = in.byte(), effect = allowed;
    // x runs from -20 to 179 and y from -20 to 99, so points fall on the 60px div, below it and
    // outside the window.
    POINT client{in.small(200) - 20, in.small(120) - 20};
    ClientToScreen(w.frame->get_hwnd(), &client);
    POINTL at{client.x, client.y};
    switch (in.small(4)) {
      case 0: target->DragEnter(object, keys, at, &effect); break;
      case 1: target->DragOver(keys, at, &effect); break;
      case 2: target->DragLeave(); break;
      default: target->Drop(object, keys, at, &effect); break;
    }
    // With only copy allowed (1), an answer of 3 leaves 3 & ~1 = 2 and aborts. DragLeave takes no
    // effect, so its round passes unchanged.
    if (effect & ~allowed) abort();
  }
  // Ends a drag the input left open, before the object is released and the shared window meets the
  // next input.
  target->DragLeave();
  object->Release();
  MSG msg;
  // The limit of 64 ends the loop even if handling a message keeps posting new ones.
  for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
  return 0;
}
