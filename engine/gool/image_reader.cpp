// The decoding chain: readers are tried in a fixed order on the whole input, the first image
// produced wins; an EXIF orientation is then applied and the image is tagged with its name
// and format code. Also the MIME types of the format codes.
#include "gool/image_reader.h"

#include <iterator>

#include "gool/bitmap.h"
#include "gool/image.h"
#include "gool/jpeg_orientation.h"
#include "gool/svg_reader.h"
#include "html/view/debug_printf.h"

namespace gool {

namespace {

template <class Reader>
tool::handle<image> try_reader(tool::bytes data, tool::chars name, html::document*) {
  Reader reader(data, name);
  return reader.read();
}

// SVG needs the document whose view lays it out.
tool::handle<image> try_svg_reader(tool::bytes data, tool::chars name, html::document* doc) {
  svg_reader reader(data, name, doc);
  return reader.read();
}

struct chain_step {
  tool::handle<image> (*read)(tool::bytes, tool::chars, html::document*);
  image_format format;
};

constexpr chain_step chain[] = {
    {try_reader<bgra_reader>, format_bgra}, {try_reader<gif_reader>, format_gif},
    {try_reader<png_reader>, format_png},   {try_svg_reader, format_svg},
    {try_reader<webp_reader>, format_webp}, {try_reader<wic_reader>, format_unknown},
};

// EXIF orientations 2 to 8 as mirror, flip and transpose steps.
void apply_orientation(bitmap& bmp, uint32_t orientation) {
  bool transpose = orientation >= 5 && orientation <= 8;
  bool mirror = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
  bool flip = orientation == 3 || orientation == 4 || orientation == 7 || orientation == 8;
  if (transpose) bmp.transpose_in_place();
  if (flip && !transpose) bmp.flip_top_bottom();
  if (mirror) bmp.mirror_in_place();
  if (flip && transpose) bmp.flip_top_bottom();
}

// An image the budget refused is told of, as nothing else tells why it is missing.
void report_refused_share(tool::chars name, uint64_t asked) {
  constexpr uint64_t mib = uint64_t(1) << 20;
  uint64_t budget = decoded_image_budget(), held = decoded_image_bytes();
  uint64_t left = held < budget ? budget - held : 0;
  html::debug_printf(html::debug_source::dom, html::debug_severity::error,
                     "image %s not decoded: its %llu MiB of pixels exceed the %llu MiB left of the decoded image "
                     "budget of %llu MiB\n",
                     tool::string(name).c_str(), (unsigned long long)((asked + mib - 1) / mib),
                     (unsigned long long)(left / mib), (unsigned long long)(budget / mib));
}

}  // namespace

bool image_size_allowed(uint64_t width, uint64_t height, uint64_t frames) {
  if (width == 0 || height == 0 || frames == 0) return false;
  if (width > max_image_pixels || height > max_image_pixels) return false;
  uint64_t area = width * height;
  return area <= max_image_pixels && frames <= max_image_pixels / area;
}

tool::handle<image> image::create_from_bytes(tool::bytes data, tool::chars name, html::document* doc) {
  if (data.length <= 4) return nullptr;
  take_refused_share();
  for (const chain_step& step : chain) {
    tool::handle<image> img = step.read(data, name, doc);
    if (!img) continue;
    uint32_t orientation = 0;
    if (img->is_bitmap() && jpeg::read_orientation(data, orientation) && orientation >= 2 && orientation <= 8)
      apply_orientation(static_cast<bitmap&>(*img), orientation);
    img->url = tool::string(name);
    // The system component's reader names the container it decoded.
    if (step.format != format_unknown) img->format = step.format;
    return img;
  }
  if (uint64_t asked = take_refused_share()) report_refused_share(name, asked);
  return nullptr;
}

const char* image::mime_type_of(uint32_t format) {
  static const char* const types[] = {"image/unknown", "image/png", "image/jpeg", "image/gif",
                                      "image/bmp",     "image/svg", "image/vnd.microsoft.icon", "image/webp"};
  return format < std::size(types) ? types[format] : nullptr;
}

}  // namespace gool
