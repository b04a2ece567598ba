// The graphics table: the 72 entries by which a host draws with the engine on surfaces and
// images, builds paths and wraps them into value records (trovex_graphics.h). They run on the
// calling thread, which must own the surface or image, and take no lock of their own.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

// The table, made once; the same pointer for every caller.
const trovex_graphics_api* graphics_function_table();

}  // namespace engine_api

namespace gool {
// Forward declarations are enough here because Brush appears only as a template argument of
// set_gradient and not in its signature, so this header needs no complete brush class.
class linear_brush;
class radial_brush;
}  // namespace gool

namespace graphics_api {

// A zero side is refused as a bad parameter. On ok, *out carries one host reference, which the
// host drops with image_release; on every other answer *out keeps its old value.
int32_t image_create(trovex_handle* out, uint32_t width, uint32_t height, int32_t with_alpha);
// Reads width * height packed 32-bit words, with no padding between rows, and copies them, so the
// host may free pixels once the call returns. alpha_mode decides whether the copy is converted
// afterwards.
int32_t image_create_from_pixmap(trovex_handle* out, uint32_t width, uint32_t height, uint32_t alpha_mode,
                                 const uint32_t* pixels);
int32_t image_add_ref(trovex_handle image);
int32_t image_release(trovex_handle image);
// All three out pointers are required: if one is null the answer is bad_parameter and none of them
// is written.
int32_t image_get_info(trovex_handle image, uint32_t* width, uint32_t* height, int32_t* uses_alpha);
int32_t image_clear(trovex_handle image, trovex_color color);
int32_t image_load(const uint8_t* bytes, uint32_t length, trovex_handle* out);
// The writer runs once, before the call returns, and gets null with length 0 when there are no
// bytes. The answer is ok even then, so a host must look at the length to learn whether it got an
// encoded image. A quality above 100 counts as 100.
int32_t image_save(trovex_handle image, trovex_image_writer writer, void* tag, uint32_t format, uint32_t quality);
trovex_color make_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Works on bitmaps only; another image answers unsupported. The painter is called during this call
// with a surface handle and the size in pixels. If no surface or handle can be made, it is not
// called and the answer is nothing.
int32_t image_paint(trovex_handle image, trovex_image_painter painter, void* tag);
int32_t image_from_element(trovex_handle* out, trovex_handle element);

int32_t graphics_add_ref(trovex_handle graphics);
int32_t graphics_release(trovex_handle graphics);
int32_t draw_line(trovex_handle graphics, float x1, float y1, float x2, float y2);
int32_t draw_rectangle(trovex_handle graphics, float x1, float y1, float x2, float y2);
// radii points at eight floats, a horizontal and a vertical radius for each of the four corners in
// turn, and may not be null.
int32_t draw_rounded_rectangle(trovex_handle graphics, float x1, float y1, float x2, float y2, const float* radii);
int32_t draw_ellipse(trovex_handle graphics, float x, float y, float rx, float ry);
int32_t draw_arc(trovex_handle graphics, float x, float y, float rx, float ry, float start, float sweep);
int32_t draw_star(trovex_handle graphics, float x, float y, float r1, float r2, float start, uint32_t rays);
int32_t draw_polygon(trovex_handle graphics, const trovex_pointf* points, uint32_t count);
int32_t draw_polyline(trovex_handle graphics, const trovex_pointf* points, uint32_t count);
int32_t draw_path(trovex_handle graphics, trovex_handle path, uint32_t mode);
// The pointers may be null, but they count in groups: w with h, and ix, iy, iw and ih together. A
// group with a null member is ignored as a whole and the image's own size is used. A null opacity
// draws at full opacity.
int32_t draw_image(trovex_handle graphics, trovex_handle image, float x, float y, const float* w, const float* h,
                   const float* ix, const float* iy, const float* iw, const float* ih, const float* opacity);

int32_t text_create_for_element(trovex_handle* out, const trovex_wchar* text, uint32_t length, trovex_handle element,
                                const trovex_wchar* class_name);
int32_t text_create_with_style(trovex_handle* out, const trovex_wchar* text, uint32_t length, trovex_handle element,
                               const trovex_wchar* style, uint32_t style_length);
int32_t text_get_metrics(trovex_handle text, float* min_width, float* max_width, float* height, float* ascent,
                         float* descent, uint32_t* lines);
int32_t text_set_box(trovex_handle text, float width, float height);
int32_t draw_text(trovex_handle graphics, trovex_handle text, float x, float y, uint32_t alignment);

int32_t path_create(trovex_handle* out);
int32_t path_add_ref(trovex_handle path);
int32_t path_release(trovex_handle path);
int32_t path_move_to(trovex_handle path, float x, float y, int32_t relative);
int32_t path_line_to(trovex_handle path, float x, float y, int32_t relative);
int32_t path_arc_to(trovex_handle path, float x, float y, float rotation, float rx, float ry, int32_t large_arc,
                    int32_t clockwise, int32_t relative);
int32_t path_quadratic_to(trovex_handle path, float xc, float yc, float x, float y, int32_t relative);
int32_t path_bezier_to(trovex_handle path, float xc1, float yc1, float xc2, float yc2, float x, float y,
                       int32_t relative);
int32_t path_close(trovex_handle path);

int32_t rotate(trovex_handle graphics, float angle, const float* cx, const float* cy);
int32_t translate(trovex_handle graphics, float dx, float dy);
int32_t scale(trovex_handle graphics, float sx, float sy);
int32_t skew(trovex_handle graphics, float sx, float sy);
int32_t transform(trovex_handle graphics, float m11, float m12, float m21, float m22, float dx, float dy);
int32_t world_to_screen(trovex_handle graphics, float* x, float* y);
int32_t screen_to_world(trovex_handle graphics, float* x, float* y);

int32_t state_save(trovex_handle graphics);
int32_t state_restore(trovex_handle graphics);
int32_t push_clip_box(trovex_handle graphics, float x1, float y1, float x2, float y2, float opacity);
int32_t push_clip_path(trovex_handle graphics, trovex_handle path, float opacity);
int32_t pop_clip(trovex_handle graphics);

int32_t set_line_width(trovex_handle graphics, float width);
int32_t set_line_join(trovex_handle graphics, uint32_t join);
int32_t set_line_cap(trovex_handle graphics, uint32_t cap);
int32_t set_line_color(trovex_handle graphics, trovex_color color);
int32_t set_fill_color(trovex_handle graphics, trovex_color color);
// The gradient entries: a linear gradient from (a, b) to (c, d), or a radial one about the
// centre (a, b) with the radii (c, d), for the stroke or the fill.
enum class gradient_use { stroke, fill };
// Both choices are template arguments, so each combination is a separate function with the same
// plain signature and can fill its own table entry without a run-time switch.
template <class Brush, gradient_use Use>
int32_t set_gradient(trovex_handle graphics, float a, float b, float c, float d, const trovex_color_stop* stops,
                     uint32_t count);

int32_t graphics_to_value(trovex_handle graphics, trovex_value* out);
int32_t image_to_value(trovex_handle image, trovex_value* out);
int32_t path_to_value(trovex_handle path, trovex_value* out);
int32_t text_to_value(trovex_handle text, trovex_value* out);
int32_t value_to_graphics(const trovex_value* value, trovex_handle* out);
int32_t value_to_image(const trovex_value* value, trovex_handle* out);
int32_t value_to_path(const trovex_value* value, trovex_handle* out);
int32_t value_to_text(const trovex_value* value, trovex_handle* out);

int32_t unsupported_46(trovex_handle graphics);
int32_t surface_noop(trovex_handle graphics);
int32_t graphics_native_target(trovex_handle graphics, uint32_t kind, void** out);

}  // namespace graphics_api
