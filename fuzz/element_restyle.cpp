// Fuzzes styling and restyling: the input is cut at "\x00\x01" into markup, a style sheet and
// operations. Every element is styled; then attribute sets and removals, state changes, runtime
// styles, text changes and geometry queries picked by the operation bytes run, each followed
// by the restyle the view's queue does, and everything is styled again.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_bytes.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/view.h"
#include "tool/debug_output.h"

namespace {

class restyle_view : public html::view {
public:
  html::document* doc = nullptr;
  html::document* get_document() const override { return doc; }
  bool defer_to_mutation_scope(html::element*, int) override { return false; }
};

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

void restyle_collect(html::element* root, html::element_list& out) {
  out.clear();
  html::element_list stack;
  stack.push(html::element_handle(root));
  while (!stack.is_empty()) {
    html::element_handle e = stack.last();
    stack.pop();
    out.push(e);
    for (size_t i = e->children.length(); i-- > 0;)
      if (e->children[i]->is_element()) stack.push(html::element_handle(static_cast<html::element*>(e->children[i].ptr())));
  }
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
  tool::handle<restyle_view> v(new restyle_view());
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
  html::element_list elements;
  for (int step = 0; step < 64 && in.more(); ++step) {
    restyle_collect(doc.ptr(), elements);
    html::element* e = elements[in.half() % elements.length()].ptr();
    uint32_t attribute = html::attribute_id_of_cstr(restyle_attribute_names[in.small(int(std::size(restyle_attribute_names)))]);
    switch (in.small(8)) {
      case 0: e->set_attribute(attribute, restyle_text(in), v.ptr()); break;
      case 1: e->remove_attribute(attribute, v.ptr()); break;
      case 2: e->set_state(v.ptr(), uint64_t(1) << in.small(36)); break;
      case 3: e->clear_state(v.ptr(), uint64_t(1) << in.small(36)); break;
      case 4: {
        const char* name = restyle_style_properties[in.small(int(std::size(restyle_style_properties)))];
        e->set_style_property(v.ptr(), tool::chars(name), restyle_text(in).to_slice());
        break;
      }
      case 5: e->invalidate_style(v.ptr(), in.byte() & 1); break;
      case 6:
        if (e != doc.ptr()) e->set_text_content(restyle_text(in).to_slice(), v.ptr());
        break;
      default: restyle_query(v.ptr(), e, in); break;
    }
    v->on_idle();
  }
  doc->update_state_styles(v.ptr());
  doc->dispose_node(v.ptr());
  return 0;
}
