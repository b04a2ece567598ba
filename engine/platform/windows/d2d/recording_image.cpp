// Drawing a recording: the list's device must be the surface's, or Direct2D would fail the
// surface's whole paint.
#include "platform/windows/d2d/recording_image.h"

#include "platform/windows/d2d/graphics.h"

namespace d2d {

void recording_image::draw(gool::graphics* gx, gool::rectf dst, gool::rect, uint8_t opacity) {
  auto* surface = dynamic_cast<graphics*>(gx);
  if (!surface || !surface->target() || !command_list || opacity == 0) return;
  // Guards the divisions below that give the scale.
  if (dimensions_.width <= 0 || dimensions_.height <= 0) return;
  com::asset<ID2D1DeviceContext> dc;
  if (FAILED(surface->target()->QueryInterface(IID_ID2D1DeviceContext, dc.target_void()))) return;
  com::asset<ID2D1Device> own;
  dc->GetDevice(own.target());
  if (own.ptr() != device.ptr()) return;
  D2D1_MATRIX_3X2_F saved;
  dc->GetTransform(&saved);
  float sx = dst.width() / float(dimensions_.width), sy = dst.height() / float(dimensions_.height);
  // Scale and offset to the destination come first, then the surface's own transform. With an
  // identity transform, a 200 by 100 image drawn to left 10, top 20, width 100, height 50 scales
  // by 0.5, so its corner (200, 100) lands at (110, 70).
  D2D1_MATRIX_3X2_F placed{sx * saved._11, sx * saved._12, sy * saved._21, sy * saved._22,
                           dst.left * saved._11 + dst.top * saved._21 + saved._31,
                           dst.left * saved._12 + dst.top * saved._22 + saved._32};
  dc->SetTransform(&placed);
  // DrawImage takes no opacity, so a layer fades the whole recording at once; its huge bounds keep
  // it from clipping.
  D2D1_LAYER_PARAMETERS faded{{-1e9f, -1e9f, 1e9f, 1e9f}, nullptr, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE,
                              {1, 0, 0, 1, 0, 0}, opacity / 255.0f, nullptr, D2D1_LAYER_OPTIONS_NONE};
  if (opacity < 255) dc->PushLayer(&faded, nullptr);
  dc->DrawImage(command_list.ptr());
  // The same test as for the push keeps the layer calls paired.
  if (opacity < 255) dc->PopLayer();
  dc->SetTransform(&saved);
}

}  // namespace d2d
