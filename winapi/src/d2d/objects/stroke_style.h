// Stroke styles: caps, join, miter limit and dashes, the dashes in units of the stroke width.
#pragma once

#include <vector>

#include "d2d/objects/resource.h"

namespace winapi::d2d {

class stroke_style final : public resource<ID2D1StrokeStyle, IID_ID2D1StrokeStyle> {
 public:
  stroke_style(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES& properties, std::vector<float> custom_dashes);

  D2D1_CAP_STYLE STDMETHODCALLTYPE GetStartCap() const override { return properties_.startCap; }
  D2D1_CAP_STYLE STDMETHODCALLTYPE GetEndCap() const override { return properties_.endCap; }
  D2D1_CAP_STYLE STDMETHODCALLTYPE GetDashCap() const override { return properties_.dashCap; }
  FLOAT STDMETHODCALLTYPE GetMiterLimit() const override { return properties_.miterLimit; }
  D2D1_LINE_JOIN STDMETHODCALLTYPE GetLineJoin() const override { return properties_.lineJoin; }
  FLOAT STDMETHODCALLTYPE GetDashOffset() const override { return properties_.dashOffset; }
  D2D1_DASH_STYLE STDMETHODCALLTYPE GetDashStyle() const override { return properties_.dashStyle; }
  UINT32 STDMETHODCALLTYPE GetDashesCount() const override { return UINT32(custom_dashes_.size()); }
  void STDMETHODCALLTYPE GetDashes(FLOAT* dashes, UINT32 count) const override;

  const D2D1_STROKE_STYLE_PROPERTIES& properties() const { return properties_; }
  // Dash and gap lengths in stroke widths, the predefined styles spelt out; empty when solid.
  const std::vector<float>& pattern() const { return pattern_; }

 private:
  D2D1_STROKE_STYLE_PROPERTIES properties_;
  std::vector<float> custom_dashes_;
  std::vector<float> pattern_;
};

HRESULT create_stroke_style(ID2D1Factory* factory, const D2D1_STROKE_STYLE_PROPERTIES* properties,
                            const FLOAT* dashes, UINT32 count, ID2D1StrokeStyle** style);

}  // namespace winapi::d2d
