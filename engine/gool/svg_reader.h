// SVG files where an image is expected: bytes that look like SVG are handed to the parser the
// markup layer registers at start-up (gool includes no markup header), which makes the image.
#pragma once

#include "gool/image_reader.h"

namespace html {
class document;
}

namespace gool {

// Makes the image of SVG bytes for a context document; null when they do not parse.
using svg_image_parser = tool::handle<image> (*)(html::document* context, tool::bytes data, tool::chars url);
void set_svg_image_parser(svg_image_parser parser);

// "<svg" within the first 256 bytes; or, for a URL whose extension is "svg", within the first
// 1,024, with a warning that it came late.
bool svg_bytes_sniffed(tool::bytes data, tool::chars url);

class svg_reader : public image_reader {
public:
  svg_reader(tool::bytes data, tool::chars name, html::document* context) : image_reader(data, name), context(context) {}
  tool::handle<image> read() override;

  html::document* context;
};

}  // namespace gool
