// Clips and layers of the Direct2D surface, in one stack popped in reverse order: opaque
// rectangles are axis-aligned clips, translucent rectangles and paths are layers, masks are
// layers with the image as opacity brush, and a filter layer redirects drawing into an
// offscreen target whose content goes through the filter's effects when the layer closes.
#include <algorithm>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "platform/windows/d2d/filter_builder.h"
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/path.h"

namespace d2d {

namespace {

D2D1_RECT_F layer_rect(const gool::rect& r) { return {float(r.left), float(r.top), float(r.right), float(r.bottom)}; }

// Maps 0 to 255 onto 0 to 1, so 255 gives exactly 1.
float layer_opacity(uint8_t opacity) { return float(opacity) / 255.0f; }

// An opacity brush reads alpha alone: a luminance mask becomes one whose alpha is its
// luminance (Rec. 709 weights over the premultiplied channels, so its own alpha counts too).
tool::handle<gool::image> luminance_as_alpha(gool::image* mask) {
  tool::handle<gool::bitmap> from = mask->render_to_bitmap(nullptr, mask->get_size());
  if (!from) return nullptr;
  tool::handle<gool::bitmap> out(new gool::bitmap(from->get_size(), true, true));
  tool::slice<gool::argb> in = from->pixels();
  tool::tslice<gool::argb> to = out->pixels_for_overwrite();
  // One index runs over both slices, so unequal lengths would read or write out of range.
  if (in.length != to.length) return nullptr;
  for (size_t i = 0; i < in.length; ++i) {
    gool::argb p = in[i];
    // The weights add up to 10000 and the added 5000 rounds to nearest. Opaque white gives 255;
    // opaque green gives (7152 * 255 + 5000) / 10000 = 182.
    uint32_t y = (2126 * ((p >> 16) & 0xFF) + 7152 * ((p >> 8) & 0xFF) + 722 * (p & 0xFF) + 5000) / 10000;
    // All four channels get the same value, which is white at that alpha in premultiplied form; no
    // channel exceeds alpha.
    to[i] = (y << 24) | (y << 16) | (y << 8) | y;
  }
  return out.ptr();
}

}  // namespace

// Puts an entry on the stack only once the layer exists. On failure the stack is unchanged, which
// is how the clip methods below tell whether they have something to count.
void graphics::push_layer(const D2D1_RECT_F& bounds, ID2D1Geometry* mask, float opacity, ID2D1Brush* opacity_brush) {
  if (!target_) return;
  layer_entry entry;
  if (FAILED(target_->CreateLayer(nullptr, entry.layer.target()))) return;
  D2D1_LAYER_PARAMETERS params{bounds, mask, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, {1, 0, 0, 1, 0, 0}, opacity,
                               opacity_brush, D2D1_LAYER_OPTIONS_INITIALIZE_FOR_CLEARTYPE};
  target_->PushLayer(&params, entry.layer.ptr());
  layers_.push_back(std::move(entry));
}

// Undoes the newest entry. One with a layer object is closed as a layer, one without as an
// axis-aligned clip, since Direct2D wants each push matched by its own kind of pop. An entry with
// a saved target also ends the offscreen drawing and puts the result on the target below.
void graphics::pop_layer() {
  if (layers_.empty()) return;
  layer_entry entry = std::move(layers_.back());
  layers_.pop_back();
  if (!target_) return;
  if (entry.layer)
    target_->PopLayer();
  else
    target_->PopAxisAlignedClip();
  if (!entry.saved_target) return;
  // The clip pushed on the offscreen target is already popped here, as EndDraw fails on unbalanced
  // clips. Drawing must end before the content is used as an image, and the old target must be
  // back before DrawImage.
  target_->EndDraw();
  set_target(entry.saved_target.ptr());
  com::asset<ID2D1DeviceContext> context;
  if (FAILED(target_->QueryInterface(IID_ID2D1DeviceContext, context.target_void()))) return;
  // The plain content is the fallback when the filter built no effects.
  com::asset<ID2D1Image> output = entry.content;
  if (entry.filter_output) entry.filter_output->GetOutput(output.target());
  if (output) context->DrawImage(output.ptr(), D2D1_POINT_2F{float(entry.origin.x), float(entry.origin.y)});
}

// An axis-aligned clip has no opacity, so anything below 255 needs a real layer. At 255 the
// cheaper clip does, and its entry has no layer object, which tells pop_layer how to close it.
void graphics::push_rect_layer(const gool::rect& r, uint8_t opacity) {
  if (!target_) return;
  if (opacity < 255) {
    push_layer(layer_rect(r), nullptr, layer_opacity(opacity), nullptr);
    return;
  }
  D2D1_RECT_F area = layer_rect(r);
  target_->PushAxisAlignedClip(&area, D2D1_ANTIALIAS_MODE_ALIASED);
  layers_.push_back(layer_entry{});
}

void graphics::push_path_layer(gool::path* p, uint8_t opacity) {
  if (!p) return;
  gool::rectf bounds = static_cast<path*>(p)->get_bounds();
  ID2D1PathGeometry* g = static_cast<path*>(p)->geometry();
  if (g) push_layer({bounds.left, bounds.top, bounds.right, bounds.bottom}, g, layer_opacity(opacity), nullptr);
}

// Returns false before the entry or the current target is touched, so the caller can go on with
// the same entry as a plain clip.
bool graphics::begin_offscreen(layer_entry& entry, const gool::rect& area, const gool::layer_filter& filter) {
  D2D1_SIZE_F size{float(std::abs(area.right - area.left)), float(std::abs(area.bottom - area.top))};
  com::asset<ID2D1BitmapRenderTarget> offscreen;
  com::asset<ID2D1DeviceContext> context;
  com::asset<ID2D1Image> image;
  if (FAILED(target_->CreateCompatibleRenderTarget(&size, nullptr, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                   offscreen.target())) ||
      FAILED(offscreen->QueryInterface(IID_ID2D1DeviceContext, context.target_void())))
    return false;
  context->GetTarget(image.target());
  // Saved before set_target replaces target_; pop_layer also takes this field as the sign of an
  // offscreen layer.
  entry.saved_target = target_;
  entry.origin = {area.left, area.top};
  set_target(context.ptr());
  // Callers go on drawing in their own coordinates: with the area's left at 40, a point at x 50
  // lands at 10 offscreen, and pop_layer draws the content back at 40, so it ends at 50 again.
  D2D1_MATRIX_3X2_F shift{1, 0, 0, 1, -float(area.left), -float(area.top)};
  context->SetTransform(&shift);
  context->BeginDraw();
  D2D1_COLOR_F transparent{1, 1, 1, 0};
  context->Clear(&transparent);
  filter_builder builder(context.ptr(), image.ptr());
  if (filter.build(builder)) entry.filter_output = builder.tail();
  entry.content = std::move(image);
  return true;
}

// Pushes an entry with or without a usable filter, so one pop_layer always matches it while there
// is a target. The clip goes to whichever target is current after begin_offscreen: the offscreen
// one, or the old one if that failed.
void graphics::push_filter_layer(const gool::rect& area, tool::resource* filter) {
  if (!target_) return;
  layer_entry entry;
  if (filter && filter->is_of_type(gool::layer_filter::type_id()))
    begin_offscreen(entry, area, *static_cast<gool::layer_filter*>(filter));
  D2D1_RECT_F clip = layer_rect(area);
  target_->PushAxisAlignedClip(&clip, D2D1_ANTIALIAS_MODE_ALIASED);
  layers_.push_back(std::move(entry));
}

// The mask's alpha (or luminance) at one mask pixel per unit from the user-space origin.
void graphics::push_mask_layer(gool::image* mask, const gool::rect& area, bool luminance, uint8_t opacity) {
  if (!mask) return;
  tool::handle<gool::image> source(mask);
  if (luminance) source = luminance_as_alpha(mask);
  com::asset<ID2D1Brush> brush = source ? get_image_brush(source.ptr(), D2D1_EXTEND_MODE_CLAMP) : nullptr;
  if (!brush) return;
  gool::size sz = mask->get_size();
  // Stretches the mask over the area: a mask 50 wide on an area 200 wide gives 4. An empty side
  // gives 1 instead of a division by zero.
  float sx = sz.width > 0 ? float(area.right - area.left) / float(sz.width) : 1.0f;
  float sy = sz.height > 0 ? float(area.bottom - area.top) / float(sz.height) : 1.0f;
  D2D1_MATRIX_3X2_F place{sx, 0, 0, sy, float(area.left), float(area.top)};
  brush->SetTransform(&place);
  // Bounded by the mask: the brush's clamped edges would reach past it.
  push_layer(layer_rect(area), nullptr, layer_opacity(opacity), brush.ptr());
}

// layer_count goes up only if the stack really grew; counting a failed push would make a later
// pop_clip take an entry that belongs to someone else.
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

// A path that is one rectangle needs no geometry mask: its bounds do the clipping, with their
// fractions kept, where push_clip_rect takes whole numbers.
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
