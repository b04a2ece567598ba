// The ids, readers and declaration builders of the presentational-attribute mapping. Numbers
// from markup are read in 64 bits and clamped, so that no text overflows a length.
#include "html/dom/attribute_styles.h"

#include <algorithm>

#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/keyword_tables.h"
#include "html/style/presentational_attributes.h"
#include "html/style/style_markers.h"
#include "html/style/style_prop_list.h"
#include "tool/text/ascii.h"

namespace html::attribute_styles {

namespace {

// The largest whole number a length holds (it keeps thousandths in 32 bits).
constexpr int64_t attribute_number_limit = INT32_MAX / 1000;

uint32_t attribute_of(const char* name) { return attribute_id_of_cstr(name); }
uint32_t property_of(const char* name) { return uint32_t(css_property_id_scan(name)); }

// Starts from zeroed ids and resolves each name once; the mapping rules then compare plain numbers
// instead of names.
ids make_ids() {
  ids r{};
  r.a_width = attribute_of("width"), r.a_height = attribute_of("height"), r.a_type = attribute_of("type");
  r.a_styleset = attribute_of("styleset"), r.a_bgcolor = attribute_of("bgcolor"), r.a_border = attribute_of("border");
  r.a_cellspacing = attribute_of("cellspacing"), r.a_align = attribute_of("align"), r.a_valign = attribute_of("valign");
  r.a_size = attribute_of("size"), r.a_color = attribute_of("color"), r.a_nowrap = attribute_of("nowrap");
  r.a_face = attribute_of("face"), r.a_dir = attribute_of("dir"), r.a_text = attribute_of("text");
  r.a_xlink_href = attribute_of("xlink:href"), r.a_hspace = attribute_of("hspace"), r.a_vspace = attribute_of("vspace");
  r.a_clear = attribute_of("clear"), r.a_noshade = attribute_of("noshade"), r.a_background = attribute_of("background");
  r.a_alignment_baseline = attribute_of("alignment-baseline"), r.a_dominant_baseline = attribute_of("dominant-baseline");
  r.margin_top = property_of("margin-top"), r.margin_bottom = property_of("margin-bottom");
  r.margin_left = property_of("margin-left"), r.margin_right = property_of("margin-right");
  r.list_style_type = property_of("list-style-type");
  // These four arrays list the sides in the same order, top, right, bottom, left, so index i in
  // border_style, border_width, border_color and padding means the same side: 1 is right in each
  // of them.
  const char* const styles[] = {"border-top-style", "border-right-style", "border-bottom-style", "border-left-style"};
  const char* const widths[] = {"border-top-width", "border-right-width", "border-bottom-width", "border-left-width"};
  const char* const colors[] = {"border-top-color", "border-right-color", "border-bottom-color", "border-left-color"};
  const char* const paddings[] = {"padding-top", "padding-right", "padding-bottom", "padding-left"};
  for (int i = 0; i < 4; ++i) {
    r.border_style[i] = property_of(styles[i]);
    r.border_width[i] = property_of(widths[i]);
    r.border_color[i] = property_of(colors[i]);
    r.padding[i] = property_of(paddings[i]);
  }
  r.width = property_of("width"), r.height = property_of("height"), r.float_ = property_of("float");
  r.background_color = property_of("background-color"), r.white_space = property_of("white-space");
  r.text_align = property_of("text-align"), r.vertical_align = property_of("vertical-align");
  r.border_spacing_x = property_of("border-spacing-x"), r.border_spacing_y = property_of("border-spacing-y");
  r.color = property_of("color"), r.font_family = property_of("font-family"), r.font_size = property_of("font-size");
  r.cursor = property_of("cursor"), r.direction = property_of("direction");
  r.horizontal_align = property_of("horizontal-align"), r.clear = property_of("clear");
  r.transform = property_of("transform"), r.background_image = property_of("background-image");
  r.background_repeat = property_of("background-repeat");
  // These 19 names serve both as attribute and as property. With the gradienttransform pair added
  // below they fill the 20 slots of svg exactly, so a new name also needs svg_attribute_count
  // raised, or the writes run past the array.
  const char* const same_named[] = {"fill",           "fill-opacity",     "fill-rule",        "stroke",
                                    "stroke-width",   "stroke-linecap",   "stroke-linejoin",  "stroke-miterlimit",
                                    "stroke-dasharray", "stroke-dashoffset", "stroke-opacity", "stop-color",
                                    "stop-opacity",   "opacity",          "transform",        "font-family",
                                    "font-size",      "font-weight",      "font-style"};
  size_t n = 0;
  for (const char* name : same_named) r.svg[n++] = {attribute_of(name), property_of(name)};
  // The attribute name differs from its property here, so it cannot join the list above; it shares
  // the transform property with the plain "transform" attribute.
  r.svg[n++] = {attribute_of("gradienttransform"), property_of("transform")};
  return r;
}

}  // namespace

// The table is built on the first call and kept for the life of the program, so the returned
// reference stays valid and later calls do no lookups.
const ids& ids::get() {
  static const ids once = make_ids();
  return once;
}

// A null list stands for no declarations so far, so an element without mapped attributes never
// allocates one.
void add_declaration(tool::handle<style_prop_list>& out, uint32_t property, const tool::value& v) {
  if (!out) out = new style_prop_list();
  out->set_property(property, v, style_prop_list::normal);
}

// An attribute that yields color_unset adds nothing and leaves the list as it was, null included.
void add_color(const attribute_list& a, uint32_t attribute, uint32_t property, tool::handle<style_prop_list>& out) {
  gool::color_ref c = presentational::color_of(a, attribute);
  if (c != gool::color_unset) add_declaration(out, property, tool::value::make_color(c));
}

void add_text_align(const attribute_list& a, tool::handle<style_prop_list>& out) {
  int32_t n = presentational::text_align(a);
  if (n != style_marker::not_set) add_declaration(out, ids::get().text_align, keyword_to_value(text_align_keywords(), n));
}

// Accepts an optional sign, at least one digit and an optional final "%", with nothing before or
// after: "-12%" gives -12 with percent set, while "", "+", "12.5" and "5 " fail. On failure the
// value is left alone, but percent may already have been overwritten.
bool read_attribute_number(tool::wchars text, attribute_number& out) {
  size_t i = 0;
  bool negative = false;
  if (i < text.length && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  size_t digits = i;
  int64_t n = 0;
  // Clamping after each digit keeps the product small however long the text is: the limit is
  // 2147483, so the next step reaches at most 21474839 before it is cut back. Once at the limit,
  // further digits leave it there.
  for (; i < text.length && tool::ascii::is_digit(text[i]); ++i) n = std::min<int64_t>(n * 10 + (text[i] - u'0'), attribute_number_limit);
  if (i == digits) return false;
  out.percent = i < text.length && text[i] == u'%';
  if (i + (out.percent ? 1 : 0) != text.length) return false;
  out.value = int32_t(negative ? -n : n);
  return true;
}

// The unit is dropped in either case and only straight after a digit: "22PX" becomes "22", while
// "px" and "22 px" come back unchanged. The length test also keeps the look at the third character
// from the end in range.
tool::wchars without_pixels_unit(tool::wchars text) {
  size_t n = text.length;
  if (n > 2 && tool::ascii::to_lower(text[n - 2]) == u'p' && tool::ascii::to_lower(text[n - 1]) == u'x' &&
      tool::ascii::is_digit(text[n - 3]))
    return text.head(n - 2);
  return text;
}

// On failure the caller's value is untouched, so a default set beforehand survives.
bool read_attribute_integer(const attribute_list& a, uint32_t attribute, int32_t& out) {
  tool::ustring text;
  attribute_number n;
  if (!a.try_get(attribute, text) || !read_attribute_number(text.to_slice(), n) || n.percent) return false;
  out = n.value;
  return true;
}

// The match is exact and must stay case-sensitive, since "a" and "A" give different codes, 7 and
// 8; "Disc" therefore yields -1.
int32_t list_marker_of_type(tool::wchars type) {
  struct marker {
    const char16_t* type;
    int32_t code;
  };
  static constexpr marker markers[] = {{u"1", 4}, {u"a", 7}, {u"A", 8}, {u"i", 5}, {u"I", 6},
                                       {u"disc", 1}, {u"circle", 2}, {u"square", 3}};
  for (const marker& m : markers)
    if (type == tool::wchars(m.type)) return m.code;
  return -1;
}

bool font_size_number(tool::wchars text, int32_t& out) {
  attribute_number n;
  if (!read_attribute_number(text, n) || n.percent) return false;
  // The sign has to be taken from the text, as the parsed number no longer shows a plus: "3" is
  // size 3 but "+3" is 3 + 3 = 6. Likewise "-1" gives 2, and "-5" gives -2, which is clamped to 1.
  bool relative = !text.empty() && (text[0] == u'+' || text[0] == u'-');
  out = std::clamp(relative ? 3 + n.value : n.value, 1, 7);
  return true;
}

}  // namespace html::attribute_styles
