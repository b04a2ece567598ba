// The composite operation of the drawing state applied to what one drawing call draws: the call
// draws into an offscreen target the size of the surface, which is then composed onto the
// surface at the identity transform, inside the surface's clips. The Porter-Duff words are
// DrawImage's composite modes ("clear" copies nothing, so it clears the clip); the blend words
// run the Blend effect with a copy of the surface as its destination and copy the result back.
// Text, whose glyph brushes know nothing of the global alpha, is faded on the way.
#include <d2d1effects.h>

#include <algorithm>

#include "platform/windows/d2d/graphics.h"

namespace d2d {
namespace {

// How a composite word (its code, in the order of the script's word table) is applied.
struct composite_way {
  enum kind_code : uint8_t { plain, mode, blend, clear } kind;
  UINT32 value;
};

constexpr composite_way composite_ways[] = {
    {composite_way::plain, 0},  // normal
    {composite_way::blend, D2D1_BLEND_MODE_MULTIPLY},
    {composite_way::blend, D2D1_BLEND_MODE_SCREEN},
    {composite_way::blend, D2D1_BLEND_MODE_OVERLAY},
    {composite_way::blend, D2D1_BLEND_MODE_DARKEN},
    {composite_way::blend, D2D1_BLEND_MODE_LIGHTEN},
    {composite_way::blend, D2D1_BLEND_MODE_COLOR_DODGE},
    {composite_way::blend, D2D1_BLEND_MODE_COLOR_BURN},
    {composite_way::blend, D2D1_BLEND_MODE_HARD_LIGHT},
    {composite_way::blend, D2D1_BLEND_MODE_SOFT_LIGHT},
    {composite_way::blend, D2D1_BLEND_MODE_DIFFERENCE},
    {composite_way::blend, D2D1_BLEND_MODE_EXCLUSION},
    {composite_way::blend, D2D1_BLEND_MODE_HUE},
    {composite_way::blend, D2D1_BLEND_MODE_SATURATION},
    {composite_way::blend, D2D1_BLEND_MODE_COLOR},
    {composite_way::blend, D2D1_BLEND_MODE_LUMINOSITY},
    {composite_way::clear, D2D1_COMPOSITE_MODE_SOURCE_COPY},
    {composite_way::mode, D2D1_COMPOSITE_MODE_SOURCE_COPY},
    {composite_way::plain, 0},  // source-over
    {composite_way::mode, D2D1_COMPOSITE_MODE_DESTINATION_OVER},
    {composite_way::mode, D2D1_COMPOSITE_MODE_SOURCE_IN},
    {composite_way::mode, D2D1_COMPOSITE_MODE_DESTINATION_IN},
    {composite_way::mode, D2D1_COMPOSITE_MODE_SOURCE_OUT},
    {composite_way::mode, D2D1_COMPOSITE_MODE_DESTINATION_OUT},
    {composite_way::mode, D2D1_COMPOSITE_MODE_SOURCE_ATOP},
    {composite_way::mode, D2D1_COMPOSITE_MODE_DESTINATION_ATOP},
    {composite_way::mode, D2D1_COMPOSITE_MODE_XOR},
};

composite_way way_of(int32_t code) {
  if (code < 0 || size_t(code) >= std::size(composite_ways)) return {composite_way::plain, 0};
  return composite_ways[code];
}

// What the surface holds now, as a bitmap of its pixels.
com::asset<ID2D1Bitmap> surface_copy(ID2D1RenderTarget* surface) {
  D2D1_BITMAP_PROPERTIES properties{surface->GetPixelFormat(), 96, 96};
  surface->GetDpi(&properties.dpiX, &properties.dpiY);
  com::asset<ID2D1Bitmap> copy;
  if (FAILED(surface->CreateBitmap(surface->GetPixelSize(), nullptr, 0, &properties, copy.target())) ||
      FAILED(copy->CopyFromRenderTarget(nullptr, surface, nullptr)))
    return {};
  return copy;
}

// The content drawn again at the opacity on a target like it.
com::asset<ID2D1Bitmap> faded_copy(ID2D1RenderTarget* surface, ID2D1Bitmap* content, float alpha) {
  D2D1_SIZE_F size = content->GetSize();
  D2D1_SIZE_U pixels = content->GetPixelSize();
  com::asset<ID2D1BitmapRenderTarget> target;
  if (FAILED(surface->CreateCompatibleRenderTarget(&size, &pixels, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                   target.target())))
    return {};
  target->BeginDraw();
  D2D1_COLOR_F transparent{0, 0, 0, 0};
  target->Clear(&transparent);
  D2D1_RECT_F all{0, 0, size.width, size.height};
  target->DrawBitmap(content, &all, alpha, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
  com::asset<ID2D1Bitmap> out;
  if (SUCCEEDED(target->EndDraw(nullptr, nullptr))) target->GetBitmap(out.target());
  return out;
}

}  // namespace

graphics::composite_scope::composite_scope(graphics& g, bool faded) : g_(g) {
  if (faded && g.state_.record.global_alpha < 1) alpha_ = std::max(g.state_.record.global_alpha, 0.0f);
  bool plain = way_of(g.state_.record.composite_operation).kind == composite_way::plain && alpha_ == 1;
  if (g.compositing_ || !g.target_ || plain) return;
  D2D1_SIZE_F size = g.target_->GetSize();
  D2D1_SIZE_U pixels = g.target_->GetPixelSize();
  if (FAILED(g.target_->CreateCompatibleRenderTarget(&size, &pixels, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                     offscreen_.target())))
    return;
  D2D1_MATRIX_3X2_F transform{};
  g.target_->GetTransform(&transform);
  offscreen_->SetTransform(&transform);
  offscreen_->SetAntialiasMode(g.target_->GetAntialiasMode());
  offscreen_->SetTextAntialiasMode(g.target_->GetTextAntialiasMode());
  offscreen_->BeginDraw();
  D2D1_COLOR_F transparent{0, 0, 0, 0};
  offscreen_->Clear(&transparent);
  surface_ = g.target_;
  g.set_target(offscreen_.ptr());
  g.compositing_ = true;
}

graphics::composite_scope::~composite_scope() {
  if (!offscreen_) return;
  g_.set_target(surface_.ptr());
  g_.compositing_ = false;
  offscreen_->EndDraw();
  com::asset<ID2D1Bitmap> content;
  offscreen_->GetBitmap(content.target());
  if (content && alpha_ < 1) content = faded_copy(surface_.ptr(), content.ptr(), alpha_);
  if (content) compose(content.ptr());
}

void graphics::composite_scope::compose(ID2D1Bitmap* content) {
  com::asset<ID2D1DeviceContext> context;
  if (FAILED(surface_->QueryInterface(IID_ID2D1DeviceContext, context.target_void()))) return;
  composite_way way = way_of(g_.state_.record.composite_operation);
  com::asset<ID2D1Image> image;
  if (way.kind == composite_way::blend) {
    com::asset<ID2D1Bitmap> below = surface_copy(surface_.ptr());
    com::asset<ID2D1Effect> effect;
    if (!below || FAILED(context->CreateEffect(CLSID_D2D1Blend, effect.target()))) return;
    effect->SetInput(0, below.ptr());
    effect->SetInput(1, content);
    if (FAILED(effect->SetValue(D2D1_BLEND_PROP_MODE, D2D1_BLEND_MODE(way.value)))) return;
    effect->GetOutput(image.target());
    way.value = D2D1_COMPOSITE_MODE_SOURCE_COPY;
  } else if (way.kind == composite_way::mode || way.kind == composite_way::plain) {
    if (way.kind == composite_way::plain) way.value = D2D1_COMPOSITE_MODE_SOURCE_OVER;
    content->QueryInterface(IID_ID2D1Image, image.target_void());
  } else {
    // "clear": an empty image copied over the clip.
    com::asset<ID2D1Bitmap> empty;
    D2D1_BITMAP_PROPERTIES properties{content->GetPixelFormat(), 96, 96};
    if (FAILED(surface_->CreateBitmap(D2D1_SIZE_U{1, 1}, nullptr, 0, &properties, empty.target()))) return;
    empty->QueryInterface(IID_ID2D1Image, image.target_void());
  }
  if (!image) return;
  D2D1_MATRIX_3X2_F kept{}, identity{1, 0, 0, 1, 0, 0};
  surface_->GetTransform(&kept);
  surface_->SetTransform(&identity);
  context->DrawImage(image.ptr(), nullptr, nullptr, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                     D2D1_COMPOSITE_MODE(way.value));
  surface_->SetTransform(&kept);
}

void graphics::draw_text_layout(gool::text_layout* layout, gool::pointf origin, gool::argb color) {
  composite_scope composed(*this, true);
  gool::graphics::draw_text_layout(layout, origin, color);
}

}  // namespace d2d
