// The property table of each effect kind and the dispatch to its rendering.
#include "d2d/effects/effect_kinds.h"

namespace winapi::d2d {
namespace {

// Ties each effect kind to its fields in effect_values and sends its bounds and rendering to the
// right routine. property_of picks a field by index and slot_of records its type and size, so a
// caller can read or write through the untyped pointer. That pointer leads into the caller's own
// values and is good only as long as they live. effect_bounds and render_effect take the same
// values, so what was written through the pointer shapes the next rendering; no state is kept
// here.
template <class T>
void* slot_of(T& field, D2D1_PROPERTY_TYPE type, property_slot& slot) {
  // The size comes from the field's own type, so it follows a change in effect_values: a float
  // gives 4, the 5x4 matrix of 20 floats gives 80.
  slot = {type, UINT32(sizeof(T))};
  return &field;
}

}  // namespace

UINT32 input_count(effect_kind kind) { return kind == effect_kind::composite || kind == effect_kind::blend ? 2 : 1; }

// Fills `slot` only when a property matches; on null it keeps what it held before, so test the
// pointer first. The values are one flat struct, not one per kind: blur and shadow share
// `deviation` and `optimization`, blur and affine transform share `border_mode`.
void* property_of(effect_kind kind, effect_values& v, UINT32 index, property_slot& slot) {
  switch (kind) {
    case effect_kind::gaussian_blur:
      if (index == D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION) return slot_of(v.deviation, D2D1_PROPERTY_TYPE_FLOAT, slot);
      if (index == D2D1_GAUSSIANBLUR_PROP_OPTIMIZATION) return slot_of(v.optimization, D2D1_PROPERTY_TYPE_ENUM, slot);
      if (index == D2D1_GAUSSIANBLUR_PROP_BORDER_MODE) return slot_of(v.border_mode, D2D1_PROPERTY_TYPE_ENUM, slot);
      return nullptr;
    case effect_kind::color_matrix:
      if (index == D2D1_COLORMATRIX_PROP_COLOR_MATRIX) return slot_of(v.matrix, D2D1_PROPERTY_TYPE_MATRIX_5X4, slot);
      if (index == D2D1_COLORMATRIX_PROP_ALPHA_MODE) return slot_of(v.alpha_mode, D2D1_PROPERTY_TYPE_ENUM, slot);
      if (index == D2D1_COLORMATRIX_PROP_CLAMP_OUTPUT) return slot_of(v.clamp_output, D2D1_PROPERTY_TYPE_BOOL, slot);
      return nullptr;
    case effect_kind::hue_rotation:
      return index == D2D1_HUEROTATION_PROP_ANGLE ? slot_of(v.angle, D2D1_PROPERTY_TYPE_FLOAT, slot) : nullptr;
    case effect_kind::saturation:
      return index == D2D1_SATURATION_PROP_SATURATION ? slot_of(v.saturation, D2D1_PROPERTY_TYPE_FLOAT, slot) : nullptr;
    case effect_kind::shadow:
      if (index == D2D1_SHADOW_PROP_BLUR_STANDARD_DEVIATION) return slot_of(v.deviation, D2D1_PROPERTY_TYPE_FLOAT, slot);
      if (index == D2D1_SHADOW_PROP_COLOR) return slot_of(v.color, D2D1_PROPERTY_TYPE_VECTOR4, slot);
      if (index == D2D1_SHADOW_PROP_OPTIMIZATION) return slot_of(v.optimization, D2D1_PROPERTY_TYPE_ENUM, slot);
      return nullptr;
    case effect_kind::affine_transform:
      if (index == D2D1_2DAFFINETRANSFORM_PROP_INTERPOLATION_MODE)
        return slot_of(v.interpolation, D2D1_PROPERTY_TYPE_ENUM, slot);
      if (index == D2D1_2DAFFINETRANSFORM_PROP_BORDER_MODE) return slot_of(v.border_mode, D2D1_PROPERTY_TYPE_ENUM, slot);
      if (index == D2D1_2DAFFINETRANSFORM_PROP_TRANSFORM_MATRIX)
        return slot_of(v.transform, D2D1_PROPERTY_TYPE_MATRIX_3X2, slot);
      if (index == D2D1_2DAFFINETRANSFORM_PROP_SHARPNESS) return slot_of(v.sharpness, D2D1_PROPERTY_TYPE_FLOAT, slot);
      return nullptr;
    case effect_kind::composite:
      return index == D2D1_COMPOSITE_PROP_MODE ? slot_of(v.composite_mode, D2D1_PROPERTY_TYPE_ENUM, slot) : nullptr;
    case effect_kind::blend:
      return index == D2D1_BLEND_PROP_MODE ? slot_of(v.blend_mode, D2D1_PROPERTY_TYPE_ENUM, slot) : nullptr;
    case effect_kind::morphology:
      if (index == D2D1_MORPHOLOGY_PROP_MODE) return slot_of(v.morphology_mode, D2D1_PROPERTY_TYPE_ENUM, slot);
      if (index == D2D1_MORPHOLOGY_PROP_WIDTH) return slot_of(v.kernel_width, D2D1_PROPERTY_TYPE_UINT32, slot);
      if (index == D2D1_MORPHOLOGY_PROP_HEIGHT) return slot_of(v.kernel_height, D2D1_PROPERTY_TYPE_UINT32, slot);
      return nullptr;
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return nullptr;
}

HRESULT effect_bounds(effect_kind kind, const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out) {
  switch (kind) {
    case effect_kind::gaussian_blur: return blur_bounds(v, graph, depth, false, out);
    case effect_kind::shadow: return blur_bounds(v, graph, depth, true, out);
    case effect_kind::affine_transform: return affine_bounds(v, graph, depth, out);
    case effect_kind::morphology: return morphology_bounds(v, graph, depth, out);
    case effect_kind::composite:
    case effect_kind::blend: {
      pixel_rect a, b;
      // `out` is written even when an input fails, then from rectangles that may still be empty,
      // so it counts only if the result is a success.
      HRESULT hr = graph.input_bounds(0, depth, a);
      if (SUCCEEDED(hr)) hr = graph.input_bounds(1, depth, b);
      out = unite(a, b);
      return hr;
    }
    // Colour matrix, hue rotation and saturation end here: their bounds are those of input 0,
    // unchanged.
    default: return graph.input_bounds(0, depth, out);
  }
}

// The kinds named here must agree with effect_bounds: a new kind left out of both switches would
// be rendered as a colour effect with the bounds of its first input.
HRESULT render_effect(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                      const pixel_rect& wanted, int depth, rendered_image& out) {
  switch (kind) {
    case effect_kind::gaussian_blur: return render_blur(v, graph, device, wanted, depth, false, out);
    case effect_kind::shadow: return render_blur(v, graph, device, wanted, depth, true, out);
    case effect_kind::affine_transform: return render_affine(v, graph, device, wanted, depth, out);
    case effect_kind::composite:
    case effect_kind::blend: return render_composite(kind, v, graph, device, wanted, depth, out);
    case effect_kind::morphology: return render_morphology(v, graph, device, wanted, depth, out);
    default: return render_color(kind, v, graph, device, wanted, depth, out);
  }
}

}  // namespace winapi::d2d
