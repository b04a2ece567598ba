// Clips and layers of the Direct2D surface. Every clip is a layer (its content bounds, or a
// path as its geometric mask), so clips and opacity layers nest in one stack; clips count in
// the state's open layer count. Masks use the image as the layer's opacity brush.
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/path.h"

namespace d2d {

namespace {

constexpr D2D1_RECT_F infinite_bounds{-3.4e38f, -3.4e38f, 3.4e38f, 3.4e38f};

D2D1_RECT_F layer_rect(const gool::rect& r) { return {float(r.left), float(r.top), float(r.right), float(r.bottom)}; }

}  // namespace

void graphics::push_layer(const D2D1_RECT_F& bounds, ID2D1Geometry* mask, float opacity, ID2D1Brush* opacity_brush) {
  if (!target_) return;
  layer_entry entry;
  if (FAILED(target_->CreateLayer(nullptr, entry.layer.target()))) return;
  D2D1_LAYER_PARAMETERS params{bounds, mask, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, {1, 0, 0, 1, 0, 0}, opacity,
                               opacity_brush, D2D1_LAYER_OPTIONS_NONE};
  target_->PushLayer(&params, entry.layer.ptr());
  layers_.push_back(std::move(entry));
}

void graphics::pop_layer() {
  if (layers_.empty()) return;
  if (target_) target_->PopLayer();
  layers_.pop_back();
}

void graphics::push_rect_layer(const gool::rect& r, uint8_t opacity) {
  push_layer(layer_rect(r), nullptr, float(opacity) / 255.0f, nullptr);
}

void graphics::push_path_layer(gool::path* p, uint8_t opacity) {
  ID2D1PathGeometry* g = p ? static_cast<path*>(p)->geometry() : nullptr;
  if (g) push_layer(infinite_bounds, g, float(opacity) / 255.0f, nullptr);
}

// Filters come with the filter effects; a layer without one clips to the area.
void graphics::push_filter_layer(const gool::rect& area, tool::resource* /*filter*/) {
  push_layer(layer_rect(area), nullptr, 1.0f, nullptr);
}

void graphics::push_mask_layer(gool::image* mask, const gool::rect& area) {
  com::asset<ID2D1Brush> brush = image_brush(mask, D2D1_EXTEND_MODE_CLAMP);
  if (!brush) return;
  gool::size sz = mask->get_size();
  float sx = sz.width > 0 ? float(area.right - area.left) / float(sz.width) : 1.0f;
  float sy = sz.height > 0 ? float(area.bottom - area.top) / float(sz.height) : 1.0f;
  D2D1_MATRIX_3X2_F place{sx, 0, 0, sy, float(area.left), float(area.top)};
  brush->SetTransform(&place);
  push_layer(layer_rect(area), nullptr, 1.0f, brush.ptr());
}

void graphics::push_clip_rect(const gool::rect& r) {
  size_t before = layers_.size();
  push_rect_layer(r, 255);
  if (layers_.size() > before) ++state_.record.layer_count;
}

void graphics::push_clip_path(gool::path* p) {
  size_t before = layers_.size();
  push_path_layer(p, 255);
  if (layers_.size() > before) ++state_.record.layer_count;
}

void graphics::push_clip_shape(gool::path* p) {
  gool::rectf r;
  if (p && static_cast<path*>(p)->is_single_rect(r)) {
    size_t before = layers_.size();
    push_layer({r.left, r.top, r.right, r.bottom}, nullptr, 1.0f, nullptr);
    if (layers_.size() > before) ++state_.record.layer_count;
    return;
  }
  push_clip_path(p);
}

void graphics::pop_clip() {
  if (layers_.empty()) return;
  pop_layer();
  if (state_.record.layer_count > 0) --state_.record.layer_count;
}

}  // namespace d2d
