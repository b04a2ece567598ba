// Axis-aligned clips and layers. A clip is a device rectangle (snapped to whole pixels when
// aliased); a layer clips to its content bounds and geometric mask and, with an opacity or
// an opacity brush, draws into a cairo group that is composited when it is popped. Pops must
// match pushes in kind and order.
#include <cmath>

#include "d2d/canvas/canvas.h"
#include "d2d/canvas/device_path.h"
#include "d2d/objects/brush.h"
#include "d2d/objects/geometry.h"
#include "d2d/objects/layer.h"

namespace winapi::d2d {
namespace {

// Pixel centres inside [from, to) are kept.
double snap_to_pixel_centres(double v) { return std::ceil(v - 0.5); }

}  // namespace

// Clips to the bounding box of the transformed corners, so under a rotation the clip is larger
// than the rectangle: a 10 by 10 square turned by 45 degrees clips to a box about 14.1 wide.
void canvas::push_clip(const D2D1_RECT_F& rect, D2D1_ANTIALIAS_MODE mode) {
  if (!ready()) return;
  affine m = to_device();
  point corners[4] = {m.apply({rect.left, rect.top}), m.apply({rect.right, rect.top}),
                      m.apply({rect.right, rect.bottom}), m.apply({rect.left, rect.bottom})};
  point low = corners[0], high = corners[0];
  for (point c : corners) {
    low = {std::min(low.x, c.x), std::min(low.y, c.y)};
    high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  }
  bool aliased = mode == D2D1_ANTIALIAS_MODE_ALIASED;
  if (aliased) {
    // Edges at 10.5 and 20.5 snap to 10 and 20: pixel 10, whose centre lies on the first edge, is
    // kept, and pixel 20, whose centre lies on the second, is not.
    low = {snap_to_pixel_centres(low.x), snap_to_pixel_centres(low.y)};
    high = {snap_to_pixel_centres(high.x), snap_to_pixel_centres(high.y)};
  }
  // One save goes with one stack entry, and pop_entry undoes both; a clip that lets nothing
  // through needs its entry too, or the matching pop would fail.
  cairo_save(cr_);
  stack_.push_back(stack_entry{});
  cairo_identity_matrix(cr_);
  if (!append_device_rect(cr_, low, high)) cairo_new_path(cr_);  // not finite: clips everything away
  cairo_set_antialias(cr_, aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  cairo_clip(cr_);
  check_status();
}

void canvas::pop_clip() {
  if (!ready()) return;
  if (stack_.empty() || stack_.back().layer) return fail(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  pop_entry();
  check_status();
}

// The arguments are checked before the context is touched, so those failures leave the saves and
// the stack in step. A null layer object is accepted.
void canvas::push_layer(const D2D1_LAYER_PARAMETERS& p, ID2D1Layer* layer) {
  if (!ready()) return;
  auto* l = as<layer_object>(layer);
  if (layer && !l) return fail(E_INVALIDARG);
  if (l && l->device() != device()) return fail(D2DERR_WRONG_RESOURCE_DOMAIN);
  auto* mask_geometry = as<const geometry_source>(p.geometricMask);
  if (p.geometricMask && !mask_geometry) return fail(E_INVALIDARG);
  brush_source* mask_brush = p.opacityBrush ? usable_brush(p.opacityBrush) : nullptr;
  if (p.opacityBrush && !mask_brush) return;

  affine m = to_device();
  stack_entry entry;
  entry.layer = true;
  entry.opacity = std::isfinite(p.opacity) ? std::clamp(double(p.opacity), 0.0, 1.0) : 1.0;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  // Content bounds that give no path leave the layer unclipped, whereas a mask that gives none
  // clips everything away.
  if (append_fill_path(cr_, figures_of(p.contentBounds), m)) {
    cairo_set_antialias(cr_, cairo_antialias());
    cairo_clip(cr_);
  }
  if (mask_geometry) {
    const path_data* data;
    affine shape;
    if (!mask_geometry->figures(data, shape)) {
      // The save above has no stack entry yet, so it has to be undone here.
      cairo_restore(cr_);
      return fail(D2DERR_WRONG_STATE);
    }
    if (!append_fill_path(cr_, *data, shape * affine::from(p.maskTransform) * m)) cairo_new_path(cr_);
    cairo_set_fill_rule(cr_, data->fill_mode == D2D1_FILL_MODE_WINDING ? CAIRO_FILL_RULE_WINDING
                                                                       : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_antialias(cr_, p.maskAntialiasMode == D2D1_ANTIALIAS_MODE_ALIASED ? CAIRO_ANTIALIAS_NONE
                                                                                 : CAIRO_ANTIALIAS_DEFAULT);
    cairo_clip(cr_);
  }
  if (mask_brush) {
    // The brush and the matrix are kept from the push, so a transform changed while the layer is
    // open does not move the mask.
    entry.mask = com::ref<ID2D1Brush>(p.opacityBrush);
    entry.mask_to_device = m;
  }
  // Without an opacity or a brush the layer draws straight through its clip, and its pop is a
  // plain restore. The clip is set before the group starts, so it also bounds the compositing.
  if (entry.opacity < 1 || mask_brush) {
    entry.group = true;
    cairo_push_group(cr_);
  }
  stack_.push_back(std::move(entry));
  check_status();
}

void canvas::pop_layer() {
  if (!ready()) return;
  if (stack_.empty() || !stack_.back().layer) return fail(D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  pop_entry();
  check_status();
}

// Needs a non-empty stack. It does not ask ready(), because end_draw also unwinds sessions that
// have failed.
void canvas::pop_entry() {
  stack_entry entry = std::move(stack_.back());
  stack_.pop_back();
  if (!cr_) return;
  if (entry.group) {
    cairo_pattern_t* content = cairo_pop_group(cr_);
    auto* mask = as<brush_source>(entry.mask.get());
    if (mask && mask->set_source(cr_, entry.mask_to_device)) {
      // The brush's pattern is referenced because setting the content as source replaces it on the
      // context.
      cairo_pattern_t* alpha = cairo_pattern_reference(cairo_get_source(cr_));
      // A layer opacity of 0.5 and a leftover of 0.5 give 0.25. Cairo's mask call takes no
      // opacity, so anything below 1 goes through a second group.
      double opacity = entry.opacity * mask->leftover_opacity();
      cairo_set_source(cr_, content);
      if (opacity < 1) cairo_push_group(cr_);
      cairo_mask(cr_, alpha);
      if (opacity < 1) {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, opacity);
      }
      cairo_pattern_destroy(alpha);
    } else if (!mask) {
      cairo_set_source(cr_, content);
      cairo_paint_with_alpha(cr_, entry.opacity);
    }
    cairo_pattern_destroy(content);
  }
  cairo_restore(cr_);
}

}  // namespace winapi::d2d
