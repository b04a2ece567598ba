// Lengths are written in device-independent units of 1/96 inch and drawn in device pixels; a
// resolution provider tells how many pixels an inch has along each axis. Each view is one for
// its own window; the default provider answers the screen's resolution wherever no view is
// at hand.
#pragma once

#include <atomic>
#include <cstdint>

#include "gool/geom.h"

namespace tool {
class resource;
}

namespace gool {

// Whether providers without a window of their own scale lengths from 1/96-inch units; true
// at start.
void set_process_scaling(bool on);
bool is_process_scaling();

// Resolutions are pairs of pixels per inch: x horizontally, y vertically.
class resolution_provider {
public:
  virtual void set_resolution(int x, int y) = 0;
  virtual point get_resolution() = 0;
  // Reads the resolution from the system.
  virtual void query_resolution() = 0;
  // Whether lengths are scaled from 1/96-inch units at all; the process-wide flag here.
  virtual bool is_scaling();
  // The resolution that applies to a subject (an element, an image); get_resolution here.
  virtual point get_resolution_for(const tool::resource* subject);
  // 1/96-inch units to pixels, rounded to the nearest pixel.
  virtual point dips_to_device(point dips);
  virtual int constant_ten();
  // A system length of one of the system-measure length kinds (scroll bars, caption, frame ...),
  // in pixels; constant_ten here, which a window answers from its system's metrics.
  virtual int system_metric(int kind);
  // The default viewport when no window gives one.
  virtual size get_viewport_size();

  // 1/96-inch units to pixels, truncated toward zero.
  point dips_to_pixels(double x, double y);
  pointf pixels_to_dips_f(pointf pixels);
  pointf pixels_to_dips(point pixels) { return pixels_to_dips_f(pointf{float(pixels.x), float(pixels.y)}); }
  // pixels_to_dips_f when the provider scales; otherwise the pixels unchanged.
  pointf to_dips_f(pointf pixels);
  pointf to_dips(point pixels) { return to_dips_f(pointf{float(pixels.x), float(pixels.y)}); }

protected:
  ~resolution_provider() = default;
};

// The screen's resolution, read on first use and then only read.
class _resolution_provider final : public resolution_provider {
public:
  void set_resolution(int x, int y) override;
  point get_resolution() override;
  void query_resolution() override;

private:
  void publish(int x, int y);

  // 0 until known. y is stored before x, and readers test x first, so a reader that finds x
  // known finds its y as well.
  std::atomic<int32_t> x_{0};
  std::atomic<int32_t> y_{0};
};

// The process-wide provider of the screen, created on first use.
resolution_provider& default_resolution_provider();

}  // namespace gool
