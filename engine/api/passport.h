// The passport: the static record through which a native asset describes its class to scripts
// and to native callers, in the layout of the engine's C interface (pointer-sized words).
// Members are named by atoms of the script runtime (engine_api::atom_intern).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// the C records of the public interface (api/trovex_api.h)
struct trovex_asset;
struct trovex_value;

namespace tool {
class value;
}

namespace trovex::om {

class iasset;

// A function of the public interface's passport, held with its C type (hosts make them in C,
// and a call through any other function type is undefined) and called with the engine's own
// types, which have the C records' layouts: an asset is a trovex_asset, a value a trovex_value.
template <class CFunction>
class entry;

template <class... CArgs>
class entry<int (*)(trovex_asset*, CArgs...)> {
public:
  using pointer = int (*)(trovex_asset*, CArgs...);
  entry() = default;
  constexpr entry(pointer f) : f_(f) {}
  constexpr entry(std::nullptr_t) : f_(nullptr) {}
  explicit operator bool() const { return f_ != nullptr; }
  bool operator==(const entry&) const = default;
  template <class... Args>
  bool operator()(iasset* asset, Args... args) const {
    return f_(reinterpret_cast<trovex_asset*>(asset), c_form<CArgs>(args)...) != 0;
  }

private:
  template <class C, class A>
  static C c_form(A a) {
    if constexpr (std::is_null_pointer_v<A>)
      return nullptr;
    else if constexpr (std::is_pointer_v<C>)
      return reinterpret_cast<C>(a);
    else
      return a;
  }
  pointer f_;
};

using property_getter = entry<int (*)(trovex_asset*, trovex_value*)>;
// The value may be replaced by an error value (tool::value::make_error) when the setter fails.
using property_setter = entry<int (*)(trovex_asset*, trovex_value*)>;
using method_function = entry<int (*)(trovex_asset*, uintptr_t, const trovex_value*, trovex_value*)>;
using generic_getter = entry<int (*)(trovex_asset*, const trovex_value*, trovex_value*)>;
using generic_setter = entry<int (*)(trovex_asset*, const trovex_value*, const trovex_value*)>;
using iteration_step = entry<int (*)(trovex_asset*, trovex_value*, trovex_value*)>;
// Answers whether it knows the atom, with the member's index: a property when kind is 0,
// else a method.
using member_lookup = entry<int (*)(trovex_asset*, uint64_t, uintptr_t*, uintptr_t*)>;

namespace passport_detail {

template <class T>
struct c_type {
  using type = T;
};
template <>
struct c_type<tool::value*> {
  using type = trovex_value*;
};
template <>
struct c_type<const tool::value*> {
  using type = const trovex_value*;
};

template <auto F>
struct thunk;
template <class... Args, bool (*F)(iasset*, Args...)>
struct thunk<F> {
  static int call(trovex_asset* asset, typename c_type<Args>::type... args) {
    return F(reinterpret_cast<iasset*>(asset), reinterpret_cast<Args>(args)...) ? 1 : 0;
  }
};

}  // namespace passport_detail

// The passport function of an engine function written with the engine's types:
// native<f> is f behind the C signature of its kind.
template <auto F>
constexpr auto native = &passport_detail::thunk<F>::call;

struct property_def {
  enum kind_code : uintptr_t { accessor = 0, int32_constant = 1, int64_constant = 2, double_constant = 3, text_constant = 4 };
  uintptr_t kind;
  uint64_t atom;
  union {
    property_getter getter;  // accessors
    int32_t int32_value;
    int64_t int64_value;
    double double_value;
    const char* text;  // UTF-8
  };
  property_setter setter;  // accessors only; null for a read-only property
};

struct method_def {
  uintptr_t reserved;
  uint64_t atom;
  uintptr_t parameter_count;
  method_function function;
};

struct passport {
  enum flag : uintptr_t { tolerates_undeclared = 1, uses_lookup = 2 };
  uintptr_t flags;
  uint64_t name;  // the atom of the class name
  const property_def* properties;
  uintptr_t property_count;
  const method_def* methods;
  uintptr_t method_count;
  generic_getter get;
  generic_setter set;
  iteration_step next;
  uintptr_t reserved[2];
  member_lookup lookup;
};

static_assert(sizeof(property_def) == 4 * sizeof(void*) && sizeof(method_def) == 4 * sizeof(void*));
static_assert(sizeof(passport) == 12 * sizeof(void*));

}  // namespace trovex::om
