// Fuzzes text layouts through the graphics table: over a document of the input's markup and
// sheet, texts of random characters made for its elements with random classes and inline
// styles, laid out in random boxes, measured, drawn at random points and alignments into a
// 256 x 256 image, their text replaced and their lines asked for, and released.
#include <string>

#include "api/entry_frame.h"
#include "api/handle_registry.h"
#include "fuzz_document.h"
#include "graphics_table_picks.h"
#include "gool/text_layout.h"

namespace {

// Each run fills a text_calls with at most 64 handles of page elements, then spends the operation
// bytes on table calls made inside the paint callback of one image. Layouts made by create() join
// a pool from which the later calls pick, so what a call meets depends on the calls before it. The
// window is attached before the drawing and detached after it, and the registry is swept while the
// document still has its view.
HWND const fuzz_window = reinterpret_cast<HWND>(uintptr_t(0x7E47));

struct text_calls : graphics_table_picks {
  using graphics_table_picks::graphics_table_picks;
  std::vector<trovex_handle> elements;
  std::vector<trovex_handle> texts;

  std::u16string chars(size_t most) {
    std::u16string s;
    size_t n = in.ConsumeIntegralInRange<size_t>(0, most);
    // Three characters in four are printable ASCII; the fourth is any 16-bit unit, so zeros and
    // lone surrogates occur too.
    for (size_t i = 0; i < n; ++i) s.push_back(char16_t(in.ConsumeIntegralInRange(0, 3) ? in.ConsumeIntegralInRange(32, 126)
                                                                                        : in.ConsumeIntegral<uint16_t>()));
    return s;
  }
  trovex_handle element() {
    // The emptiness test must come first: size() - 1 would wrap for an empty list. Otherwise seven
    // picks in eight come from the list.
    return !elements.empty() && in.ConsumeIntegralInRange(0, 7) ? elements[in.ConsumeIntegralInRange<size_t>(0, elements.size() - 1)]
                                                                 : handle();
  }
  trovex_handle text() {
    return !texts.empty() && in.ConsumeIntegralInRange(0, 7) ? texts[in.ConsumeIntegralInRange<size_t>(0, texts.size() - 1)]
                                                              : handle();
  }

  void create() {
    std::u16string s = chars(40);
    trovex_handle out = 0;
    // The length is the whole text or a prefix of it, never more than s holds.
    uint32_t length = in.ConsumeBool() ? uint32_t(s.size()) : uint32_t(in.ConsumeIntegralInRange<size_t>(0, s.size()));
    const char16_t* text = maybe(s.c_str());
    if (in.ConsumeBool()) {
      std::u16string klass = chars(8);
      g.text_create_for_element(maybe(&out), text, length, element(), maybe(klass.c_str()));
    } else {
      static const char16_t* const styles[] = {u"font-size: 40px", u"width: 30px; line-height: 0", u"color: red",
                                               u"white-space: pre", u"direction: rtl", u"font-size: 1000000px",
                                               u"letter-spacing: -50px", u"text-overflow: ellipsis; overflow: hidden",
                                               u"padding: 1e9px", u"}", u"display: none", u"text-align: justify"};
      // The upper index 11 must follow the table, which has twelve entries.
      std::u16string style = in.ConsumeBool() ? styles[in.ConsumeIntegralInRange<size_t>(0, 11)] : chars(24);
      g.text_create_with_style(maybe(&out), text, length, element(), maybe(style.c_str()), uint32_t(style.size()));
    }
    // Past 16 layouts a new one still goes to keep(), but later calls cannot pick it.
    if (out && texts.size() < 16) texts.push_back(out);
    keep(out);
  }

  void call(trovex_handle gx) {
    float f[6] = {};
    uint32_t lines = 0;
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: create(); break;
      case 1: g.text_set_box(text(), number(), number()); break;
      case 2: g.text_get_metrics(text(), maybe(&f[0]), maybe(&f[1]), maybe(&f[2]), maybe(&f[3]), maybe(&f[4]), maybe(&lines)); break;
      case 3: g.draw_text(in.ConsumeIntegralInRange(0, 7) ? gx : handle(), text(), number(), number(), in.ConsumeIntegral<uint32_t>()); break;
      case 4: g.translate(gx, number(), number()), g.scale(gx, number(), number()); break;
      case 5: {
        // The cast gives null for an object of another kind, and the step then ends without
        // reading more input.
        auto* t = dynamic_cast<gool::text_layout*>(trovex::handle_registry::instance().lookup(text()));
        if (!t) break;
        t->line_metrics(in.ConsumeIntegral<int32_t>());
        std::u16string s = chars(60);
        if (in.ConsumeBool()) t->set_text(tool::wchars(s.data(), s.size()));
        break;
      }
      case 6: {
        // Zeroed first, so the two calls below get a defined value even if text_to_value writes
        // nothing.
        trovex_value v{};
        g.text_to_value(text(), &v);
        trovex_handle back = 0;
        g.value_to_text(&v, &back);
        trovex::get_api()->value_free(&v);
        break;
      }
      // The handle stays in texts, so a later call may name a layout already released.
      default: g.text_release(text()); break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trovex::handle_registry::instance().allocate();
  fuzz_document page(data, size);
  page.view->attach_hwnd(fuzz_window);
  fuzz_bytes ops = page.ops();
  FuzzedDataProvider in(ops.data, ops.size);
  text_calls t(in);
  html::element_list all;
  page.collect(all);
  for (const html::element_handle& e : all)
    if (t.elements.size() < 64) t.elements.push_back(engine_api::handle_of(e.ptr()));
  trovex_handle target = 0;
  if (t.g.image_create(&target, 256, 256, 1) == 0) {
    t.keep(target);
    t.paint(target, [&](trovex_handle gx) {
      // Without the byte test, an exhausted provider would keep returning its lowest value, 0, and
      // every remaining call would be create().
      for (int calls = 0; in.remaining_bytes() > 0 && calls < 200; ++calls) t.call(gx);
    });
  }
  page.view->detach_hwnd(fuzz_window);
  trovex::handle_registry::instance().shutdown_sweep();
  page.doc->dispose_node(page.view.ptr());
  page.doc->attach_view(nullptr);
  return 0;
}
