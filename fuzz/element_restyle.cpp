// Fuzzes styling and restyling: the input is cut at "\x00\x01" into markup, a style sheet and
// operations. Every element is styled; then attribute sets and removals, state changes, runtime
// styles, text changes and geometry queries picked by the operation bytes run, each followed
// by the restyle the view's queue does. Every element, as those restyles left it and once more
// styled anew, must have exactly the style it computes alone, nothing lent or remembered.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_document.h"
#include "html/css/style_bag.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/style/style.h"
#include "html/markup/attribute_names.h"

namespace {

// Attributes that rules, states and the element's own reactions read.
const char* const restyle_attribute_names[] = {
    "class", "id", "lang", "disabled", "readonly", "style", "dir", "value", "data-k", "start",
    "alt",   "as", "href", "hidden",   "checked",  "theme", "type", "width", "height", "align",
};
const char* const restyle_style_properties[] = {"color", "display", "width", "left", "zoom", "position", "content"};

tool::ustring restyle_text(fuzz_bytes& in) {
  size_t length = in.byte() % 24;
  if (length > in.size - in.at) length = in.size - in.at;
  tool::ustring t = tool::ustring::construct_utf8(tool::bytes(in.data + in.at, length));
  in.at += length;
  return t;
}

void restyle_query(html::view* v, html::element* e, fuzz_bytes& in) {
  gool::point p{int16_t(in.half()), int16_t(in.half())};
  switch (in.small(6)) {
    case 0: e->border_box(v, in.small(7)); e->margin_box(v, in.small(7)); break;
    case 1: e->get_position_in_view(v); e->view_to_element_point(v, p); break;
    case 2: e->find_element_at(v, p, 1, in.byte() & 1); break;
    case 3: e->scroll_y_to(v, p.y, true); e->get_scroll_position(v); break;
    case 4: e->resolve_width(v, true); e->resolve_height(v, false); break;
    default: e->ensure_layout(v); e->outer_extents(); e->list_item_number(); break;
  }
}

// Every styled element of the document has exactly the style it computes alone.
void restyle_check_alone(html::document* doc, html::view* v) {
  for (html::element_handle e = html::next_element_in_order(doc, doc); e; e = html::next_element_in_order(e.ptr(), doc)) {
    if (e->get_owner_document() != doc || e->computed_style->is_placeholder()) continue;
    tool::handle<html::style> styled = e->computed_style;
    doc->get_style_bag().forget_computed_styles();
    e->drop_style_resources();
    const html::style* alone = e->compute_style(v, doc, false, true);
    if (html::style::differs(*styled, *alone)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_document page(data, size);
  fuzz_document_view* v = page.view.ptr();
  html::document* doc = page.doc.ptr();
  fuzz_bytes in = page.ops();
  html::element_list elements;
  for (int step = 0; step < 64 && in.more(); ++step) {
    page.collect(elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    uint32_t attribute = html::attribute_id_of_cstr(restyle_attribute_names[in.small(int(std::size(restyle_attribute_names)))]);
    switch (in.small(8)) {
      case 0: e->set_attribute(attribute, restyle_text(in), v); break;
      case 1: e->remove_attribute(attribute, v); break;
      case 2: e->set_state(v, uint64_t(1) << in.small(36)); break;
      case 3: e->clear_state(v, uint64_t(1) << in.small(36)); break;
      case 4: {
        const char* name = restyle_style_properties[in.small(int(std::size(restyle_style_properties)))];
        e->set_style_property(v, tool::chars(name), restyle_text(in).to_slice());
        break;
      }
      case 5: e->invalidate_style(v, in.byte() & 1); break;
      case 6:
        if (e != doc) e->set_text_content(restyle_text(in).to_slice(), v);
        break;
      default: restyle_query(v, e, in); break;
    }
    v->on_idle();
  }
  // The styles as the restyles left them (kept matches among them), then styled anew.
  doc->update_state_styles(v);
  restyle_check_alone(doc, v);
  doc->invalidate_style(v, true);
  doc->update_state_styles(v);
  restyle_check_alone(doc, v);
  doc->dispose_node(v);
  return 0;
}
