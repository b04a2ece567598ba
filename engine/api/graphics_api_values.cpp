// Surfaces, images, paths and texts in value records, and back: a record of kind 15 holds its object
// with a reference; unwrapping gives the object's handle without a host reference.
#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "api/value_entries.h"

namespace graphics_api {

namespace {

template <class T>
int32_t to_value(tool::handle<T> object, trovex_value* out) {
  if (!object || !out) return bad_parameter;
  engine_api::store_value(out, tool::value::make_resource(object.ptr()));
  return ok;
}

// A script object's record (kind 13) wraps no engine object the table could name, so it gives
// handle 0 like every other record that holds none.
template <class T>
int32_t from_value(const trovex_value* value, trovex_handle* out) {
  if (!value || !out) return bad_parameter;
  const tool::value& v = engine_api::as_value(value);
  T* object = v.type() == tool::value::t_resource ? dynamic_cast<T*>(v.get_resource()) : nullptr;
  *out = object ? handle_of(object) : 0;
  return ok;
}

}  // namespace

int32_t graphics_to_value(trovex_handle graphics, trovex_value* out) { return to_value(resolve<gool::graphics>(graphics), out); }
int32_t image_to_value(trovex_handle image, trovex_value* out) { return to_value(resolve<gool::image>(image), out); }
int32_t path_to_value(trovex_handle path, trovex_value* out) { return to_value(resolve<gool::path>(path), out); }
int32_t text_to_value(trovex_handle text, trovex_value* out) { return to_value(resolve<gool::text_layout>(text), out); }

int32_t value_to_graphics(const trovex_value* value, trovex_handle* out) {
  return from_value<gool::graphics>(value, out);
}
int32_t value_to_image(const trovex_value* value, trovex_handle* out) { return from_value<gool::image>(value, out); }
int32_t value_to_path(const trovex_value* value, trovex_handle* out) { return from_value<gool::path>(value, out); }
int32_t value_to_text(const trovex_value* value, trovex_handle* out) {
  return from_value<gool::text_layout>(value, out);
}

}  // namespace graphics_api
