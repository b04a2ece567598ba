// SVG documents from fuzz input: the bytes through the image reader into an SVG image, drawn at
// sizes the input picks into a 128 by 128 bitmap for an element of a host page, and once as the
// fragment its first id names; and the same bytes as an inline SVG laid out, drawn and
// hit-tested at points the input picks.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_document.h"
#include "gool/bitmap.h"
#include "gool/image.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"

namespace {

// The value of the first id attribute in the text, else "a".
std::string first_id(const std::string& svg) {
  for (size_t at = svg.find("id="); at != std::string::npos; at = svg.find("id=", at + 3)) {
    if (at + 3 >= svg.size() || (svg[at + 3] != '"' && svg[at + 3] != '\'')) continue;
    size_t end = svg.find(svg[at + 3], at + 4);
    if (end != std::string::npos) return svg.substr(at + 4, end - at - 4);
  }
  return "a";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app || size < 4) return 0;
  FuzzedDataProvider in(data, size);
  int w = in.ConsumeIntegralInRange(0, 300), h = in.ConsumeIntegralInRange(0, 300);
  int px = in.ConsumeIntegralInRange(-10, 140), py = in.ConsumeIntegralInRange(-10, 140);
  std::string svg = in.ConsumeRemainingBytesAsString();
  std::string page = "<p id=host style='fill:red'>x</p><div style='width:128px;height:128px'>" + svg + "</div>";
  fuzz_document host(reinterpret_cast<const uint8_t*>(page.data()), page.size());
  host.doc->layout_as_root(host.view.ptr(), {128, 128});

  tool::handle<gool::bitmap> target(new gool::bitmap({128, 128}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0);
  if (!g) return 0;
  host.doc->draw(host.view.ptr(), g.ptr(), {0, 0}, true);
  gool::point p{px, py};
  host.doc->find_element_at(host.view.ptr(), p, 0, true);

  tool::handle<gool::image> img = gool::image::create_from_bytes(
      tool::bytes(reinterpret_cast<const uint8_t*>(svg.data()), svg.size()), "http://f/x.svg", host.doc.ptr());
  if (!img) return 0;
  img->get_size();
  g->current_element = host.doc->find_by_id(tool::wchars(u"host"));
  img->draw(g.ptr(), {0, 0, float(w), float(h)}, {}, 255);
  g->current_element = nullptr;
  img->draw(g.ptr(), {0, 0, float(h), float(w)}, {}, 128);

  std::string id = first_id(svg);
  tool::handle<gool::image> fragment = img->get_fragment(tool::chars(id.data(), id.size()));
  fragment->get_size();
  g->current_element = host.doc->find_by_id(tool::wchars(u"host"));
  fragment->draw(g.ptr(), {0, 0, float(w), float(h)}, {}, 255);
  g->current_element = nullptr;
  return 0;
}
