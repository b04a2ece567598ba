// The conversions every resolution provider shares, and the screen's provider.
#include "gool/resolution_provider.h"

#include <climits>
#include <cstdlib>

#include "tool/value/value.h"
#include "windows.h"

namespace gool {

namespace {

constexpr int dips_per_inch = 96;

std::atomic<bool> process_scaling{true};

// MulDiv rounds half away from zero only on magnitudes, so the sign is put back after; the
// magnitude of INT_MIN (the engine's unset marker) does not fit and is taken as INT_MAX.
int dips_to_device_axis(int dips, int resolution) {
  int magnitude = dips == INT_MIN ? INT_MAX : std::abs(dips);
  // The product is rounded to nearest: 5 units at 144 per inch give 7.5 and so 8, and -5 gives -8
  // because the sign is applied after rounding.
  int64_t device = MulDiv(magnitude, resolution, dips_per_inch);
  return int(dips < 0 ? -device : device);
}

int dips_to_pixels_axis(double dips, int resolution) {
  // The fraction is dropped here instead of rounded: 5.5 units at 120 per inch are 6.875 and give
  // 6.
  return tool::truncate_to_int32(double(resolution) * dips / dips_per_inch);
}

}  // namespace

void set_process_scaling(bool on) { process_scaling.store(on); }
bool is_process_scaling() { return process_scaling.load(); }

bool resolution_provider::is_scaling() { return is_process_scaling(); }

point resolution_provider::get_resolution_for(const tool::resource*) { return get_resolution(); }

point resolution_provider::dips_to_device(point dips) {
  // Asks with a null subject, so a provider that overrides get_resolution_for decides here too,
  // while dips_to_pixels goes straight to get_resolution.
  point r = get_resolution_for(nullptr);
  return {dips_to_device_axis(dips.x, r.x), dips_to_device_axis(dips.y, r.y)};
}

int resolution_provider::constant_ten() { return 10; }

int resolution_provider::system_metric(int) { return constant_ten(); }

size resolution_provider::get_viewport_size() { return {300, 150}; }

point resolution_provider::dips_to_pixels(double x, double y) {
  point r = get_resolution();
  return {dips_to_pixels_axis(x, r.x), dips_to_pixels_axis(y, r.y)};
}

pointf resolution_provider::pixels_to_dips_f(pointf pixels) {
  point r = get_resolution();
  // Both axes must be non-zero. query_resolution keeps x so by falling back to 96.
  return {pixels.x * dips_per_inch / float(r.x), pixels.y * dips_per_inch / float(r.y)};
}

pointf resolution_provider::to_dips_f(pointf pixels) { return is_scaling() ? pixels_to_dips_f(pixels) : pixels; }

void _resolution_provider::publish(int x, int y) {
  y_.store(y, std::memory_order_release);
  x_.store(x, std::memory_order_release);
}

void _resolution_provider::set_resolution(int x, int y) { publish(x, y); }

point _resolution_provider::get_resolution() {
  int x = x_.load(std::memory_order_acquire);
  // Zero means not yet known. A value given through set_resolution beforehand therefore suppresses
  // the query, and an x of 0 given there brings it back. No lock is taken, so threads that find 0
  // together each run the query.
  if (x == 0) {
    query_resolution();
    x = x_.load(std::memory_order_acquire);
  }
  return {x, y_.load(std::memory_order_acquire)};
}

void _resolution_provider::query_resolution() {
  int x = 0, y = 0;
  if (HDC screen = GetDC(nullptr)) {
    x = GetDeviceCaps(screen, LOGPIXELSX);
    y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  // Covers both a missing screen context and a zero answer. Without it x_ would stay 0, so each
  // get_resolution would query again and pixels_to_dips_f would divide by zero. Only x is tested,
  // but both axes are replaced.
  if (x == 0) x = y = dips_per_inch;
  publish(x, y);
}

resolution_provider& default_resolution_provider() {
  // A function-local static is constructed once even when several threads make the first call, and
  // it is ready for callers that run during static initialization.
  static _resolution_provider screen;
  return screen;
}

}  // namespace gool
