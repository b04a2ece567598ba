// Reaching the items inside values: walking arrays, maps, function values and script
// objects; reading an item of a value slice or an argument of a function value, with the
// shared undefined value for one that is not there.
#pragma once

#include <concepts>
#include <cstddef>

#include "tool/item_callback.h"
#include "tool/text/slice.h"

namespace tool {

class value;
class function_value;

// Arrays give (index, item), maps and function values (key, item) in order, with an
// undefined key for positional items; script objects enumerate themselves. The walk stops
// after the first call that answers false. True when the value could be walked (a script
// object answers for itself); false without a call for any other type.
bool for_each(const value& v, item_callback& callback);

template <class F>
  requires std::invocable<F&, const value&, const value&>
bool for_each(const value& v, F&& f) {
  struct call final : item_callback {
    explicit call(F& f) : f(f) {}
    bool on_item(const value& key, const value& item) override { return f(key, item); }
    F& f;
  } callback(f);
  return for_each(v, static_cast<item_callback&>(callback));
}

// The item at index, or the shared undefined value past the end.
const value& at_value(slice<value> items, size_t index);

// The item stored under key, or the shared undefined value.
const value& get_argument(const function_value& f, const value& key);

// Item n: of an array, the n-th item of a map or function value, what a script object gives
// for the index; undefined otherwise.
value item_at(const value& v, size_t n);
// Sets key to item in a map or function value; an undefined value first becomes an empty
// map. Other values stay as they are.
void set_item(value& v, const value& key, const value& item);
struct named_item {
  chars name;
  const value& item;
};
// A new map holding each pair in order, keyed by the name as a symbol.
value make_map_from_pairs(slice<named_item> pairs);

}  // namespace tool
