// What every render target needs: the screen's resolution, cairo's sampling filters, the
// reported hardware, and the checks of a new target's properties.
#include <atomic>
#include <cmath>

#include "d2d/factory.h"
#include "d2d/targets/render_target.h"
#include "gdi/screen.h"

namespace winapi::d2d {
namespace {

// Settles what a new render target is made with: rendering kind, pixel format and resolution, in
// that order. The check stops at the first property it can't honour, so the setup counts only when
// S_OK comes back. The hardware answer rests on one process-wide atomic flag, off until it is
// switched on.
std::atomic<bool> hardware_switch{false};

}  // namespace

bool hardware_reported() { return hardware_switch; }
void report_hardware(bool on) { hardware_switch = on; }

HRESULT resolve_target_properties(const D2D1_RENDER_TARGET_PROPERTIES& p, D2D1_PIXEL_FORMAT defaults,
                                  target_setup& setup) {
  if (p.type == D2D1_RENDER_TARGET_TYPE_HARDWARE && !hardware_reported()) return D2DERR_NO_HARDWARE_DEVICE;
  // A type that is neither software nor hardware follows the flag instead of failing.
  setup.hardware = p.type != D2D1_RENDER_TARGET_TYPE_SOFTWARE && hardware_reported();
  setup.format = p.pixelFormat;
  if (setup.format.format == DXGI_FORMAT_UNKNOWN) setup.format.format = defaults.format;
  if (setup.format.alphaMode == D2D1_ALPHA_MODE_UNKNOWN) setup.format.alphaMode = defaults.alphaMode;
  bool alpha_known =
      setup.format.alphaMode == D2D1_ALPHA_MODE_PREMULTIPLIED || setup.format.alphaMode == D2D1_ALPHA_MODE_IGNORE;
  if (setup.format.format != DXGI_FORMAT_B8G8R8A8_UNORM || !alpha_known) return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
  setup.dpi_x = p.dpiX;
  setup.dpi_y = p.dpiY;
  // Only a pair of zeros means the screen's resolution: 0 and 0 on a 144 dpi screen become 144 and
  // 144, while 96 and 0 stay as they are and are refused below.
  if (setup.dpi_x == 0 && setup.dpi_y == 0) setup.dpi_x = setup.dpi_y = screen_resolution();
  // NaN fails the comparisons, infinity the isfinite tests.
  bool usable = setup.dpi_x > 0 && setup.dpi_y > 0 && std::isfinite(setup.dpi_x) && std::isfinite(setup.dpi_y);
  return usable ? S_OK : E_INVALIDARG;
}

float screen_resolution() {
  int dpi = current_screen_dpi().x;
  return dpi > 0 ? float(dpi) : 96.0f;
}

cairo_filter_t filter_of(D2D1_INTERPOLATION_MODE mode) {
  switch (mode) {
    case D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR: return CAIRO_FILTER_NEAREST;
    case D2D1_INTERPOLATION_MODE_CUBIC:
    case D2D1_INTERPOLATION_MODE_HIGH_QUALITY_CUBIC: return CAIRO_FILTER_GOOD;
    // Linear and unknown modes alike end up here.
    default: return CAIRO_FILTER_BILINEAR;
  }
}

cairo_filter_t filter_of(D2D1_BITMAP_INTERPOLATION_MODE mode) {
  return mode == D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

}  // namespace winapi::d2d
