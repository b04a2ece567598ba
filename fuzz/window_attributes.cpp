// Fuzzes the window attributes of a root element: the input's first part is a document loaded
// into a view, the rest lines of "name=value" set as the root's and its first child's CSS
// variables (a value "^name" becomes attr(name), "<name" parent-attr(name)), so variables that
// lead to each other are reached; then the record is read and the first rectangle computed.
// The same lines, as text, are also the view's media variables (a comma-separated list) and
// the list that is matched against them.
#include <cstdint>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "html/view/window_attributes.h"
#include "html/view/window_params.h"
#include "tool/value/value_objects.h"

namespace {

tool::ustring window_attributes_wide(tool::chars text) {
  tool::ustring wide;
  for (char c : text) wide += char16_t(uint8_t(c));
  return wide;
}

tool::value window_attributes_variable(tool::chars text) {
  tool::ustring wide = window_attributes_wide(text);
  if (!text.empty() && (text[0] == '^' || text[0] == '<')) {
    auto* call = new tool::function_value;
    call->name = text[0] == '^' ? u"attr" : u"parent-attr";
    call->items.push_value(tool::value::make_string(wide.to_slice().sub(1)));
    return tool::value::make_function(call);
  }
  tool::value v;
  tool::value::parse_literal(v, wide.to_slice());
  return v;
}

void window_attributes_set_variables(html::element* e, tool::chars lines) {
  while (e && !lines.empty()) {
    int64_t end = lines.index_of('\n');
    tool::chars line = end < 0 ? lines : lines.head(size_t(end));
    lines = end < 0 ? tool::chars() : lines.sub(size_t(end) + 1);
    int64_t eq = line.index_of('=');
    if (eq <= 0) continue;
    tool::string name(line.head(size_t(eq)));
    e->extras().css_variables.set(html::attribute_id_of(name), window_attributes_variable(line.sub(size_t(eq) + 1)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  html::init_name_registries(true);
  size_t markup_length = data[0] * (size - 2) / 256;
  int alignment = int(data[1] % 21) - 10;
  tool::bytes rest(data + 2, size - 2);
  tool::handle<html::view> v(new html::view());
  tool::handle<html::request> r(new html::request("file:///fuzz/window.htm", html::request::document_data));
  r->data.assign(rest.head(markup_length));
  v->load_request(r.ptr());
  html::document* root = v->get_document();
  tool::chars lines(reinterpret_cast<const char*>(rest.start) + markup_length, rest.length - markup_length);
  tool::ustring media_text = window_attributes_wide(lines);
  v->set_media_vars_text(media_text.to_slice(), data[1] & 1, true);
  v->media_vars_match(media_text.to_slice());
  if (root) {
    window_attributes_set_variables(root, lines);
    if (html::element* child = root->get_first_element_child()) window_attributes_set_variables(child, lines);
  }
  html::window_attributes attributes;
  v->read_window_attributes(attributes);
  html::window_params params;
  params.alignment = alignment;
  v->compute_initial_window_rect(params);
  v->on_destroy();
  return 0;
}
