// The script value classes that conversions and unit literals make: Length, Duration, Angle,
// Color, Point, Size and Rect. Their class ids are process-wide; each runtime registers the
// classes with finalizers that drop the native records. Members come with the classes' own
// bindings (angle_class.cpp and the others); here are the records and the objects that carry them.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/css/length.h"
#include "quickjs.h"

namespace qjs {

enum class value_class { length, duration, angle, color, point, size, rect, count };

// The class id of a value class, allocated on first use (process-wide).
JSClassID class_id_of(value_class c);
// Registers every value class in a runtime (its creation does it).
void register_value_classes(JSRuntime* rt);

// The records behind the objects. Those of 8 bytes or less travel in the object's opaque word;
// a Length and a Rect own a heap copy.
struct duration_value {
  uint32_t unit;         // 1 milliseconds, otherwise seconds
  int32_t milliseconds;  // never negative
};
struct angle_value {
  uint32_t unit;  // 0 rad, 1 deg, 2 grad, 3 turn
  float radians;
};

// New objects. With new_target undefined an object takes its class's prototype in the
// context; otherwise the "prototype" of new_target (the exception marker when reading it throws).
JSValue new_length_object(JSContext* ctx, const html::length& l, JSValueConst new_target = JS_UNDEFINED);
JSValue new_duration_object(JSContext* ctx, duration_value d, JSValueConst new_target = JS_UNDEFINED);
JSValue new_angle_object(JSContext* ctx, angle_value a, JSValueConst new_target = JS_UNDEFINED);
JSValue new_color_object(JSContext* ctx, uint32_t color, JSValueConst new_target = JS_UNDEFINED);
JSValue new_point_object(JSContext* ctx, gool::pointf p, JSValueConst new_target = JS_UNDEFINED);
JSValue new_size_object(JSContext* ctx, gool::sizef s, JSValueConst new_target = JS_UNDEFINED);
JSValue new_rect_object(JSContext* ctx, const gool::rectf& r, JSValueConst new_target = JS_UNDEFINED);

// The records of objects of the classes; false (or null) for any other value.
bool length_of(JSValueConst v, html::length& out);
const html::length* length_record(JSValueConst v);
bool duration_of(JSValueConst v, duration_value& out);
bool angle_of(JSValueConst v, angle_value& out);
bool color_of(JSValueConst v, uint32_t& out);
bool point_of(JSValueConst v, gool::pointf& out);
bool size_of(JSValueConst v, gool::sizef& out);
bool rect_of(JSValueConst v, gool::rectf& out);

}  // namespace qjs
