// The filter functions as Direct2D effects: Gaussian blur with hard borders, colour matrices,
// hue rotation, saturation, and the drop shadow as spread (a morphology), shadow, shift and
// composite.
#include "platform/windows/d2d/filter_builder.h"

#include <algorithm>
#include <cmath>

namespace d2d {

namespace {

// Builds a chain of Direct2D effects, one call at a time. Each filter makes its effect with the
// current tail, or the source image when there is none, as input 0, sets its properties and then
// becomes the new tail, so call order is filter order. tail_ moves only after everything has
// succeeded: a call that returns false leaves the chain as it was. The context and the source are
// plain pointers, which the caller must keep alive while the builder is used.
D2D1_MATRIX_5X4_F identity_matrix() {
  D2D1_MATRIX_5X4_F m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
  return m;
}

}  // namespace

// The first effect reads the source image and later ones read the previous effect's output. Any
// index can be asked for, since the drop shadow's composite takes the chain as input 1.
void filter_builder::set_chain_input(ID2D1Effect* effect, UINT32 index) {
  if (tail_)
    effect->SetInputEffect(index, tail_.ptr());
  else
    effect->SetInput(index, source_);
}

com::asset<ID2D1Effect> filter_builder::make(REFCLSID kind) {
  com::asset<ID2D1Effect> effect;
  // A missing context is treated like a failed creation, so callers have one null check to make.
  if (!context_ || FAILED(context_->CreateEffect(kind, effect.target()))) return nullptr;
  set_chain_input(effect.ptr(), 0);
  return effect;
}

// The colour filters that are plain matrices end here. Rows are inputs and columns outputs, in the
// order red, green, blue, alpha; row 4 holds the constants added to each output.
bool filter_builder::color_matrix(const D2D1_MATRIX_5X4_F& m) {
  com::asset<ID2D1Effect> effect = make(CLSID_D2D1ColorMatrix);
  if (!effect) return false;
  effect->SetValue(D2D1_COLORMATRIX_PROP_COLOR_MATRIX, m);
  tail_ = std::move(effect);
  return true;
}

bool filter_builder::blur(float deviation) {
  com::asset<ID2D1Effect> effect = make(CLSID_D2D1GaussianBlur);
  if (!effect) return false;
  effect->SetValue(D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION, deviation);
  // A hard border keeps the output at the input's size; a soft one would let the blur spread past
  // the edges.
  effect->SetValue(D2D1_GAUSSIANBLUR_PROP_BORDER_MODE, D2D1_BORDER_MODE_HARD);
  tail_ = std::move(effect);
  return true;
}

// Brightness scales the colour channels.
bool filter_builder::brightness(float x) {
  D2D1_MATRIX_5X4_F m = identity_matrix();
  // A negative amount becomes 0, which is black; one that is not finite becomes 1, which changes
  // nothing.
  m.m[0][0] = m.m[1][1] = m.m[2][2] = std::isfinite(x) ? std::max(x, 0.0f) : 1.0f;
  return color_matrix(m);
}

bool filter_builder::contrast(float x) {
  D2D1_MATRIX_5X4_F m = identity_matrix();
  m.m[0][0] = m.m[1][1] = m.m[2][2] = x;
  // The offset keeps mid-grey fixed. With x = 2 it is -0.5, so 0.5 stays 0.5, 0.75 becomes 1 and
  // 0.25 becomes 0.
  m.m[4][0] = m.m[4][1] = m.m[4][2] = (1 - x) / 2;
  return color_matrix(m);
}

bool filter_builder::grayscale(float x) {
  // g is the share of grey and f the share of the original colour. With x = 0.5 the red-to-red
  // entry is 0.299 * 0.5 + 0.5 = 0.6495. The weights add up to 1, so greys keep their value at any
  // amount.
  float f = 1 - x, g = 1 - f;
  const float weights[3] = {0.299f, 0.587f, 0.114f};
  D2D1_MATRIX_5X4_F m{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[row][col] = weights[row] * g + (row == col ? f : 0);
  m.m[3][3] = 1;
  return color_matrix(m);
}

bool filter_builder::hue_rotate(float radians) {
  com::asset<ID2D1Effect> effect = make(CLSID_D2D1HueRotation);
  if (!effect) return false;
  // The effect takes degrees: an angle of pi becomes 180.
  effect->SetValue(D2D1_HUEROTATION_PROP_ANGLE, radians / 3.1415927f * 180.0f);
  tail_ = std::move(effect);
  return true;
}

bool filter_builder::invert(float) {
  D2D1_MATRIX_5X4_F m{};
  m.m[0][0] = m.m[1][1] = m.m[2][2] = -1;
  m.m[3][3] = 1;
  m.m[4][0] = m.m[4][1] = m.m[4][2] = 1;
  return color_matrix(m);
}

bool filter_builder::opacity(float x) {
  D2D1_MATRIX_5X4_F m = identity_matrix();
  // Only alpha is scaled; the colour channels keep their identity entries.
  m.m[3][3] = x;
  return color_matrix(m);
}

bool filter_builder::saturate(float x) {
  com::asset<ID2D1Effect> effect = make(CLSID_D2D1Saturation);
  if (!effect) return false;
  effect->SetValue(D2D1_SATURATION_PROP_SATURATION, x);
  tail_ = std::move(effect);
  return true;
}

// Sepia blends from the identity to the sepia tone by the amount (0 to 1).
bool filter_builder::sepia(float x) {
  static constexpr float tone[3][3] = {{0.393f, 0.349f, 0.272f}, {0.769f, 0.686f, 0.534f}, {0.189f, 0.168f, 0.131f}};
  // The amount is clamped so the blend cannot overshoot either end; one that is not finite counts
  // as the full tone.
  float a = std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 1.0f;
  D2D1_MATRIX_5X4_F m = identity_matrix();
  for (int in = 0; in < 3; ++in)
    for (int out = 0; out < 3; ++out) m.m[in][out] = (in == out ? 1 - a : 0) + tone[in][out] * a;
  return color_matrix(m);
}

// The spread as a morphology kernel: dilating for a positive one, eroding for a negative one;
// Direct2D's kernels reach at most 100 pixels across.
com::asset<ID2D1Effect> filter_builder::spread_of(float spread) {
  com::asset<ID2D1Effect> grown = make(CLSID_D2D1Morphology);
  if (!grown) return nullptr;
  // The fraction is dropped and the kernel is always odd, so it has a centre pixel: a spread of
  // 3.7 gives 3 * 2 + 1 = 7, and 49 or more gives 99.
  UINT32 kernel = UINT32(std::min(std::fabs(spread), 49.0f)) * 2 + 1;
  grown->SetValue(D2D1_MORPHOLOGY_PROP_MODE, spread > 0 ? D2D1_MORPHOLOGY_MODE_DILATE : D2D1_MORPHOLOGY_MODE_ERODE);
  grown->SetValue(D2D1_MORPHOLOGY_PROP_WIDTH, kernel);
  grown->SetValue(D2D1_MORPHOLOGY_PROP_HEIGHT, kernel);
  return grown;
}

// Builds chain, optional spread, shadow, shift, and then a composite of the shifted shadow with
// the chain itself. The chain is therefore read twice: once to make the shadow and once to be
// drawn over it.
bool filter_builder::drop_shadow(float dx, float dy, float blur, float spread, gool::argb color) {
  com::asset<ID2D1Effect> shadow = make(CLSID_D2D1Shadow);
  if (!shadow) return false;
  // A spread below one pixel would give a kernel of 1, which changes nothing, so the extra effect
  // is left out. Otherwise the grown shape replaces the chain as the shadow's input 0.
  if (std::isfinite(spread) && std::fabs(spread) >= 1) {
    com::asset<ID2D1Effect> grown = spread_of(spread);
    if (!grown) return false;
    shadow->SetInputEffect(0, grown.ptr());
  }
  // The colour is packed as alpha, red, green, blue from the top byte down, while the effect wants
  // red first: 0x80FF0000 becomes (1, 0, 0, 0.502).
  D2D1_VECTOR_4F c{float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                   float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f};
  shadow->SetValue(D2D1_SHADOW_PROP_COLOR, c);
  shadow->SetValue(D2D1_SHADOW_PROP_BLUR_STANDARD_DEVIATION, blur);
  com::asset<ID2D1Effect> moved;
  if (FAILED(context_->CreateEffect(CLSID_D2D12DAffineTransform, moved.target()))) return false;
  moved->SetInputEffect(0, shadow.ptr());
  D2D1_MATRIX_3X2_F shift{1, 0, 0, 1, dx, dy};
  moved->SetValue(D2D1_2DAFFINETRANSFORM_PROP_TRANSFORM_MATRIX, shift);
  com::asset<ID2D1Effect> composite;
  if (FAILED(context_->CreateEffect(CLSID_D2D1Composite, composite.target()))) return false;
  // Input 0 is the bottom of the composite and input 1 goes over it; swapped, the shadow would
  // cover the content.
  composite->SetInputEffect(0, moved.ptr());
  set_chain_input(composite.ptr(), 1);
  tail_ = std::move(composite);
  return true;
}

}  // namespace d2d
