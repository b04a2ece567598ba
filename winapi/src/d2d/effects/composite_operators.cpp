// Composite and blend modes as cairo operators. Direct2D's modes work on premultiplied
// pixels with the same Porter-Duff and blend formulas as cairo's (pixman's) operators, so
// the mapping is one to one; input 1 of the effects is cairo's source.
#include "d2d/effects/composite_operators.h"

#include <utility>

namespace winapi::d2d {
namespace {

// Translates Direct2D mode numbers into cairo operators by searching small fixed tables, and tells
// which composite modes also affect the area outside the source. A mode absent from its table
// yields false and leaves `out` untouched, so callers must test the result before using the
// operator. The boundedness test is separate because the operator alone doesn't carry that
// distinction.
template <size_t N>
bool look_up(const std::pair<UINT32, cairo_operator_t> (&table)[N], UINT32 mode, cairo_operator_t& out) {
  for (auto& [m, op] : table)
    if (m == mode) {
      out = op;
      return true;
    }
  return false;
}

}  // namespace

// Both copy modes map to CAIRO_OPERATOR_SOURCE; composite_is_unbounded is what tells them apart.
// MASK_INVERT has no entry and yields false.
bool composite_operator(UINT32 mode, cairo_operator_t& out) {
  static const std::pair<UINT32, cairo_operator_t> table[] = {
      {D2D1_COMPOSITE_MODE_SOURCE_OVER, CAIRO_OPERATOR_OVER},
      {D2D1_COMPOSITE_MODE_DESTINATION_OVER, CAIRO_OPERATOR_DEST_OVER},
      {D2D1_COMPOSITE_MODE_SOURCE_IN, CAIRO_OPERATOR_IN},
      {D2D1_COMPOSITE_MODE_DESTINATION_IN, CAIRO_OPERATOR_DEST_IN},
      {D2D1_COMPOSITE_MODE_SOURCE_OUT, CAIRO_OPERATOR_OUT},
      {D2D1_COMPOSITE_MODE_DESTINATION_OUT, CAIRO_OPERATOR_DEST_OUT},
      {D2D1_COMPOSITE_MODE_SOURCE_ATOP, CAIRO_OPERATOR_ATOP},
      {D2D1_COMPOSITE_MODE_DESTINATION_ATOP, CAIRO_OPERATOR_DEST_ATOP},
      {D2D1_COMPOSITE_MODE_XOR, CAIRO_OPERATOR_XOR},
      {D2D1_COMPOSITE_MODE_PLUS, CAIRO_OPERATOR_ADD},
      {D2D1_COMPOSITE_MODE_SOURCE_COPY, CAIRO_OPERATOR_SOURCE},
      {D2D1_COMPOSITE_MODE_BOUNDED_SOURCE_COPY, CAIRO_OPERATOR_SOURCE},
  };
  return look_up(table, mode, out);
}

// Only modes with a cairo counterpart are listed; others, such as dissolve, linear burn or vivid
// light, yield false.
bool blend_operator(UINT32 mode, cairo_operator_t& out) {
  static const std::pair<UINT32, cairo_operator_t> table[] = {
      {D2D1_BLEND_MODE_MULTIPLY, CAIRO_OPERATOR_MULTIPLY},
      {D2D1_BLEND_MODE_SCREEN, CAIRO_OPERATOR_SCREEN},
      {D2D1_BLEND_MODE_DARKEN, CAIRO_OPERATOR_DARKEN},
      {D2D1_BLEND_MODE_LIGHTEN, CAIRO_OPERATOR_LIGHTEN},
      {D2D1_BLEND_MODE_COLOR_BURN, CAIRO_OPERATOR_COLOR_BURN},
      {D2D1_BLEND_MODE_COLOR_DODGE, CAIRO_OPERATOR_COLOR_DODGE},
      {D2D1_BLEND_MODE_OVERLAY, CAIRO_OPERATOR_OVERLAY},
      {D2D1_BLEND_MODE_SOFT_LIGHT, CAIRO_OPERATOR_SOFT_LIGHT},
      {D2D1_BLEND_MODE_HARD_LIGHT, CAIRO_OPERATOR_HARD_LIGHT},
      {D2D1_BLEND_MODE_DIFFERENCE, CAIRO_OPERATOR_DIFFERENCE},
      {D2D1_BLEND_MODE_EXCLUSION, CAIRO_OPERATOR_EXCLUSION},
      {D2D1_BLEND_MODE_HUE, CAIRO_OPERATOR_HSL_HUE},
      {D2D1_BLEND_MODE_SATURATION, CAIRO_OPERATOR_HSL_SATURATION},
      {D2D1_BLEND_MODE_COLOR, CAIRO_OPERATOR_HSL_COLOR},
      {D2D1_BLEND_MODE_LUMINOSITY, CAIRO_OPERATOR_HSL_LUMINOSITY},
  };
  return look_up(table, mode, out);
}

// The listed modes are those whose formula gives zero where the source is transparent. With source
// alpha 0, destination-in turns a destination of 0.5 into 0.5 x 0 = 0, whereas source-over keeps
// 0.5 x (1 - 0) = 0.5. A mode added to the composite table needs the same check here.
bool composite_is_unbounded(UINT32 mode) {
  switch (mode) {
    case D2D1_COMPOSITE_MODE_SOURCE_IN:
    case D2D1_COMPOSITE_MODE_DESTINATION_IN:
    case D2D1_COMPOSITE_MODE_SOURCE_OUT:
    case D2D1_COMPOSITE_MODE_DESTINATION_ATOP:
    // BOUNDED_SOURCE_COPY is left to the default on purpose of its name's contract: its formula
    // would clear the outside as well, but it must stay within the image.
    case D2D1_COMPOSITE_MODE_SOURCE_COPY: return true;
    default: return false;
  }
}

}  // namespace winapi::d2d
