// The SVG step of the reader chain: the sniffing rule, then the registered parser.
#include "gool/svg_reader.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "gool/image.h"
#include "tool/debug_output.h"
#include "tool/url/url.h"

namespace gool {

namespace {

// Picks out SVG by content and passes the bytes to a parser held in one process-wide pointer;
// until set_svg_image_parser stores one, svg_reader::read gives null.
std::atomic<svg_image_parser> svg_parser{nullptr};

bool svg_tag_within(tool::bytes data, size_t limit) {
  static constexpr char tag[] = "<svg";
  const uint8_t* end = data.start + std::min(data.length, limit);
  // The tag must lie wholly inside the limit: with 256 it can start no later than offset 252.
  return std::search(data.start, end, tag, tag + 4) != end;
}

}  // namespace

void set_svg_image_parser(svg_image_parser parser) { svg_parser.store(parser); }

bool svg_bytes_sniffed(tool::bytes data, tool::chars url) {
  if (svg_tag_within(data, 256)) return true;
  if (tool::url(url).extension().to_slice() != tool::chars("svg")) return false;
  // The preamble printed is never longer than the file.
  std::string preamble(reinterpret_cast<const char*>(data.start), std::min<size_t>(data.length, 256));
  // The slice carries a length, while %s needs a terminator, hence the copy.
  std::string name(url.start, url.length);
  tool::debug_printf(0, 1, "svg file <%s> does not contain '<svg ' in first 256 bytes\nfile preambula(256):%s\n",
                     name.c_str(), preamble.c_str());
  return svg_tag_within(data, 1024);
}

tool::handle<image> svg_reader::read() {
  // Loaded once, so the test and the call below use the same pointer.
  svg_image_parser parser = svg_parser.load();
  if (!context || !parser || !svg_bytes_sniffed(input(), name.to_slice())) return nullptr;
  return parser(context, input(), name.to_slice());
}

}  // namespace gool
