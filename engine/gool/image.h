// gool::image: the base of every picture the engine draws. It carries what all images share
// (format code, source URL, kept file bytes, scale) and the virtual operations through which
// painting, the back ends and scripts draw, size, cache and encode any kind of image.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "gool/decoded_image_budget.h"
#include "gool/geom.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/script_expando.h"
#include "tool/text/string.h"

namespace html {
class document;
}
namespace tool {
class memory_blob;
template <class T>
class array;
}  // namespace tool

namespace gool {

class graphics;
class bitmap;
class image_filter;
struct nine_part;

// Image format codes; they select the MIME type of data URLs.
enum image_format : uint32_t {
  format_unknown = 0,
  format_png = 1,
  format_jpeg = 2,
  format_gif = 3,
  format_bgra = 4,
  format_svg = 5,
  format_icon = 6,
  format_webp = 7,
};

class image : public tool::resource, public tool::script_expando_interface, public tool::handle_word {
public:
  // Script image data: R, G, B, A bytes per pixel, straight alpha (defined in bitmap.h).
  struct image_data;

  image();
  ~image() override;

  tool::chars get_type_name() const override;
  bool is_type_named(tool::chars name) const override;
  bool query_by_type_name(tool::chars name, void** out) override;
  // A new script object holding a new reference to the image, made by the hook the script
  // runtime sets; false without one.
  bool get_script_object(JSContext* context, JSValue* out) override;
  using script_object_function = bool (*)(JSContext*, image*, JSValue*);
  static void set_script_object_hook(script_object_function f);

  virtual tool::handle<image> create_blank(size) { return nullptr; }
  virtual bool is_valid();
  virtual bool has_alpha() const { return false; }
  virtual bool is_animating(const void* /*owner*/) { return false; }
  virtual tool::handle<image> get_fragment(tool::chars /*id*/) { return this; }
  virtual tool::handle<image> get_drawable(const void* /*owner*/, size) { return nullptr; }
  virtual tool::handle<bitmap> render_to_bitmap(const void* owner, size sz) = 0;
  virtual void draw(graphics* gx, rectf dst, rect src, uint8_t opacity);
  virtual void draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity);
  virtual void draw_nine_part(graphics* gx, rect dst, const nine_part& margins, rect src);
  virtual bool get_uniform_color(rect area, argb& color);
  virtual void draw_tiled(graphics* gx, rect clip, rect src, point offset, size tile);
  virtual size get_layout_size() { return get_size(); }
  virtual size get_size() const { return {}; }
  virtual void drop_caches() {}
  virtual void fill(argb) {}
  virtual bool seek_frame(int /*index*/, const void* /*owner*/) { return false; }
  virtual bool is_bitmap() const { return false; }
  virtual bool is_vector() const { return false; }
  virtual tool::handle<image> get_filtered(image_filter* /*chain*/) { return this; }
  virtual tool::handle<image> get_mirrored() { return this; }
  virtual tool::handle<image> get_transposed() { return this; }
  virtual uint32_t get_generation() const { return 0; }
  virtual tool::bytes get_encoded_bytes();
  virtual tool::string to_data_url();

  // The reader chain, the MIME types of format codes and the writers (image_reader*.cpp).
  static tool::handle<image> create_from_bytes(tool::bytes data, tool::chars name, html::document* doc);
  static const char* mime_type_of(uint32_t format);
  static size_t encode(image* img, tool::array<uint8_t>& out, uint32_t format, int quality);

  uint32_t format = format_unknown;
  tool::string url;
  tool::handle<tool::memory_blob> encoded_bytes;
  // What a decoded image holds of the decoded-image budget, given back when it goes.
  decoded_share decoded;
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  int32_t reserved_a = 0;
  int32_t reserved_b = 0;
};

}  // namespace gool
