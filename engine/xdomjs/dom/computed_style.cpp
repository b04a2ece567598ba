// Reading a computed style object: the used sizes, margins, paddings and offsets come from
// layout in CSS pixels, every other property from the element's computed style.
#include "xdomjs/dom/computed_style.h"

#include <cstring>

#include "api/named_passport.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/css_property_names.h"
#include "html/style/css_content.h"
#include "html/style/style_property.h"
#include "html/view/view.h"
#include "tool/value/value.h"
#include "xdomjs/dom/element_style.h"
#include "xdomjs/dom/style_names.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Answers property reads on a computed style object. Both script routes, plain property access
// through get_any and getPropertyValue through computed_property_value, end in
// computed_style::read. It turns the name into a CSS property id, runs any pending restyle, locks
// the element, and then takes the value from layout when the name is in used_names or from the
// style otherwise. make_computed_style decides which element an object watches, the given one or a
// generated one.
enum class used_value { none, width, height, min_width, min_height, margin, padding, left, top, right, bottom };

// The side is read only for margins and paddings; the other kinds carry 0 as a filler.
struct used_name {
  const char* name;
  used_value kind;
  int side;  // the layout's order for margins and paddings: left, top, right, bottom
};

// A name listed here is answered from layout, any other from the computed style. "margin-right"
// has side 2, so it reads margins[2] and is scaled along the horizontal axis.
constexpr used_name used_names[] = {
    {"width", used_value::width, 0},         {"height", used_value::height, 0},
    {"min-width", used_value::min_width, 0}, {"min-height", used_value::min_height, 0},
    {"margin-top", used_value::margin, 1},   {"margin-right", used_value::margin, 2},
    {"margin-bottom", used_value::margin, 3}, {"margin-left", used_value::margin, 0},
    {"padding-top", used_value::padding, 1}, {"padding-right", used_value::padding, 2},
    {"padding-bottom", used_value::padding, 3}, {"padding-left", used_value::padding, 0},
    {"left", used_value::left, 0},           {"top", used_value::top, 0},
    {"right", used_value::right, 0},         {"bottom", used_value::bottom, 0},
};

// Matches whole names only, and null sends the caller to the computed style. The pointer is into
// the constant table and needs no release.
const used_name* used_name_of(const tool::string& css_name) {
  for (const used_name& u : used_names)
    if (css_name == tool::chars(u.name)) return &u;
  return nullptr;
}

// Device pixels as a px length, along the axis.
tool::value css_pixels(html::view* v, html::element* e, int32_t device, bool horizontal) {
  gool::point dpi = v->get_resolution_provider().get_resolution_for(e);
  int ppi = horizontal ? dpi.x : dpi.y;
  // A resolution of zero or less would break the division; with 96 the number passes through
  // unchanged.
  if (ppi <= 0) ppi = 96;
  // At 144 pixels per inch, 150 device pixels become 150 * 96 / 144 = 100 px. Working in double
  // keeps fractions.
  return tool::value::make_length(double(device) * 96.0 / ppi, tool::value::unit_px);
}

tool::value used(html::view* v, html::element* e, const used_name& u) {
  const html::layout_data* ld = e->layout.ptr();
  // Sides 0 and 2 are left and right, which scale with the horizontal resolution; 1 and 3 use the
  // vertical one.
  bool horizontal_side = u.side == 0 || u.side == 2;
  switch (u.kind) {
    case used_value::width: return css_pixels(v, e, e->content_box(v, 0).width(), true);
    case used_value::height: return css_pixels(v, e, e->content_box(v, 0).height(), false);
    case used_value::min_width:
      // A minimum that layout has not worked out reads as 0, the same as having no layout data, so
      // the marker value never reaches script.
      return css_pixels(v, e, !ld || ld->min_content_width == html::layout_data::unset ? 0 : ld->min_content_width, true);
    case used_value::min_height:
      return css_pixels(v, e, !ld || ld->min_content_height == html::layout_data::unset ? 0 : ld->min_content_height, false);
    case used_value::margin: return css_pixels(v, e, ld ? ld->margins[u.side] : 0, horizontal_side);
    case used_value::padding:
      // The larger of the two paddings counts, not their sum: 4 and 10 give 10.
      return css_pixels(v, e, ld ? std::max(ld->paddings[u.side], ld->inner_paddings[u.side]) : 0, horizontal_side);
    // Only the four offsets get past this switch, and only they need the containing block. A new
    // kind must be handled above or named below, or it will be answered as bottom.
    default: break;
  }
  html::element* container = e->get_containing_block(v);
  if (!container) return tool::value();
  // Each offset is the distance inward from the container's edge. With the container from 10 to
  // 210 and the element from 30 to 90, left is 20 and right is 120.
  gool::rect own = e->border_box(v, 3), outer = container->content_box(v, 3);
  switch (u.kind) {
    case used_value::left: return css_pixels(v, e, own.left - outer.left, true);
    case used_value::top: return css_pixels(v, e, own.top - outer.top, false);
    case used_value::right: return css_pixels(v, e, outer.right - own.right, true);
    default: return css_pixels(v, e, outer.bottom - own.bottom, false);
  }
}

// Always answers with a string: a missing or non-string argument, an unknown property and an
// undefined value all give the empty string.
bool computed_property_value(trovex::om::iasset* a, uintptr_t count, const tool::value* args, tool::value* out) {
  tool::value found;
  if (count > 0 && args[0].is_string()) {
    tool::string name = tool::string::construct_from_wide(args[0].get_chars());
    static_cast<computed_style*>(a)->read(name.to_slice(), found);
  }
  *out = tool::value::make_string(found.is_undefined() ? tool::ustring().to_slice() : found.to_string().to_slice());
  return true;
}

// Unlike getPropertyValue, this passes on the value as read, so a length stays a length. It
// answers false, with out untouched, for a key that is no string or names no CSS property.
bool get_any(trovex::om::iasset* a, const tool::value* key, tool::value* out) {
  if (!key->is_string()) return false;
  tool::string name = tool::string::construct_from_wide(key->get_chars());
  return static_cast<computed_style*>(a)->read(name.to_slice(), *out);
}

constexpr trovex::om::named_method methods[] = {
    {"getPropertyValue", 1, trovex::om::native<computed_property_value>},
};

}  // namespace

computed_style::computed_style(html::view* v, html::element* e) : view_(v), element_(e) {}

// Offers no interface under any name, and clears out so that the caller is not left with an old
// pointer.
bool computed_style::asset_get_interface(const char*, trovex::om::iasset** out) {
  if (out) *out = nullptr;
  return false;
}

trovex::om::passport* computed_style::asset_class_def() {
  // One record per thread serves all the objects there, so nothing specific to this object may be
  // put in it.
  thread_local trovex::om::named_passport record("computed_style", methods, {});
  trovex::om::passport* p = record.current();
  p->get = trovex::om::native<get_any>;
  return p;
}

bool computed_style::read(tool::chars name, tool::value& out) const {
  // "margin-top" is taken as it is, while "marginTop" goes through css_name_of. The length is
  // tested first so that an empty name is not searched.
  bool dashed = name.length && std::memchr(name.start, '-', name.length);
  tool::string css_name = dashed ? tool::string(name) : css_name_of(name);
  int32_t id = html::css_property_id_scan(css_name.c_str());
  // Decided by the name alone, before the element is looked at: an unknown property answers false
  // whether or not the element still exists.
  if (id < 0) return false;
  // Cleared here so that each early true below means undefined.
  out = tool::value();
  html::view* v = view_.ptr();
  // A pending restyle may end a generated element: it runs before the element is held.
  if (v && v->restyle_root.ptr()) v->style_restyle_root();
  html::element_handle e = element_.lock();
  if (!e) return true;
  if (const used_name* u = used_name_of(css_name)) {
    // Without a view or a layout the result stays undefined; it does not fall back to the computed
    // style.
    if (v && html::ensure_element_layout(e.ptr(), v)) out = used(v, e.ptr(), *u);
    return true;
  }
  out = html::get_style_property(restyled_style(v, e.ptr()), uint32_t(id));
  return true;
}

JSValue make_computed_style(JSContext* ctx, html::element* e, JSValueConst pseudo) {
  if (!e) return JS_UNDEFINED;
  html::element_handle target(e);
  if (JS_IsString(pseudo)) {
    tool::string name = js_to_string(ctx, pseudo);
    if (!name.is_empty()) {
      // Tested before the names are compared, so any non-empty pseudo gives undefined for an
      // element without generated content.
      html::css_content* generated = e->generated();
      if (!generated) return JS_UNDEFINED;
      if (name == tool::chars("before")) target = generated->before;
      else if (name == tool::chars("after")) target = generated->after;
      else if (name == tool::chars("marker")) target = generated->marker;
    }
  }
  tool::handle<computed_style> made(new computed_style(xcontext(ctx).get_view(), target.ptr()));
  return asset_to_js(ctx, made.ptr());
}

JSValue get_computed_style(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    JSValueConst pseudo = arg_at(argc, argv, 1);
    JSValueConst subject = arg_at(argc, argv, 0);
    // An undefined subject skips the unwrapping and ends as an undefined result.
    html::element* e = JS_IsUndefined(subject) ? nullptr : unwrap_element(ctx, subject);
    return make_computed_style(ctx, e, pseudo);
  });
}

}  // namespace qjs
