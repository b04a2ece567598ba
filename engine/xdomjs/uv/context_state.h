// What the "@sys" module keeps with each script context: its operations in flight, which the
// context has let go when it ends its script life; and, as stat results are made as often as
// scripts stat, the atoms of their property names and objects holding each shape a result
// passes through, held while the context lives (a script that drops each result would otherwise
// have the names made and freed, and the shapes built, every time).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quickjs.h"
#include "xdomjs/uv/pending_operation.h"

namespace qjs::uv {

constexpr size_t stat_name_count = 19;

struct context_state {
  pending_operations operations;
  uint32_t stat_names[stat_name_count] = {};  // atoms, 0 until made (xuv-fs/stat_object.cpp)
  JSValue stat_shapes[stat_name_count] = {};  // objects, or 0 until made (xuv-fs/stat_object.cpp)

  // The context ends its script life.
  void release(JSRuntime* rt) {
    operations.let_go_all(rt);
    for (JSValue& holder : stat_shapes) {
      JS_FreeValueRT(rt, holder);
      holder = JSValue{};
    }
    for (uint32_t& atom : stat_names) {
      if (atom) JS_FreeAtomRT(rt, atom);
      atom = 0;
    }
  }
};

}  // namespace qjs::uv
