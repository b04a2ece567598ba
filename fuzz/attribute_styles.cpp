// Fuzzes presentational attributes as style: an element of the tag the first byte picks, under
// a TABLE, an OL and an SVG ancestor, gets fuzzed attributes (itself and its ancestors); its
// attribute declarations are collected and applied to a scratch record, then read back.
#include <cstdint>
#include <iterator>

#include "fuzz_bytes.h"
#include "html/dom/document_context.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/style/style_prop_list.h"
#include "html/style/style_property.h"

namespace {

// The attributes the mapping reads, and a few it does not.
const char* const fuzz_attribute_names[] = {
    "align",  "valign", "bgcolor",   "text",   "border",  "cellspacing", "cellpadding", "width",
    "height", "type",   "nowrap",    "face",   "size",    "color",       "dir",         "styleset",
    "expanded", "xlink:href", "fill", "stroke", "stroke-width", "opacity", "transform", "gradienttransform",
    "dominant-baseline", "alignment-baseline", "stop-color", "stroke-dasharray", "id", "class",
};

void fuzz_setup_once() {
  static const bool filled = (html::init_name_registries(true), true);
  (void)filled;
}

// Attributes until a zero choice byte: a name picked by a byte, then a value of the length the
// next byte gives, read as UTF-8.
void fuzz_attributes(fuzz_bytes& in, html::element& e) {
  while (in.more()) {
    uint8_t choice = in.byte();
    if (choice == 0) return;
    const char* name = fuzz_attribute_names[choice % std::size(fuzz_attribute_names)];
    size_t length = in.byte();
    if (length > in.size - in.at) length = in.size - in.at;
    tool::ustring value = tool::ustring::construct_utf8(tool::bytes(in.data + in.at, length));
    in.at += length;
    e.attributes.set(html::attribute_id_of_cstr(name), value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz_setup_once();
  fuzz_bytes in{data, size};
  uint32_t tag = in.byte() % html::tag::builtin_count;
  html::element_handle svg(new html::element(126)), table(new html::element(69)), list(new html::element(39)),
      e(new html::element(tag));
  svg->append_child(table, nullptr);
  table->append_child(list, nullptr);
  list->append_child(e, nullptr);
  e->append_child(html::element_handle(new html::element(88)), nullptr);
  fuzz_attributes(in, *table);
  fuzz_attributes(in, *list);
  fuzz_attributes(in, *e);

  html::document_context ctx(e.ptr());
  tool::handle<html::style_prop_list> declared;
  e->collect_attribute_styles(declared, nullptr, &ctx);
  if (!declared) return 0;
  tool::handle<html::style> s(new html::style());
  declared->apply_to(&ctx, s.ptr(), html::style::merge_all, false);
  for (uint32_t id = 0; id < uint32_t(html::css_property::builtin_count); ++id) html::get_style_property(*s, id).to_list_text();
  return 0;
}
