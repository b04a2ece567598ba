// The life of a value: builders, the copy and clear rules of each payload kind, and the
// operations that change a value in place.
#include "tool/value/value.h"

#include <bit>
#include <new>
#include <unordered_set>
#include <vector>

#include "api/iasset.h"
#include "tool/memory.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"
#include "xdomjs/runtime/object_proxy.h"

namespace tool {

namespace {

// Byte payloads are the counted block of a byte array, shared by the values that hold it.
using byte_block = array_block<uint8_t>;

// The returned block's single reference belongs to the caller, so make_bytes stores the pointer
// without counting again. Empty data still gets a block of its own with length 0, so a value built
// there does not hold null.
byte_block* new_byte_block(bytes data) {
  auto* b = static_cast<byte_block*>(memory::allocate_zeroed(byte_block::bytes_for(data.length)));
  if (!b) throw std::bad_alloc();
  new (&b->count) std::atomic<int32_t>(1);
  // release_byte_block works out the size to free from capacity, so it has to match the size
  // allocated here.
  b->length = b->capacity = int64_t(data.length);
  if (data.length) std::memcpy(b->items(), data.start, data.length);
  return b;
}

// The containers let go of while another one is being taken apart; null outside that. They
// wait there, so that a deep value is taken apart by a loop instead of by nested destructors.
thread_local std::vector<resource*>* containers_let_go = nullptr;

// Gives back one reference to a container without recursing. For [[[1]]], releasing the outer
// array destroys its item, which calls back here and only queues the middle array; the loop then
// releases that, which queues the innermost one, and so on until the queue is empty. Stack use
// therefore stays flat however deep the nesting.
void release_container(resource* container) {
  if (containers_let_go) {
    containers_let_go->push_back(container);
    return;
  }
  std::vector<resource*> later;
  containers_let_go = &later;
  container->release();
  // The entry is taken off before its release, because that release may push more containers and
  // reallocate the vector.
  while (!later.empty()) {
    resource* next = later.back();
    later.pop_back();
    next->release();
  }
  // Without this reset the pointer would outlive the local vector, and the next release on this
  // thread would push into a dead object.
  containers_let_go = nullptr;
}

// fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
void release_byte_block(byte_block* b) {
  if (b->count.fetch_sub(1) == 1) memory::free(b, byte_block::bytes_for(size_t(b->capacity)));
}

ustring from_utf8(const char* text) {
  return ustring::construct_utf8(text ? bytes(reinterpret_cast<const uint8_t*>(text), std::char_traits<char>::length(text)) : bytes());
}

uint64_t bits_of(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// The double is stored bit for bit and raw_double reverses it, so negative zero and NaN come
// through unchanged.
value value::make_float(double d, uint32_t units) { return value(t_float, units, std::bit_cast<uint64_t>(d)); }
value value::make_duration(double seconds, uint32_t unit) { return value(t_duration, unit, std::bit_cast<uint64_t>(seconds)); }
value value::make_angle(double radians, uint32_t unit) { return value(t_angle, unit, std::bit_cast<uint64_t>(radians)); }
double value::raw_double() const { return std::bit_cast<double>(bits_); }

value value::make_string(wchars text, uint32_t units) {
  ustring s(text);
  // detach hands the local string's reference to the value; its destructor then has nothing to
  // release.
  return value(t_string, units, bits_of(s.detach()));
}

value value::make_string_shared(const ustring& s, uint32_t units) { return value(t_string, units, bits_of(s.share())); }

value value::make_symbol_cstr(const char* utf8) { return make_string_shared(from_utf8(utf8), string_symbol); }

// A null message still gives an error value, with empty text.
value value::make_error(const char* ansi) {
  ustring text;
  if (ansi) ansi_to_wide(text, ansi);
  return make_string_shared(text, string_error);
}

value value::make_array(size_t count, uint32_t kind) {
  auto* a = new array_value();
  a->items.resize(count);
  a->add_ref();
  return value(t_array, kind, bits_of(a));
}

value value::make_array_of(slice<value> items, uint32_t kind) {
  value v = make_array(items.length, kind);
  v.get_array()->items.target().copy_from(items);
  return v;
}

value value::make_int_array(slice<int32_t> numbers) {
  value v = make_array(numbers.length);
  array<value>& items = v.get_array()->items;
  for (size_t i = 0; i < items.length(); ++i) items[i] = make_int(numbers[i]);
  return v;
}

// The given object is held, not copied, so later changes to it show in the map. Null gives a new
// empty map.
value value::make_map(function_value* items) {
  if (!items) items = new function_value();
  items->add_ref();
  return value(t_map, 0, bits_of(items));
}

// Maps and functions hold the same class and differ only in the type tag. Unlike make_map, this
// needs a non-null argument.
value value::make_function(function_value* call) {
  call->add_ref();
  return value(t_function, 0, bits_of(call));
}

value value::make_bytes(bytes data) { return value(t_bytes, 0, bits_of(new_byte_block(data))); }

// The value takes a reference of its own and leaves the caller's alone. A null proxy is accepted,
// since counting skips null payloads.
value value::make_object(qjs::object_proxy* proxy, uint32_t units) {
  value v(t_object, units, bits_of(proxy));
  v.add_ref_payload();
  return v;
}

value value::make_functor(resource* base) {
  value v(t_functor, 0, bits_of(base));
  v.add_ref_payload();
  return v;
}

value value::make_resource(resource* r, uint32_t units) {
  value v(t_resource, units, bits_of(r));
  v.add_ref_payload();
  return v;
}

value value::make_asset(trovex::om::iasset* asset) {
  value v(t_asset, 0, bits_of(asset));
  v.add_ref_payload();
  return v;
}

void value::add_ref_payload() const {
  switch (type_) {
    // Strings have no null check, unlike the other payloads: a string value must hold a block even
    // when its text is empty.
    case t_string: pointer<string_block<char16_t>>()->count.fetch_add(1); break;
    case t_bytes:
      if (bits_) pointer<byte_block>()->count.fetch_add(1);
      break;
    case t_array:
    case t_map:
    case t_function:
    case t_object:
    case t_functor:
    case t_resource:
      if (bits_) get_resource_base()->add_ref();
      break;
    case t_asset:
      if (bits_) pointer<trovex::om::iasset>()->asset_add_ref();
      break;
    default: break;
  }
}

// Gives back one reference but leaves type_ and bits_ as they were, so the caller must forget them
// afterwards, as release_reference does.
void value::release_payload() {
  switch (type_) {
    case t_string: {
      ustring s = ustring::adopt(pointer<string_block<char16_t>>());
      if (units_ == string_secret) s.clear_secure();
      break;
    }
    case t_bytes:
      if (bits_) release_byte_block(pointer<byte_block>());
      break;
    case t_array:
    case t_map:
    case t_function:
      if (bits_) release_container(get_resource_base());
      break;
    case t_object:
    case t_functor:
    case t_resource:
      if (bits_) get_resource_base()->release();
      break;
    case t_asset:
      if (bits_) pointer<trovex::om::iasset>()->asset_release();
      break;
    default: break;
  }
}

// The counted base of the resource-like payloads. Functors and resources store that base
// itself; the others store their own class, whose base is not virtual.
resource* value::get_resource_base() const {
  // Each case names the class that was stored, so that the conversion to resource can adjust the
  // address where that base is not at the start of the object.
  switch (type_) {
    case t_array: return pointer<array_value>();
    case t_map:
    case t_function: return pointer<function_value>();
    case t_object: return pointer<qjs::object_proxy>();
    default: return pointer<resource>();
  }
}

bool value::shares_payload() const {
  if (!holds_reference() || !bits_) return false;
  switch (type_) {
    case t_string: return pointer<string_block<char16_t>>()->count.load() > 1;
    case t_bytes: return pointer<byte_block>()->count.load() > 1;
    // No count is read for an asset, so it is reported as shared.
    case t_asset: return true;
    default: return get_resource_base()->get_ref_count() > 1;
  }
}

// Takes n references ahead of the copies that will own them. The JSON reader takes 64 for a cached
// key: if 10 copies are made, it later drops the other 54, leaving those 10 and the cache's own.
void value::add_references(int32_t n) const {
  if (n <= 0 || !holds_reference()) return;
  if (type_ == t_string)
    pointer<string_block<char16_t>>()->count.fetch_add(n);
  else
    for (int32_t i = 0; i < n; ++i) add_ref_payload();
}

void value::drop_references(int32_t n) const {
  if (n <= 0 || !holds_reference()) return;
  if (type_ == t_string) {
    auto* b = pointer<string_block<char16_t>>();
    // If these were the last references, the block is gone while this value still points to it, so
    // a caller that goes on using the value must keep one reference back.
    if (b->count.fetch_sub(n) == n) b->free(units_ == string_secret);
  } else {
    // The temporary is built from the raw parts without counting, so releasing it gives back
    // exactly one reference.
    for (int32_t i = 0; i < n; ++i) value(type_, units_, bits_).release_reference();
  }
}

void value::release_reference() {
  // Forget first: releasing may run destructors that reach this value again.
  value old(type_, units_, bits_);
  forget();
  old.release_payload();
  // Otherwise the destructor of old would give the same reference back a second time.
  old.forget();
}

// Anything but an array is replaced, not kept as the first item: pushing 2 onto the value 1 gives
// [2]. An existing array is changed in place, which every value holding it sees.
void value::push(const value& item) {
  value copy(item);  // item may live inside the value being replaced
  if (type_ != t_array) *this = make_array(0);
  get_array()->items.push(std::move(copy));
}

// An undefined key appends a positional item each time, while any other key is found or added and
// its value overwritten. A function stays a function; any other non-map value is replaced by a new
// map.
void value::set_map_item(const value& key, const value& item) {
  value k(key), v(item);
  if (type_ != t_map && type_ != t_function) *this = make_map();
  dictionary<value, value>& d = get_function()->items;
  if (k.is_undefined())
    d.push_value(v);
  else
    d.value_ref(size_t(d.get_index_value(k, true))) = std::move(v);
}

// Each container is visited once however often it is held, so a value that holds itself, or
// nests deeper than any stack, is materialized in one pass over what it reaches.
void value::materialize() {
  std::vector<value*> pending{this};
  std::unordered_set<const void*> seen;
  while (!pending.empty()) {
    value& v = *pending.back();
    pending.pop_back();
    switch (v.type_) {
      case t_object: {
        // The result is built apart from v, because assigning to v lets go of the proxy that is
        // still doing the conversion.
        value plain;
        v.get_object()->to_value(plain);
        v = std::move(plain);
        // The plain value's own items are visited in turn; an object that gives an object
        // again is left as that, so that no chain of objects runs without end.
        if (v.type_ != t_object) pending.push_back(&v);
        break;
      }
      case t_array:
        if (seen.insert(v.get_array()).second)
          for (value& item : v.get_array()->items) pending.push_back(&item);
        break;
      case t_map:
      case t_function:
        if (seen.insert(v.get_function()).second) {
          dictionary<value, value>& d = v.get_function()->items;
          // Only the values are visited; objects used as keys stay as they are.
          for (size_t i = 0; i < d.size(); ++i) pending.push_back(&d.value_ref(i));
        }
        break;
      default: break;
    }
  }
}

// The result shares the block and holds its own reference, so it may outlive this value, unlike
// the slice from get_chars.
ustring value::get_string() const {
  if (type_ != t_string) return ustring();
  auto* b = pointer<string_block<char16_t>>();
  b->count.fetch_add(1);
  return ustring::adopt(b);
}

wchars value::get_chars() const {
  if (type_ != t_string) return wchars();
  auto* b = pointer<string_block<char16_t>>();
  return wchars(b->chars, size_t(b->length));
}

array_value* value::get_array() const { return type_ == t_array ? pointer<array_value>() : nullptr; }

// The slice is borrowed: adding items or releasing the array can leave it dangling.
slice<value> value::array_items() const { return type_ == t_array ? get_array()->items.to_slice() : slice<value>(); }

function_value* value::get_function() const {
  return type_ == t_map || type_ == t_function ? pointer<function_value>() : nullptr;
}

bytes value::get_bytes() const {
  if (type_ != t_bytes || !bits_) return bytes();
  auto* b = pointer<byte_block>();
  return bytes(b->items(), size_t(b->length));
}

qjs::object_proxy* value::get_object() const { return type_ == t_object ? pointer<qjs::object_proxy>() : nullptr; }

// Arrays, maps and objects give null here, although get_resource_base can reach their counted
// base.
resource* value::get_resource() const {
  return type_ == t_functor || type_ == t_resource ? pointer<resource>() : nullptr;
}

trovex::om::iasset* value::get_asset() const { return type_ == t_asset ? pointer<trovex::om::iasset>() : nullptr; }

const enum_def* value::get_enum() const { return type_ == t_enum ? pointer<const enum_def>() : nullptr; }

// Only maps, functions and objects are looked up; an array gives undefined even for a number key.
value value::get_item(const value& key) const {
  if (function_value* f = get_function()) return f->items.get(key);
  if (qjs::object_proxy* p = get_object()) return p->get_item(key);
  return value();
}

// Each call builds a new symbol from the name, so repeated lookups are cheaper with one key kept
// and passed to get_item.
value value::get_item_by_name(const char* utf8_name) const { return get_item(make_symbol_cstr(utf8_name)); }

}  // namespace tool
