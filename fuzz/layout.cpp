// Fuzzes layout: the input is cut at "\x00\x01" into markup, a style sheet and operations. The
// document is styled and laid out as the root of its view at sizes the operations pick, with
// style edits, relayouts of single elements, text-block wrapping and floats-span queries between
// the layouts. Layout must end, whatever the sizes, nesting and styles.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_bytes.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "tool/debug_output.h"

namespace {

class layout_fuzz_view : public html::view {
public:
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

const char* const layout_fuzz_properties[] = {
    "width", "height", "float", "clear", "position", "display", "margin", "padding", "overflow", "flow",
    "min-width", "max-height", "left", "top", "box-sizing", "visibility", "border", "content-vertical-align",
};
const char* const layout_fuzz_values[] = {
    "auto", "0", "-5px", "100px", "50%", "1*", "-2*", "left", "right", "both", "none", "block", "inline-block",
    "absolute", "relative", "fixed", "hidden", "scroll", "vertical", "horizontal", "row", "2147483647px",
    "99999999px", "max-content", "min-content", "collapse", "border-box", "middle", "3em", "1px solid",
};

void layout_fuzz_collect(html::element* root, html::element_list& out) {
  out.clear();
  html::element_list stack;
  stack.push(html::element_handle(root));
  while (!stack.is_empty()) {
    html::element_handle e = stack.pop();
    out.push(e);
    for (size_t i = e->children.length(); i-- > 0;)
      if (e->children[i]->is_element()) stack.push(html::element_handle(static_cast<html::element*>(e->children[i].ptr())));
  }
}

gool::size layout_fuzz_size(fuzz_bytes& in) { return {int(in.half() % 5000) - 16, int(in.half() % 5000) - 16}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
  (void)silenced;
  html::init_name_registries(true);
  std::string all(reinterpret_cast<const char*>(data), size);
  std::string pieces[3];
  for (size_t from = 0, n = 0; n < 3; ++n) {
    size_t cut = n < 2 ? all.find(std::string("\x00\x01", 2), from) : std::string::npos;
    pieces[n] = all.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  tool::handle<layout_fuzz_view> v(new layout_fuzz_view());
  v->init_media_vars();
  tool::handle<html::document> doc(new html::document(u"http://f/page.htm", html::tag::id_html));
  v->doc = doc.ptr();
  doc->attach_view(v.ptr());
  html::istream page(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[0].data()), pieces[0].size()), "http://f/page.htm",
                     false);
  html::parse_document(v.ptr(), page, doc.ptr());
  tool::ustring sheet = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(pieces[1].data()), pieces[1].size()));
  doc->add_style_block(doc.ptr(), sheet.to_slice());
  doc->number_children();
  doc->update_state_styles(v.ptr());

  fuzz_bytes in{reinterpret_cast<const uint8_t*>(pieces[2].data()), pieces[2].size()};
  gool::size at = layout_fuzz_size(in);
  v->client_size = at;
  doc->layout_as_root(v.ptr(), at);
  html::element_list elements;
  for (int step = 0; step < 32 && in.more(); ++step) {
    layout_fuzz_collect(doc.ptr(), elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    switch (in.small(7)) {
      case 0:
      case 1: {
        const char* name = layout_fuzz_properties[in.small(int(std::size(layout_fuzz_properties)))];
        const char* value = layout_fuzz_values[in.small(int(std::size(layout_fuzz_values)))];
        tool::ustring text = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(value), strlen(value)));
        e->set_style_property(v.ptr(), tool::chars(name), text.to_slice());
        break;
      }
      case 2: e->relayout_if_needed(v.ptr()); break;
      case 3: html::ensure_element_layout(e, v.ptr()); break;
      case 4: e->normalize_text_blocks(v.ptr()); break;
      case 5: v->get_float_free_span(e, int16_t(in.half())); break;
      default:
        at = layout_fuzz_size(in);
        v->client_size = at;
        doc->layout_as_root(v.ptr(), at);
        break;
    }
    v->on_idle();
  }
  doc->layout_as_root(v.ptr(), layout_fuzz_size(in));
  doc->dispose_node(v.ptr());
  return 0;
}
