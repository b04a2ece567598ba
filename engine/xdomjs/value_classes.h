// The script value classes that conversions and unit literals make: Length, Duration, Angle,
// Color, Point, Size and Rect. Their class ids are process-wide; each runtime registers the
// classes with finalizers that drop the native payload. Members come with the classes' own
// bindings; here are the payloads and the objects that carry them.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "quickjs.h"

namespace qjs {

enum class value_class { length, duration, angle, color, point, size, rect, count };

// The class id of a value class, allocated on first use (process-wide).
JSClassID class_id_of(value_class c);
// Registers every value class in a runtime (its creation does it).
void register_value_classes(JSRuntime* rt);

struct duration_payload {
  uint32_t unit;  // 1 milliseconds, otherwise seconds
  int32_t milliseconds;
};
struct angle_payload {
  uint32_t unit;
  float radians;
};
struct float_pair {
  float a, b;
};
struct float_rect {
  float left, top, right, bottom;
};

JSValue new_length_object(JSContext* ctx, const html::length& l);
JSValue new_duration_object(JSContext* ctx, duration_payload d);
JSValue new_angle_object(JSContext* ctx, angle_payload a);
JSValue new_color_object(JSContext* ctx, uint32_t color);
JSValue new_point_object(JSContext* ctx, float_pair xy);
JSValue new_size_object(JSContext* ctx, float_pair wh);
JSValue new_rect_object(JSContext* ctx, const float_rect& r);

// The payloads of objects of the classes; false for any other value.
bool length_of(JSValueConst v, html::length& out);
bool duration_of(JSValueConst v, duration_payload& out);
bool angle_of(JSValueConst v, angle_payload& out);
bool color_of(JSValueConst v, uint32_t& out);
bool point_of(JSValueConst v, float_pair& out);
bool size_of(JSValueConst v, float_pair& out);

}  // namespace qjs
