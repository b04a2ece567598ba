// A native object's script word: the pointer of the script object it keeps, one reference
// of the object held by the word and released through the runtime's hook.
#pragma once

#include <cstdint>

#include "html/dom/node.h"
#include "quickjs.h"

namespace qjs {

inline uint64_t word_of(JSValueConst obj) { return uint64_t(reinterpret_cast<uintptr_t>(JS_VALUE_GET_PTR(obj))); }

inline JSValue object_of_word(uint64_t word) {
  return JS_MKPTR(JS_TAG_OBJECT, reinterpret_cast<void*>(uintptr_t(word)));
}

// The word takes over the caller's reference of obj.
inline void store_object(html::script_link& link, JSValue obj) { link.set(word_of(obj)); }

// The word's object with a new reference; null for an empty word.
inline JSValue stored_object(JSContext* ctx, const html::script_link& link) {
  uint64_t word = link.get();
  return word ? JS_DupValue(ctx, object_of_word(word)) : JS_NULL;
}

}  // namespace qjs
