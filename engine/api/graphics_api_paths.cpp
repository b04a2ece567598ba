// The path entries: a path of the graphics back end, built figure by figure.
#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "gool/application.h"

namespace graphics_api {

int32_t path_create(trovex_handle* out) {
  if (!out) return bad_parameter;
  gool::application* app = gool::application::current();
  // Without a current application p stays null, and the entry answers failed with *out unchanged.
  tool::handle<gool::path> p = app ? app->create_path() : nullptr;
  return p && hand_out(p.ptr(), out) ? ok : failed;
}

// Counted through the handle table whatever the kind: text layouts share these entries.
int32_t path_add_ref(trovex_handle path) { return add_host_reference(path, true); }
int32_t path_release(trovex_handle path) { return drop_host_reference(path, true); }

int32_t path_move_to(trovex_handle path, float x, float y, int32_t relative) {
  // The lambda runs only when the handle resolved and both numbers are finite, so a refused call
  // leaves the path as it was. Any non-zero relative counts as true.
  return on_path(path, all_finite({x, y}), [&](gool::path& p) { p.move_to({x, y}, relative != 0); });
}

int32_t path_line_to(trovex_handle path, float x, float y, int32_t relative) {
  return on_path(path, all_finite({x, y}), [&](gool::path& p) { p.line_to({x, y}, relative != 0); });
}

int32_t path_arc_to(trovex_handle path, float x, float y, float rotation, float rx, float ry, int32_t large_arc,
                    int32_t clockwise, int32_t relative) {
  return on_path(path, all_finite({x, y, rotation, rx, ry}), [&](gool::path& p) {
    // The rotation comes before the radii in the entry's parameters but after them in the engine's
    // call.
    p.arc_to({x, y}, {rx, ry}, rotation, large_arc != 0, clockwise != 0, relative != 0);
  });
}

int32_t path_quadratic_to(trovex_handle path, float xc, float yc, float x, float y, int32_t relative) {
  // The engine takes the end point first and the control point second, the reverse of the host's
  // order; swapping them would still compile and bend the curve wrongly.
  return on_path(path, all_finite({xc, yc, x, y}),
                 [&](gool::path& p) { p.quadratic_to({x, y}, {xc, yc}, relative != 0); });
}

int32_t path_bezier_to(trovex_handle path, float xc1, float yc1, float xc2, float yc2, float x, float y,
                       int32_t relative) {
  // Here too the end point leads and the two controls follow in their own order. All six numbers
  // are checked together, so one NaN refuses the whole segment.
  return on_path(path, all_finite({xc1, yc1, xc2, yc2, x, y}),
                 [&](gool::path& p) { p.cubic_to({x, y}, {xc1, yc1}, {xc2, yc2}, relative != 0); });
}

int32_t path_close(trovex_handle path) {
  // There are no numbers to check, so only the handle can make this fail.
  return on_path(path, true, [](gool::path& p) { p.close_figure(); });
}

}  // namespace graphics_api
