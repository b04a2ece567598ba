// Image attributes whose colour matrix is the identity but for the alpha scale.
#include "platform/windows/gdi/gdiplus_object.h"

namespace gdi {

faded_attributes::faded_attributes(uint8_t opacity) {
  if (opacity == 255 || GdipCreateImageAttributes(&attributes_) != Gdiplus::Ok) return;
  Gdiplus::ColorMatrix m{};
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  m.m[3][3] = float(opacity) / 255.0f;
  GdipSetImageAttributesColorMatrix(attributes_, Gdiplus::ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                    Gdiplus::ColorMatrixFlagsDefault);
}

faded_attributes::~faded_attributes() {
  if (attributes_) GdipDisposeImageAttributes(attributes_);
}

}  // namespace gdi
