// The built-in effects the layer renders: their properties (in the order of their indexes)
// and the rendering of each kind from its inputs.
#pragma once

#include <vector>

#include "d2d/effects/image_graph.h"
#include "d2d1effects.h"

namespace winapi::d2d {

enum class effect_kind {
  gaussian_blur, color_matrix, hue_rotation, saturation, shadow, affine_transform, composite, morphology, blend,
};

struct property_slot {
  D2D1_PROPERTY_TYPE type;
  UINT32 size;
};

struct effect_values {
  // Gaussian blur and shadow.
  float deviation = 3;
  UINT32 optimization = 1;
  UINT32 border_mode = D2D1_BORDER_MODE_SOFT;
  // Colour matrix, hue rotation, saturation.
  D2D1_MATRIX_5X4_F matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}}};
  UINT32 alpha_mode = D2D1_COLORMATRIX_ALPHA_MODE_PREMULTIPLIED;
  BOOL clamp_output = FALSE;
  float angle = 0;
  float saturation = 0.5f;
  // Shadow.
  D2D1_VECTOR_4F color{0, 0, 0, 1};
  // 2D affine transform.
  UINT32 interpolation = D2D1_INTERPOLATION_MODE_LINEAR;
  D2D1_MATRIX_3X2_F transform{1, 0, 0, 1, 0, 0};
  float sharpness = 1;
  // Composite.
  UINT32 composite_mode = D2D1_COMPOSITE_MODE_SOURCE_OVER;
  // Blend.
  UINT32 blend_mode = D2D1_BLEND_MODE_MULTIPLY;
  // Morphology.
  UINT32 morphology_mode = D2D1_MORPHOLOGY_MODE_ERODE;
  UINT32 kernel_width = 1, kernel_height = 1;
};

// The address of property `index` of the kind in `values`, with its slot; null when the kind
// has no such property.
void* property_of(effect_kind kind, effect_values& values, UINT32 index, property_slot& slot);
UINT32 input_count(effect_kind kind);

class effect_graph {
 public:
  virtual ~effect_graph() = default;
  virtual HRESULT input_bounds(UINT32 index, int depth, pixel_rect& out) const = 0;
  virtual HRESULT render_input(UINT32 index, ID2D1Device* device, const pixel_rect& wanted, int depth,
                               rendered_image& out) const = 0;
};

// Bounds and rendering of each kind, given its inputs through `graph`.
HRESULT effect_bounds(effect_kind kind, const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out);
HRESULT render_effect(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                      const pixel_rect& wanted, int depth, rendered_image& out);

// The kinds' own steps.
HRESULT blur_bounds(const effect_values& v, const effect_graph& graph, int depth, bool shadow, pixel_rect& out);
HRESULT render_blur(const effect_values& v, const effect_graph& graph, ID2D1Device* device, const pixel_rect& wanted,
                    int depth, bool shadow, rendered_image& out);
HRESULT render_color(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                     const pixel_rect& wanted, int depth, rendered_image& out);
HRESULT affine_bounds(const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out);
HRESULT render_affine(const effect_values& v, const effect_graph& graph, ID2D1Device* device, const pixel_rect& wanted,
                      int depth, rendered_image& out);
HRESULT morphology_bounds(const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out);
HRESULT render_morphology(const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                          const pixel_rect& wanted, int depth, rendered_image& out);
// Input 1 composed onto input 0 with the operator of the composite or blend mode.
HRESULT render_composite(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                         const pixel_rect& wanted, int depth, rendered_image& out);

}  // namespace winapi::d2d
