// The shared behaviour of images: type identity, the drawing operations that hand the image
// to the graphics surface, and the kept bytes behind data URLs.
#include "gool/image.h"

#include <atomic>

#include "gool/bitmap.h"
#include "gool/graphics.h"
#include "tool/containers/array.h"
#include "tool/codecs/base64.h"
#include "tool/memory_blob.h"

namespace gool {

namespace {

// Supplies the default behaviour that kinds of image inherit and may override. The plain and tiled
// drawing calls drop empty rectangles here and otherwise hand the image itself to the graphics
// surface, while nine-part drawing is passed on unchecked. Data URLs are built from whatever the
// virtual get_encoded_bytes returns, so an image that overrides it changes its URL too. Script
// objects come from one process-wide hook, which has to be set before the first request can
// succeed.
bool non_empty(const rectf& r) { return r.left < r.right && r.top < r.bottom; }

}  // namespace

image::image() = default;
image::~image() = default;

tool::chars image::get_type_name() const { return "gool.image"; }

bool image::is_type_named(tool::chars name) const { return name == get_type_name() || name == tool::chars("gool.image"); }

bool image::query_by_type_name(tool::chars name, void** out) {
  if (name == get_type_name() || name == tool::chars("gool.image")) {
    *out = this;
    return true;
  }
  // The cast matters: the expando interface is a second base at its own place inside the object,
  // so a void pointer taken from the image itself would be wrong for a caller expecting that
  // interface.
  if (name == tool::chars("script_expando.tool")) {
    *out = static_cast<tool::script_expando_interface*>(this);
    return true;
  }
  return false;
}

namespace {
// Set by the script runtime when it registers its Image class; images know no script engine.
std::atomic<image::script_object_function> script_object_maker{nullptr};
}  // namespace

void image::set_script_object_hook(script_object_function f) { script_object_maker = f; }

bool image::get_script_object(JSContext* context, JSValue* out) {
  // Loaded once, so the null test and the call use the same pointer even if another thread changes
  // the hook between them.
  script_object_function f = script_object_maker.load();
  return f && f(context, this, out);
}

bool image::is_valid() {
  size sz = get_size();
  return sz.width > 0 && sz.height > 0;
}

void image::draw(graphics* gx, rectf dst, rect src, uint8_t opacity) {
  if (non_empty(dst) && !src.is_empty()) gx->draw_image_opacity(this, dst, src, opacity);
}

void image::draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) {
  if (dst.is_empty() || src.is_empty()) return;
  rectf d{float(dst.left), float(dst.top), float(dst.right), float(dst.bottom)};
  // Goes straight to the surface and not through draw(), so overriding draw() alone leaves this
  // path unchanged.
  gx->draw_image_opacity(this, d, src, opacity);
}

void image::draw_nine_part(graphics* gx, rect dst, const nine_part& margins, rect src) {
  gx->draw_image_nine_part(this, dst, margins, src);
}

bool image::get_uniform_color(rect, argb&) { return false; }

void image::draw_tiled(graphics* gx, rect clip, rect src, point offset, size tile) {
  if (!clip.is_empty() && !src.is_empty()) gx->tile_image_part(this, clip, src, offset, tile);
}

tool::bytes image::get_encoded_bytes() {
  if (!encoded_bytes) return {};
  return tool::bytes(encoded_bytes->data(), encoded_bytes->size());
}

tool::string image::to_data_url() {
  tool::bytes data = get_encoded_bytes();
  const char* mime = mime_type_of(format);
  // The MIME type is null for codes past the end of its table. With format 1 and some bytes kept,
  // the result starts "data:image/png;base64,".
  if (data.empty() || format == format_unknown || !mime) return tool::string();
  tool::array<char> text;
  tool::base64_encode(data, text);
  tool::string url("data:");
  url.append(tool::chars(mime));
  url.append(tool::chars(";base64,"));
  url.append(text.to_slice());
  return url;
}

}  // namespace gool
