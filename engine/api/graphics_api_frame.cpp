// Handles of surfaces, images, paths and texts. Only these objects are registered with their kinds,
// and the exact match of a handle proves its kind.
#include "api/graphics_api_frame.h"

#include <cmath>

#include "api/handle_registry.h"

namespace graphics_api {

namespace {

// The default of 0 marks a type that has no kind of its own; the specializations below tie the
// four handled classes to theirs.
template <class T>
constexpr uint32_t kind_of = 0;
template <>
constexpr uint32_t kind_of<gool::graphics> = trovex::kind_graphics;
template <>
constexpr uint32_t kind_of<gool::image> = trovex::kind_image;
template <>
constexpr uint32_t kind_of<gool::path> = trovex::kind_path;
template <>
constexpr uint32_t kind_of<gool::text_layout> = trovex::kind_text_layout;

template <class T>
trovex_handle handle_of_kind(T* object) {
  // A null object gives 0, so callers can pass the pointer of a failed creation straight in and
  // test only the handle.
  if (!object || !trovex::handle_registry::has_instance()) return 0;
  return trovex::handle_registry::instance().handle_of(object, *object, kind_of<T>);
}

// The host reference takes the place of the maker's, which its handle drops afterwards.
bool hand_out_handle(trovex_handle h, trovex_handle* out) {
  // A zero handle stops here before instance() is called. A non-zero one comes from
  // handle_of_kind, which has already found the registry present.
  if (!h || !trovex::handle_registry::instance().add_ref(h)) return false;
  *out = h;
  return true;
}

}  // namespace

template <class T>
tool::handle<T> resolve(trovex_handle h) {
  // The kind is compared before the lookup, and that comparison is what makes the static_cast
  // below valid.
  if (!trovex::handle_has_kind(h, kind_of<T>) || !trovex::handle_registry::has_instance()) return nullptr;
  tool::handle<tool::resource> held = trovex::handle_registry::instance().resolve(h);
  // The reference taken by the lookup moves into the typed handle, so the count stays balanced; a
  // failed lookup passes through as null.
  return tool::handle<T>::adopt(static_cast<T*>(held.detach()));
}
// The template body is visible only in this file, so other files link against these four
// instantiations.
template tool::handle<gool::graphics> resolve(trovex_handle);
template tool::handle<gool::image> resolve(trovex_handle);
template tool::handle<gool::path> resolve(trovex_handle);
template tool::handle<gool::text_layout> resolve(trovex_handle);

trovex_handle handle_of(gool::graphics* g) { return handle_of_kind(g); }
trovex_handle handle_of(gool::image* img) { return handle_of_kind(img); }
trovex_handle handle_of(gool::path* p) { return handle_of_kind(p); }
trovex_handle handle_of(gool::text_layout* t) { return handle_of_kind(t); }

bool hand_out(gool::image* made, trovex_handle* out) { return hand_out_handle(handle_of(made), out); }
bool hand_out(gool::path* made, trovex_handle* out) { return hand_out_handle(handle_of(made), out); }
bool hand_out(gool::text_layout* made, trovex_handle* out) { return hand_out_handle(handle_of(made), out); }

int32_t add_host_reference(trovex_handle h, bool live) {
  return live && trovex::handle_registry::has_instance() && trovex::handle_registry::instance().add_ref(h)
             ? ok
             : bad_parameter;
}

int32_t drop_host_reference(trovex_handle h, bool live) {
  return live && trovex::handle_registry::has_instance() && trovex::handle_registry::instance().release(h)
             ? ok
             : bad_parameter;
}

bool all_finite(std::initializer_list<float> numbers) {
  for (float n : numbers)
    if (!std::isfinite(n)) return false;
  return true;
}

uint8_t opacity_byte(float fraction) {
  // Written as a negated comparison so that NaN also gives 0. Inside the range, 0.5 becomes 127.5
  // and is cut to 127.
  if (!(fraction > 0)) return 0;
  if (fraction >= 1) return 255;
  return uint8_t(fraction * 255.0f);
}

}  // namespace graphics_api
