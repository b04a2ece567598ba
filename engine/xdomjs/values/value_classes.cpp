// Value class objects. Records of at most 8 bytes travel in the object's opaque word itself;
// Length and Rect keep a heap copy that the finalizer deletes.
#include "xdomjs/values/value_classes.h"

#include <cstring>
#include <memory>

#include "xdomjs/runtime/hvalue.h"

namespace qjs {
namespace {

// Ties native records to script objects through one class id per value class.
// register_value_classes sets up the classes of a runtime, and has to run before a context's
// prototypes are set or objects are made. The new_..._object functions store a record through
// new_packed or new_heap, and the ..._of readers take it back through the matching packed_of or
// heap_of. Maker and reader of a class must agree on the storage, since the opaque word itself
// does not tell a record from a pointer.
struct class_record {
  const char* name;
  JSClassFinalizer* finalizer;
};

template <class T, value_class C>
void finalize_heap_record(JSRuntime*, JSValue v) {
  delete static_cast<T*>(JS_GetOpaque(v, class_id_of(C)));
}

// Rows are indexed by the value_class number, so their order must follow the enum; the assertion
// below catches a wrong count but not swapped rows.
constexpr class_record records[] = {
    {"Length", finalize_heap_record<html::length, value_class::length>},
    {"Duration", nullptr},
    {"Angle", nullptr},
    {"Color", nullptr},
    {"Point", nullptr},
    {"Size", nullptr},
    {"Rect", finalize_heap_record<gool::rectf, value_class::rect>},
};
static_assert(std::size(records) == size_t(value_class::count));

JSClassID ids[size_t(value_class::count)];

template <class T>
void* pack(T record) {
  // An 8-byte record such as a pointf needs 64-bit pointers; a larger one has to go through
  // new_heap.
  static_assert(sizeof(T) <= sizeof(void*));
  uintptr_t word = 0;
  std::memcpy(&word, &record, sizeof record);
  return reinterpret_cast<void*>(word);
}

template <class T>
T unpack(void* opaque) {
  auto word = reinterpret_cast<uintptr_t>(opaque);
  T record{};
  std::memcpy(static_cast<void*>(&record), &word, sizeof record);
  return record;
}

JSValue new_object(JSContext* ctx, value_class c, JSValueConst new_target) {
  // Without a constructor target the context's registered prototype applies; otherwise
  // new_target's "prototype" is read, so a script subclass gets its own.
  if (JS_IsUndefined(new_target)) return JS_NewObjectClass(ctx, int(class_id_of(c)));
  hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  return JS_NewObjectProtoClass(ctx, proto.get(), class_id_of(c));
}

template <class T>
JSValue new_packed(JSContext* ctx, value_class c, T record, JSValueConst new_target) {
  JSValue obj = new_object(ctx, c, new_target);
  if (!JS_IsException(obj)) JS_SetOpaque(obj, pack(record));
  return obj;
}

template <class T>
JSValue new_heap(JSContext* ctx, value_class c, const T& record, JSValueConst new_target) {
  // Copied before the object exists: if creation fails the unique_ptr frees the copy, and on
  // success release hands it to the object, whose finalizer deletes it.
  auto copy = std::make_unique<T>(record);
  JSValue obj = new_object(ctx, c, new_target);
  if (!JS_IsException(obj)) JS_SetOpaque(obj, copy.release());
  return obj;
}

template <class T>
bool packed_of(JSValueConst v, value_class c, T& out) {
  // The class id has to decide, not the pointer: a zero record, such as colour 0, packs to a null
  // opaque word. On a mismatch out stays untouched.
  if (JS_GetClassID(v) != class_id_of(c)) return false;
  out = unpack<T>(JS_GetOpaque(v, class_id_of(c)));
  return true;
}

template <class T>
const T* heap_of(JSValueConst v, value_class c) {
  // The pointer handed out is borrowed from the object and dies with it, so a caller that outlives
  // v must copy the record.
  if (JS_GetClassID(v) != class_id_of(c)) return nullptr;
  return static_cast<const T*>(JS_GetOpaque(v, class_id_of(c)));
}

}  // namespace

// JS_NewClassID allocates only while the slot is 0 and afterwards returns the stored id, so each
// call for a class gives the same one.
JSClassID class_id_of(value_class c) { return JS_NewClassID(&ids[size_t(c)]); }

void register_value_classes(JSRuntime* rt) {
  for (size_t i = 0; i < size_t(value_class::count); ++i) {
    JSClassDef def{};
    def.class_name = records[i].name;
    def.finalizer = records[i].finalizer;
    JS_NewClass(rt, class_id_of(value_class(i)), &def);
  }
}

JSValue new_length_object(JSContext* ctx, const html::length& l, JSValueConst new_target) {
  return new_heap(ctx, value_class::length, l, new_target);
}
JSValue new_duration_object(JSContext* ctx, duration_value d, JSValueConst new_target) {
  return new_packed(ctx, value_class::duration, d, new_target);
}
JSValue new_angle_object(JSContext* ctx, angle_value a, JSValueConst new_target) {
  return new_packed(ctx, value_class::angle, a, new_target);
}
JSValue new_color_object(JSContext* ctx, uint32_t color, JSValueConst new_target) {
  return new_packed(ctx, value_class::color, color, new_target);
}
JSValue new_point_object(JSContext* ctx, gool::pointf p, JSValueConst new_target) {
  return new_packed(ctx, value_class::point, p, new_target);
}
JSValue new_size_object(JSContext* ctx, gool::sizef s, JSValueConst new_target) {
  return new_packed(ctx, value_class::size, s, new_target);
}
JSValue new_rect_object(JSContext* ctx, const gool::rectf& r, JSValueConst new_target) {
  return new_heap(ctx, value_class::rect, r, new_target);
}

const html::length* length_record(JSValueConst v) { return heap_of<html::length>(v, value_class::length); }

bool length_of(JSValueConst v, html::length& out) {
  const html::length* l = length_record(v);
  if (l) out = *l;
  return l != nullptr;
}

bool rect_of(JSValueConst v, gool::rectf& out) {
  const gool::rectf* r = heap_of<gool::rectf>(v, value_class::rect);
  if (r) out = *r;
  return r != nullptr;
}

bool duration_of(JSValueConst v, duration_value& out) { return packed_of(v, value_class::duration, out); }
bool angle_of(JSValueConst v, angle_value& out) { return packed_of(v, value_class::angle, out); }
bool color_of(JSValueConst v, uint32_t& out) { return packed_of(v, value_class::color, out); }
bool point_of(JSValueConst v, gool::pointf& out) { return packed_of(v, value_class::point, out); }
bool size_of(JSValueConst v, gool::sizef& out) { return packed_of(v, value_class::size, out); }

}  // namespace qjs
