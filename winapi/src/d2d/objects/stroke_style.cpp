// Stroke styles, checked as Direct2D checks them: known caps, joins and dash styles, and
// dashes only with the custom style, each finite and not negative.
#include "d2d/objects/stroke_style.h"

#include <algorithm>
#include <cmath>

namespace winapi::d2d {
namespace {

// Validates stroke properties and turns their dash style into one list of alternating dash and gap
// lengths. create_stroke_style checks the input and copies the dashes before constructing the
// object, so the constructor can assume valid values. The object keeps two lists: the caller's
// dashes, reported back unchanged, and the expanded pattern.
std::vector<float> predefined_pattern(D2D1_DASH_STYLE style) {
  switch (style) {
    case D2D1_DASH_STYLE_DASH: return {2, 2};
    // A dash of length zero has no extent of its own; what shows comes from the dash cap.
    case D2D1_DASH_STYLE_DOT: return {0, 2};
    case D2D1_DASH_STYLE_DASH_DOT: return {2, 2, 0, 2};
    case D2D1_DASH_STYLE_DASH_DOT_DOT: return {2, 2, 0, 2, 0, 2};
    default: return {};
  }
}

bool known_cap(D2D1_CAP_STYLE cap) { return cap >= D2D1_CAP_STYLE_FLAT && cap <= D2D1_CAP_STYLE_TRIANGLE; }

bool valid_stroke_style(const D2D1_STROKE_STYLE_PROPERTIES& p, const FLOAT* dashes, UINT32 count) {
  if (!known_cap(p.startCap) || !known_cap(p.endCap) || !known_cap(p.dashCap)) return false;
  if (p.lineJoin < D2D1_LINE_JOIN_MITER || p.lineJoin > D2D1_LINE_JOIN_MITER_OR_BEVEL) return false;
  if (p.dashStyle < D2D1_DASH_STYLE_SOLID || p.dashStyle > D2D1_DASH_STYLE_CUSTOM) return false;
  if (!std::isfinite(p.miterLimit) || !std::isfinite(p.dashOffset)) return false;
  bool custom = p.dashStyle == D2D1_DASH_STYLE_CUSTOM;
  // Rejects both mismatches: a custom style without dashes, and any other style with them. A null
  // pointer with a nonzero count passes for a non-custom style, so the code below treats that
  // count as 0.
  if (custom != (dashes != nullptr && count > 0)) return false;
  return std::all_of(dashes, dashes + (dashes ? count : 0), [](float d) { return std::isfinite(d) && d >= 0; });
}

}  // namespace

stroke_style::stroke_style(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES& properties,
                           std::vector<float> custom_dashes)
    : resource(factory), properties_(properties), custom_dashes_(std::move(custom_dashes)) {
  // Reads the member, since the parameter of nearly the same name has been moved from.
  pattern_ = properties.dashStyle == D2D1_DASH_STYLE_CUSTOM ? custom_dashes_ : predefined_pattern(properties.dashStyle);
  // An odd count repeats once so that dashes and gaps alternate.
  if (pattern_.size() % 2) pattern_.insert(pattern_.end(), pattern_.begin(), pattern_.end());
}

void stroke_style::GetDashes(FLOAT* dashes, UINT32 count) const {
  if (!dashes) return;
  // Gives the caller's own dashes, not the expanded pattern: three custom dashes read with a count
  // of 5 yield those three and then two zeros.
  for (UINT32 i = 0; i < count; ++i) dashes[i] = i < custom_dashes_.size() ? custom_dashes_[i] : 0;
}

HRESULT create_stroke_style(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES* properties,
                            const FLOAT* dashes, UINT32 count, ID2D1StrokeStyle** style) {
  if (!style) return E_INVALIDARG;
  *style = nullptr;
  if (!properties || !valid_stroke_style(*properties, dashes, count)) return E_INVALIDARG;
  std::vector<float> custom(dashes, dashes + (dashes ? count : 0));
  *style = new stroke_style(factory, *properties, std::move(custom));
  return S_OK;
}

}  // namespace winapi::d2d
