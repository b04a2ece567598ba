// Inheritance: an element's record resolved against its parent's final record. Character
// fields that are not set or say "inherit" take the parent's value and font-relative lengths
// become absolute; paragraph options inherit when not set, box fields only when marked.
#include <cmath>

#include "gool/resolution_provider.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "html/style/style.h"
#include "html/style/style_fields.h"
#include "html/style/style_objects.h"
#include "tool/eval/conduit.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

using namespace style_fields;

bool length_inherits(const length& l) { return l.is_undefined() || l.is_keyword(length::kw_inherit); }
bool value_is_inherit(const tool::value& v) { return v.type() == tool::value::t_null && v.units() == tool::value::null_inherit; }

void inherit_int(int32_t& to, int32_t from) {
  if (!int_is_set(to) || int_is_inherit(to)) to = from;
}
void inherit_color(gool::color_ref& to, gool::color_ref from) {
  if (to == gool::color_unset || to == gool::color_inherit) to = from;
}

// A length in ems, exes or a plain factor, as that part of the font size, in the font's unit.
void scale_by_font(length& l, const length& font, int64_t divisor) {
  if (font.is_undefined() || font.unit() == length::calc) return;
  int64_t product = int64_t(l.stored()) * int64_t(font.stored()) / divisor;
  l = length(tool::clamp_int32(product), font.unit());
}

void resolve_against_font(length& l, const length& font) {
  switch (l.unit()) {
    case length::em: scale_by_font(l, font, 1000); break;
    case length::ex: scale_by_font(l, font, 2000); break;
    case length::percent: scale_by_font(l, font, 100000); break;
    default: break;
  }
}

// The font size the rem unit refers to: the document element's. The document element's own
// font size is being computed, so there it is the size it inherits (the initial one).
const length* root_font_size(element* e, const length& parent_size) {
  document* d = e ? e->get_owner_document() : nullptr;
  if (d == e) return parent_size.is_undefined() ? nullptr : &parent_size;
  const style* s = d ? d->current_style() : nullptr;
  return s && !s->font_size.is_undefined() ? &s->font_size : nullptr;
}

// A calc() font size runs for the parent, whose font its ems are; the result becomes points,
// which ems and line heights below it scale. One that gives no size (a product of two lengths)
// leaves the parent's, as a size that cannot be worked out does.
void resolve_expression_font_size(length& size, view* v, element* e, const length& parent_size) {
  element* parent = e ? e->parent() : nullptr;
  auto* program = dynamic_cast<tool::eval::conduit*>(size.expression());
  if (!parent || !parent->current_style() || !program) return;
  pixels converter(v, parent);
  tool::value result = parent->make_calc_env(v, program, converter, false);
  if (result.is_undefined()) {
    size = parent_size;
    return;
  }
  double device = result.type() == tool::value::t_length ? double(int32_t(result.bits())) / 1000 : result.get_int32();
  double dpi = pixels::provider_of(v).get_resolution().y;
  size = length(tool::saturate_int32(std::round(device * 72000 / dpi)), length::pt);
}

void resolve_font_size(length& size, view* v, element* e, const length& parent_size) {
  switch (size.unit()) {
    case length::calc: resolve_expression_font_size(size, v, e, parent_size); break;
    case length::ch: size = length(500, length::ch); break;
    case length::rem:
      if (const length* root = root_font_size(e, parent_size)) size.resolve_font_size(v, *root);
      break;
    case length::undefined: size = parent_size; break;
    default:
      if (!parent_size.is_undefined()) size.resolve_font_size(v, parent_size);
      break;
  }
}

uint32_t inherit_mapping(uint32_t own, uint32_t parent) {
  if (own == 0) return parent;
  for (int g = 0; g < char_style::mapping_groups; ++g) {
    uint32_t mask = 7u << (g * 3);
    if ((own & mask) >> (g * 3) <= 1) own = (own & ~mask) | (parent & mask);
  }
  return own;
}

}  // namespace

void char_style::inherit(view* v, element* e, const style& parent_record, const char_style& p) {
  (void)parent_record;
  inherit_int(direction, p.direction);
  resolve_font_size(font_size, v, e, p.font_size);
  if (length_inherits(line_height)) line_height = p.line_height;
  else if (line_height.unit() == length::number) scale_by_font(line_height, font_size, 1000);
  if (length_inherits(letter_spacing)) letter_spacing = p.letter_spacing;
  else resolve_against_font(letter_spacing, font_size);
  if (this == &p) return;
  for (auto f : char_colors) inherit_color(this->*f, p.*f);
  if (font_family.is_empty() || font_family == tool::ustring(u"inherit")) font_family = p.font_family;
  for (auto f : char_ints) inherit_int(this->*f, p.*f);
  for (auto f : char_bit_sets) inherit_int(this->*f, p.*f);
  if (!cursor || cursor.ptr() == gool::cursor::inherit_marker()) cursor = p.cursor;
  if (!text_shadow || is_inherit_shadow(text_shadow.ptr())) text_shadow = p.text_shadow;
  if (!fill_paint) fill_paint = p.fill_paint;
  if (!stroke_paint) stroke_paint = p.stroke_paint;
  for (auto f : char_plain_lengths)
    if (length_inherits(this->*f)) this->*f = p.*f;
  for (auto f : char_strings)
    if ((this->*f).is_empty()) this->*f = p.*f;
  for (auto f : char_opacities)
    if (this->*f < 0) this->*f = p.*f;
  for (auto f : char_floats)
    if (std::isinf(this->*f)) this->*f = p.*f;
  for (auto f : char_values)
    if ((this->*f).is_undefined() || value_is_inherit(this->*f)) this->*f = p.*f;
  mapping = inherit_mapping(mapping, p.mapping);
}

void para_style::inherit(const style& p) {
  if (this == &p) return;
  for (auto f : para_ints) inherit_int(this->*f, p.*f);
  inherit_color(list_marker_color, p.list_marker_color);
  if (length_inherits(list_marker_size)) list_marker_size = p.list_marker_size;
  for (auto f : para_strings)
    if ((this->*f).is_empty()) this->*f = p.*f;
  if (text_indent.is_keyword(length::kw_inherit)) text_indent = p.text_indent;
  if (int_is_inherit(appearance)) appearance = p.appearance;
}

void rect_style::inherit_marked(const style& p) {
  if (this == &p) return;
  if (background_color == gool::color_inherit) background_color = p.background_color;
  for (auto f : rect_colors)
    if (this->*f == gool::color_inherit) this->*f = p.*f;
  if (opacity == style_marker::opacity_inherit) opacity = p.opacity;
  for (int i = 0; i < 4; ++i) {
    if (border_color[i] == gool::color_inherit) border_color[i] = p.border_color[i];
    if (int_is_inherit(border_style[i])) border_style[i] = p.border_style[i];
    for (auto f : rect_side_lengths)
      if ((this->*f)[i].is_keyword(length::kw_inherit)) (this->*f)[i] = (p.*f)[i];
  }
  for (int i = 0; i < 8; ++i)
    if (border_radius[i].is_keyword(length::kw_inherit)) border_radius[i] = p.border_radius[i];
  for (auto f : rect_lengths)
    if ((this->*f).is_keyword(length::kw_inherit)) this->*f = p.*f;
  for (auto f : rect_ints)
    if (int_is_inherit(this->*f)) this->*f = p.*f;
  for (auto f : rect_values)
    if (value_is_inherit(this->*f)) this->*f = p.*f;
  if (is_inherit_shadow(box_shadow.ptr())) box_shadow = p.box_shadow;
}

void style::inherit(view* v, element* e, const style& parent) {
  char_style::inherit(v, e, parent, parent);
  para_style::inherit(parent);
  rect_style::inherit_marked(parent);
  // Inline boxes in an inline parent align with it, on the baseline by default.
  if (display == display_inline && parent.display == display_inline && !int_is_set(vertical_align))
    vertical_align = int_or_zero(parent.vertical_align) == 0 ? 6 : parent.vertical_align;
}

}  // namespace html
