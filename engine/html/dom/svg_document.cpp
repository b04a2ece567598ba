// An SVG document starts with a layout record of its own instead of the shared default one.
#include "html/dom/svg_document.h"

#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

svg_document::svg_document(tool::wchars url, uint32_t t) : document(url, t) { layout = new layout_data(); }

svg_document::~svg_document() = default;

const void* svg_document::svg_document_type_id() {
  static const char id = 0;
  return &id;
}

bool svg_document::is_of_type(const void* id) const { return id == svg_document_type_id() || document::is_of_type(id); }

void svg_document::create_layout_object(view*) {
  block_svg::morph(*this).set_up = true;
}

const style* svg_document::get_inherited_style_source(view* v) {
  if (style_source) return style_source.ptr();
  if (element* p = parent()) return p->style_for_view(v);
  return document::get_inherited_style_source(v);
}

// The sniff and the view test come before anything is built, so a failure leaves out untouched; a
// null context counts as having no view.
bool svg_document::parse_image(document* context, tool::bytes data, tool::chars url, tool::handle<svg_document>& out) {
  tool::string name(url);
  istream in(data, name, false);
  view* v = context ? context->get_document_view() : nullptr;
  if (!in.sniff_svg() || !v) return false;
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url.start), url.length));
  tool::handle<svg_document> d(new svg_document(wide.to_slice(), tag::id_svg));
  // Set before the view is attached and the markup parsed, so that code run by either step already
  // sees an image document.
  d->as_image = true;
  d->attach_view(v);
  parse_document(v, in, d.ptr());
  d->create_layout_object(v);
  d->ensure_layout(v);
  out = d;
  return true;
}

bool svg_document::holds_image_element(const element* e) {
  document* d = e ? e->get_owner_document() : nullptr;
  // The type test must pass before the cast, which is valid only for an svg_document; a null
  // element or one without an owner document gives false.
  return d && d->is_of_type(svg_document_type_id()) && static_cast<svg_document*>(d)->as_image;
}

bool svg_document::set_context_colors(view* v, const style* context) {
  const style* base = v ? v->get_default_font() : nullptr;
  if (!context || !base) {
    // Without a context or a default style the held source is dropped, and a restyle is requested
    // only when there was one to drop.
    if (!style_source) return false;
    style_source = nullptr;
    request_restyle(v);
    return true;
  }
  // The view's default style with the context's colours, not a copy of the context style:
  // that one may hold this very image, which would then hold itself.
  tool::handle<style> s(new style(*base));
  auto resolved = [](gool::color_ref c) { return gool::color_ref(gool::packed_from_argb(gool::resolve_color(c))); };
  // A colour the context leaves unset keeps the default style's value: with only fill set, color
  // and stroke stay those of base.
  for (auto field : {&style::color, &style::fill, &style::stroke})
    if (context->*field != gool::color_unset) s.ptr()->*field = resolved(context->*field);
  // Equal values keep the style already held, so repeated calls with the same colours request no
  // restyle.
  if (style_source && style::equals(*style_source, *s)) return false;
  style_source = s;
  request_restyle(v);
  return true;
}

}  // namespace html
