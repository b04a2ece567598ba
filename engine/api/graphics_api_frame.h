// What the graphics table's entries share: resolving handles of their kind (each resolved
// object held until the entry returns), handing out the handles of new objects, the table's
// colour word and the checks of the numbers hosts pass.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "api/trovex_api.h"
#include "gool/color.h"
#include "gool/graphics.h"
#include "gool/image.h"
#include "gool/path.h"
#include "gool/text_layout.h"
#include "tool/resource.h"

namespace graphics_api {

enum answer : int32_t {
  ok = TROVEX_GRAPHICS_OK, bad_parameter = TROVEX_GRAPHICS_BAD_PARAMETER, nothing = TROVEX_GRAPHICS_NOTHING,
  unsupported = TROVEX_GRAPHICS_UNSUPPORTED, failed = TROVEX_GRAPHICS_FAILED
};

// The object of a live handle of its kind (a surface, an image, a path or a text), held; null for
// anything else.
template <class T>
tool::handle<T> resolve(trovex_handle h);

// The object's handle, made on the first request; 0 when the table has no room.
trovex_handle handle_of(gool::graphics* g);
trovex_handle handle_of(gool::image* img);
trovex_handle handle_of(gool::path* p);
trovex_handle handle_of(gool::text_layout* t);

// The handle of an object just made, with the host's one reference, stored in *out; false
// (and *out untouched) when the table has no room.
bool hand_out(gool::image* made, trovex_handle* out);
bool hand_out(gool::path* made, trovex_handle* out);
bool hand_out(gool::text_layout* made, trovex_handle* out);

// Host references through a handle the entry found live (any live handle for `live` true):
// 0, or 1 for a handle that is not, and for a release without a reference.
int32_t add_host_reference(trovex_handle h, bool live);
int32_t drop_host_reference(trovex_handle h, bool live);

// 0xAABBGGRR of the table as the engine's 0xAARRGGBB: red and blue change places.
constexpr gool::argb engine_color(trovex_color c) {
  return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}

bool all_finite(std::initializer_list<float> numbers);

// A fraction 0..1 as an opacity byte, truncated; fractions outside are taken as their bound.
uint8_t opacity_byte(float fraction);

// The frame of an entry that draws on a surface: 1 for a bad handle or when the arguments are
// not good, else work(graphics) and its answer.
template <class F>
int32_t on_graphics(trovex_handle g, bool arguments_good, F&& work) {
  tool::handle<gool::graphics> gx = resolve<gool::graphics>(g);
  if (!gx || !arguments_good) return bad_parameter;
  return work(*gx);
}

// The same for a path entry.
template <class F>
int32_t on_path(trovex_handle p, bool arguments_good, F&& work) {
  tool::handle<gool::path> path = resolve<gool::path>(p);
  if (!path || !arguments_good) return bad_parameter;
  work(*path);
  return ok;
}

}  // namespace graphics_api
