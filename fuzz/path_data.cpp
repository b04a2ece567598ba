// Path data read into a Direct2D path for a random box and origin (brackets, fractions, arcs,
// huge numbers), then drawn as a path image and a boxed path image on a small bitmap.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "gool/bitmap.h"
#include "gool/path_image.h"
#include "html/style/style.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app) return 0;
  FuzzedDataProvider in(data, size);
  gool::size box{in.ConsumeIntegralInRange(-100, 4000), in.ConsumeIntegralInRange(-100, 4000)};
  gool::rectf dst{in.ConsumeFloatingPointInRange(-64.0f, 64.0f), in.ConsumeFloatingPointInRange(-64.0f, 64.0f),
                  in.ConsumeFloatingPointInRange(-64.0f, 64.0f), in.ConsumeFloatingPointInRange(-64.0f, 64.0f)};
  std::string text = in.ConsumeRemainingBytesAsString();
  tool::handle<gool::path> p = app->create_path();
  p->parse_box_path(tool::chars(text.data(), text.size()), box, {3, 4});
  p->get_bounds();

  tool::handle<gool::path_image> img(new gool::path_image(tool::string(tool::chars(text.data(), text.size()))));
  img->get_size();
  tool::handle<gool::boxed_path_image> boxed = gool::boxed_path_image::parse(tool::chars(text.data(), text.size()));
  tool::handle<gool::bitmap> target(new gool::bitmap({32, 32}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0);
  if (!g) return 0;
  tool::handle<html::style> element_style(new html::style);
  g->current_style = element_style.ptr();
  img->draw(g.ptr(), dst, {}, 255);
  if (boxed) boxed->draw(g.ptr(), dst, {}, 128);
  g->current_style = nullptr;
  return 0;
}
