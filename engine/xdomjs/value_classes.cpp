// Value class objects. Payloads of at most 8 bytes travel in the object's opaque word itself;
// Length and Rect keep a heap copy that the finalizer deletes.
#include "xdomjs/value_classes.h"

#include <bit>
#include <cstring>

namespace qjs {
namespace {

// Makes and reads the script objects of the value classes. The table ties a class name to its
// finalizer, and register_value_classes enters it into a runtime, which must happen before objects
// of these classes are made there. Small payloads go through pack into the opaque pointer and come
// back through unpack; Length and Rect store a pointer to a heap copy instead. Readers compare the
// class id before they interpret the opaque word, since its meaning depends on the class.
struct class_record {
  const char* name;
  JSClassFinalizer* finalizer;
};

void finalize_length(JSRuntime*, JSValue v) {
  delete static_cast<html::length*>(JS_GetOpaque(v, class_id_of(value_class::length)));
}

void finalize_rect(JSRuntime*, JSValue v) {
  delete static_cast<float_rect*>(JS_GetOpaque(v, class_id_of(value_class::rect)));
}

// Indexed by value_class, so the order must follow the enum; the assertion below catches a wrong
// count but not a swapped pair. Packed classes own no memory and need no finalizer.
constexpr class_record records[] = {
    {"Length", finalize_length}, {"Duration", nullptr}, {"Angle", nullptr}, {"Color", nullptr},
    {"Point", nullptr},          {"Size", nullptr},     {"Rect", finalize_rect},
};
static_assert(std::size(records) == size_t(value_class::count));

// Starts as zeros: JS_NewClassID allocates an id while the slot is 0 and returns the stored one
// afterwards.
JSClassID ids[size_t(value_class::count)];

template <class T>
void* pack(T payload) {
  static_assert(sizeof(T) <= sizeof(void*));
  // Starting from 0 gives the bytes a short payload leaves over a fixed value; a 4-byte color
  // fills half of a 64-bit word.
  uintptr_t word = 0;
  std::memcpy(&word, &payload, sizeof payload);
  return reinterpret_cast<void*>(word);
}

template <class T>
T unpack(void* opaque) {
  auto word = reinterpret_cast<uintptr_t>(opaque);
  T payload;
  std::memcpy(&payload, &word, sizeof payload);
  return payload;
}

// On failure the opaque value is not taken over, so a caller that passed a heap copy still has to
// delete it.
JSValue new_object(JSContext* ctx, value_class c, void* opaque) {
  JSValue obj = JS_NewObjectClass(ctx, int(class_id_of(c)));
  if (!JS_IsException(obj)) JS_SetOpaque(obj, opaque);
  return obj;
}

template <class T>
bool packed_of(JSValueConst v, value_class c, T& out) {
  // The class id decides, not the pointer: color 0 packs to a null pointer and is still a valid
  // payload.
  if (JS_GetClassID(v) != class_id_of(c)) return false;
  out = unpack<T>(JS_GetOpaque(v, class_id_of(c)));
  return true;
}

}  // namespace

JSClassID class_id_of(value_class c) { return JS_NewClassID(&ids[size_t(c)]); }

void register_value_classes(JSRuntime* rt) {
  for (size_t i = 0; i < size_t(value_class::count); ++i) {
    JSClassDef def{};
    def.class_name = records[i].name;
    def.finalizer = records[i].finalizer;
    // Ids are shared by the process but classes belong to a runtime, so this runs for each new
    // one.
    JS_NewClass(rt, class_id_of(value_class(i)), &def);
  }
}

JSValue new_length_object(JSContext* ctx, const html::length& l) {
  auto* copy = new html::length(l);
  JSValue obj = new_object(ctx, value_class::length, copy);
  // No object means no finalizer, so the copy is deleted here.
  if (JS_IsException(obj)) delete copy;
  return obj;
}

JSValue new_duration_object(JSContext* ctx, duration_payload d) { return new_object(ctx, value_class::duration, pack(d)); }
JSValue new_angle_object(JSContext* ctx, angle_payload a) { return new_object(ctx, value_class::angle, pack(a)); }
JSValue new_color_object(JSContext* ctx, uint32_t color) { return new_object(ctx, value_class::color, pack(color)); }
JSValue new_point_object(JSContext* ctx, float_pair xy) { return new_object(ctx, value_class::point, pack(xy)); }
JSValue new_size_object(JSContext* ctx, float_pair wh) { return new_object(ctx, value_class::size, pack(wh)); }

JSValue new_rect_object(JSContext* ctx, const float_rect& r) {
  auto* copy = new float_rect(r);
  JSValue obj = new_object(ctx, value_class::rect, copy);
  if (JS_IsException(obj)) delete copy;
  return obj;
}

bool length_of(JSValueConst v, html::length& out) {
  if (JS_GetClassID(v) != class_id_of(value_class::length)) return false;
  auto* l = static_cast<html::length*>(JS_GetOpaque(v, class_id_of(value_class::length)));
  // An object of the class without a payload counts as no match, and `out` stays untouched.
  if (!l) return false;
  out = *l;
  return true;
}

bool duration_of(JSValueConst v, duration_payload& out) { return packed_of(v, value_class::duration, out); }
bool angle_of(JSValueConst v, angle_payload& out) { return packed_of(v, value_class::angle, out); }
bool color_of(JSValueConst v, uint32_t& out) { return packed_of(v, value_class::color, out); }
bool point_of(JSValueConst v, float_pair& out) { return packed_of(v, value_class::point, out); }
bool size_of(JSValueConst v, float_pair& out) { return packed_of(v, value_class::size, out); }

}  // namespace qjs
