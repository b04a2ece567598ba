// Reference counting of held values and atoms through the thread's engine, and type names.
#include "xdomjs/runtime/hvalue.h"

#include <bit>

#include "xdomjs/runtime/runtime.h"

namespace qjs {

hvalue& hvalue::operator=(const hvalue& o) {
  if (!same(o)) {
    clear();
    v_ = o.v_;
    add_ref();
  }
  return *this;
}

hvalue& hvalue::operator=(hvalue&& o) noexcept {
  if (this != &o) {
    clear();
    v_ = o.v_;
    o.v_ = empty_word();
  }
  return *this;
}

hvalue hvalue::adopt(JSValue v) {
  hvalue h;
  h.v_ = v;
  return h;
}

void hvalue::clear() {
  drop_ref();
  v_ = empty_word();
}

bool hvalue::same(const hvalue& o) const {
  int tag = JS_VALUE_GET_TAG(v_);
  if (tag != JS_VALUE_GET_TAG(o.v_)) return false;
  if (JS_VALUE_HAS_REF_COUNT(v_)) return JS_VALUE_GET_PTR(v_) == JS_VALUE_GET_PTR(o.v_);
  if (tag == JS_TAG_FLOAT64) return std::bit_cast<uint64_t>(JS_VALUE_GET_FLOAT64(v_)) == std::bit_cast<uint64_t>(JS_VALUE_GET_FLOAT64(o.v_));
  return JS_VALUE_GET_INT(v_) == JS_VALUE_GET_INT(o.v_);
}

void hvalue::add_ref() const {
  if (JS_VALUE_HAS_REF_COUNT(v_)) ++static_cast<JSRefCountHeader*>(JS_VALUE_GET_PTR(v_))->ref_count;
}

void hvalue::drop_ref() {
  if (!JS_VALUE_HAS_REF_COUNT(v_)) return;
  // After the engine's teardown the heap block is gone with it.
  JSRuntime* rt = runtime::engine_of_thread();
  if (!rt) return;
  // A count already at zero belongs to a block the engine is freeing: dropping it again would
  // free it twice. Counts never go below zero, and the block is freed exactly at zero.
  auto* header = static_cast<JSRefCountHeader*>(JS_VALUE_GET_PTR(v_));
  if (header->ref_count <= 0) return;
  if (--header->ref_count == 0) __JS_FreeValueRT(rt, v_);
}

namespace {

const char* tag_name(int tag) {
  switch (tag) {
    case JS_TAG_INT: return "integer";
    case JS_TAG_BOOL: return "bool";
    case JS_TAG_NULL: return "null";
    case JS_TAG_UNDEFINED: return "undefined";
    case JS_TAG_UNINITIALIZED: return "internal";
    case JS_TAG_CATCH_OFFSET: return "internal";
    case JS_TAG_EXCEPTION: return "exception";
    case JS_TAG_FLOAT64: return "float";
    case JS_TAG_FUNCTION_BYTECODE: return "bytecode";
    case JS_TAG_MODULE: return "module";
    case JS_TAG_STRING: return "string";
    case JS_TAG_SYMBOL: return "symbol";
    case JS_TAG_BIG_FLOAT: return "big float";
    case JS_TAG_BIG_INT: return "big int";
    case JS_TAG_BIG_DECIMAL: return "big decimal";
    default: return "internal";
  }
}

}  // namespace

tool::string js_type_name(JSContext* ctx, JSValueConst v) {
  if (!JS_IsObject(v)) return tool::string(tag_name(JS_VALUE_GET_TAG(v)));
  char buf[64];
  const char* name = JS_GetClassName(JS_GetRuntime(ctx), buf, sizeof buf, JS_GetClassID(v));
  return tool::string(name ? name : "object");
}

hatom hatom::adopt(uint32_t atom) {
  hatom h;
  h.id_ = atom;
  return h;
}

hatom& hatom::operator=(const hatom& o) {
  if (id_ != o.id_) {
    clear();
    id_ = o.id_;
    add_ref();
  }
  return *this;
}

bool hatom::is_builtin(uint32_t atom) { return atom < JS_GetBuiltinAtomCount() || (atom & (1u << 31)); }

void hatom::add_ref() const {
  JSRuntime* rt = runtime::engine_of_thread();
  if (id_ && !is_builtin(id_) && rt) JS_DupAtomRT(rt, id_);
}

void hatom::clear() {
  JSRuntime* rt = runtime::engine_of_thread();
  if (id_ && !is_builtin(id_) && rt) JS_FreeAtomRT(rt, id_);
  id_ = 0;
}

}  // namespace qjs
