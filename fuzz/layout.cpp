// Fuzzes layout: the input is cut at "\x00\x01" into markup, a style sheet and operations. The
// document is styled and laid out as the root of its view at sizes the operations pick, with
// style edits, relayouts of single elements, text-block wrapping and floats-span queries between
// the layouts. Layout must end, whatever the sizes, nesting and styles.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_document.h"
#include "html/dom/element.h"

namespace {

const char* const layout_fuzz_properties[] = {
    "width", "height", "float", "clear", "position", "display", "margin", "padding", "overflow", "flow",
    "min-width", "max-height", "left", "top", "box-sizing", "visibility", "border", "content-vertical-align",
};
const char* const layout_fuzz_values[] = {
    "auto", "0", "-5px", "100px", "50%", "1*", "-2*", "left", "right", "both", "none", "block", "inline-block",
    "absolute", "relative", "fixed", "hidden", "scroll", "vertical", "horizontal", "row", "2147483647px",
    "99999999px", "max-content", "min-content", "collapse", "border-box", "middle", "3em", "1px solid",
};

gool::size layout_fuzz_size(fuzz_bytes& in) { return {int(in.half() % 5000) - 16, int(in.half() % 5000) - 16}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  fuzz_document_view* v = page.view.ptr();
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  gool::size at = layout_fuzz_size(in);
  v->client_size = at;
  doc->layout_as_root(v, at);
  html::element_list elements;
  for (int step = 0; step < 32 && in.more(); ++step) {
    page.collect(elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    switch (in.small(7)) {
      case 0:
      case 1: {
        const char* name = layout_fuzz_properties[in.small(int(std::size(layout_fuzz_properties)))];
        const char* value = layout_fuzz_values[in.small(int(std::size(layout_fuzz_values)))];
        tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(value), strlen(value)));
        e->set_style_property(v, tool::chars(name), text.to_slice());
        break;
      }
      case 2: e->relayout_if_needed(v); break;
      case 3: html::ensure_element_layout(e, v); break;
      case 4: e->normalize_text_blocks(v); break;
      case 5: v->get_float_free_span(e, int16_t(in.half())); break;
      default:
        at = layout_fuzz_size(in);
        v->client_size = at;
        doc->layout_as_root(v, at);
        break;
    }
    v->on_idle();
  }
  doc->layout_as_root(v, layout_fuzz_size(in));
  doc->dispose_node(v);
  return 0;
}
