// Patterns of image parts for the canvas and GDI+ image drawing.
#include "d2d/canvas/part_pattern.h"

namespace winapi::d2d {

cairo_pattern_t* part_pattern(cairo_surface_t* surface, int left, int top, int right, int bottom,
                              const affine& part_to_device, cairo_filter_t filter) {
  // Tested before anything is created, so the null return leaves nothing to free.
  if (!part_to_device.invertible()) return nullptr;
  cairo_surface_t* part = cairo_surface_create_for_rectangle(surface, left, top, right - left, bottom - top);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
  // The pattern holds its own reference to the part, so only this one is dropped.
  cairo_surface_destroy(part);
  affine back = part_to_device.inverse();
  cairo_matrix_t m;
  // cairo's pattern matrices lead from the drawing space back to the pattern, hence the inverse.
  cairo_matrix_init(&m, back.a, back.b, back.c, back.d, back.e, back.f);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, filter);
  return pattern;
}

}  // namespace winapi::d2d
