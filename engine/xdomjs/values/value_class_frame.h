// The frame the value classes share (Angle, Duration, Length, Color, Rect, Point, Size): a
// prototype filled from the class's property list, its operator list installed as the
// prototype's operator set, and a constructor hung on its home object and linked with the
// prototype, which becomes the context's prototype of the class.
#pragma once

#include <span>

#include "quickjs.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {

struct class_frame {
  value_class id;
  const char* name;
  // Symbol.toStringTag first, then the methods and accessors, in the order of the property list.
  std::span<const JSCFunctionListEntry> members;
  // Functions named by their operators ("+", "==", "neg" ...); none: no operator set.
  std::span<const JSCFunctionListEntry> operators;
  std::span<const JSCFunctionListEntry> statics;
  JSCFunction* constructor;
  int length;
  // Angle, Duration and Length refuse a call without "new"; the others take both.
  bool needs_new;
};

// Registers the class in the context; its constructor is defined on home (configurable only)
// and, with also_global, on the global object as well.
void register_class_frame(JSContext* ctx, const class_frame& f, JSValueConst home, bool also_global);
// The same with the global object as its home.
void register_global_class_frame(JSContext* ctx, const class_frame& f);

}  // namespace qjs
