// SVG path data read into a Direct2D path, its bounds, hit tests at points the input picks,
// and a draw filled and stroked on a 64 by 64 bitmap.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "gool/bitmap.h"
#include "gool/brush.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app) return 0;
  FuzzedDataProvider in(data, size);
  bool even_odd = in.ConsumeBool();
  gool::pointf probes[3];
  for (gool::pointf& p : probes) p = {in.ConsumeFloatingPointInRange(-80.0f, 80.0f), in.ConsumeFloatingPointInRange(-80.0f, 80.0f)};
  // Bytes as characters mostly, so that commands and numbers are common; pairs now and then.
  bool wide = in.ConsumeIntegralInRange(0, 7) == 0;
  std::u16string text;
  while (in.remaining_bytes())
    text.push_back(wide ? char16_t(in.ConsumeIntegral<uint16_t>()) : char16_t(in.ConsumeIntegral<uint8_t>()));
  tool::handle<gool::path> p = app->create_path();
  p->set_even_odd(even_odd);
  p->parse_svg_path(tool::wchars(text.data(), text.size()));
  p->get_bounds();
  for (const gool::pointf& at : probes) p->fill_contains(at);
  tool::handle<gool::bitmap> target(new gool::bitmap({64, 64}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0);
  if (!g) return 0;
  tool::handle<gool::brush> fill(new gool::solid_brush(0xff336699u));
  g->set_fill_brush(fill.ptr());
  g->set_stroke(fill.ptr());
  g->set_stroke_width(2);
  g->draw_path(p.ptr(), true, true);
  return 0;
}
