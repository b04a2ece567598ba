// Image filters written back as CSS text.
#include "gool/image_filters.h"
#include "tool/format/format.h"
#include "tool/format/saturate.h"

namespace gool {

namespace {

// Appends each filter's function-style text to the end of the caller's array, leaving what is
// already there. A filter writes only itself and does not follow its next link, so whoever writes
// a chain must walk it and place any separators. Numbers are written as stored, not as limited
// when the filter is applied.
void filter_put(tool::array<char16_t>& out, const tool::ustring& text) { out.append(text.c_str(), text.length()); }

}  // namespace

void image_filter_none::to_css_text(tool::array<char16_t>& out) const { filter_put(out, u"none"); }

void image_filter_color_schema_1::to_css_text(tool::array<char16_t>& out) const {
  filter_put(out, u"color-schema(");
  filter_put(out, argb_to_css_text(color));
  filter_put(out, u")");
}

void image_filter_colorize::to_css_text(tool::array<char16_t>& out) const {
  filter_put(out, u"colorize(");
  filter_put(out, argb_to_css_text(color));
  filter_put(out, u")");
}

void image_filter_color_schema_5::to_css_text(tool::array<char16_t>& out) const {
  filter_put(out, u"color-schema(");
  for (int i = 0; i < 5; ++i) {
    // The comma goes before every colour but the first, so none trails before the closing bracket.
    if (i) filter_put(out, u",");
    filter_put(out, argb_to_css_text(colors[i]));
  }
  filter_put(out, u")");
}

void image_filter_contrast_brightness_gamma::to_css_text(tool::array<char16_t>& out) const {
  // Each 1 is the precision taken by the following "%.*f", so 1, 0.5 and 2 give
  // "contrast-brightness-gamma(1.0,0.5,2.0)".
  filter_put(out, tool::format(u"contrast-brightness-gamma(%.*f,%.*f,%.*f)", 1, double(contrast), 1,
                               double(brightness), 1, double(gamma)));
}

void image_filter_opacity::to_css_text(tool::array<char16_t>& out) const {
  // "%f" writes six decimals: 0.5 becomes "opacity(0.500000)".
  filter_put(out, tool::format(u"opacity(%f)", double(number)));
}

void image_filter_hue::to_css_text(tool::array<char16_t>& out) const {
  // "%d" takes an int, so the float is converted first and the text carries whole degrees only.
  filter_put(out, tool::format(u"hue(%d)", tool::saturate_int32(number)));
}

void image_filter_saturation::to_css_text(tool::array<char16_t>& out) const {
  filter_put(out, tool::format(u"saturation(%f)", double(number)));
}

void image_filter_flip_x::to_css_text(tool::array<char16_t>& out) const { filter_put(out, u"flip-x()"); }

void image_filter_flip_y::to_css_text(tool::array<char16_t>& out) const { filter_put(out, u"flip-y()"); }

}  // namespace gool
