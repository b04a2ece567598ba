// Member lookup over an asset's passport. The passport's lookup hook, when it has one, tells
// where to start; its answer is checked against the atom, and a wrong or missing answer falls
// back to the plain search (methods first, then properties), so that a hook can speed a
// lookup up but never hide a member.
#include "tool/value/asset_members.h"

#include "api/atom_intern.h"
#include "api/iasset.h"

namespace tool {

using trovex::om::iasset;
using trovex::om::method_def;
using trovex::om::passport;
using trovex::om::property_def;

asset_method_holder::asset_method_holder(iasset* asset, trovex::om::method_function function)
    : asset_(asset), function_(function) {
  asset_->asset_add_ref();
}

asset_method_holder::~asset_method_holder() { asset_->asset_release(); }

value asset_method_holder::call(size_t argc, const value* argv) {
  value result;
  if (function_) function_(asset_, argc, argv, &result);
  return result;
}

namespace {

// The first item from start on that carries the atom, or null.
template <class Item>
const Item* find_from(const Item* items, uintptr_t count, uintptr_t start, uint64_t atom) {
  for (uintptr_t i = start; items && i < count; ++i)
    if (items[i].atom == atom) return &items[i];
  return nullptr;
}

value method_value(iasset* asset, const method_def& m) {
  return value::make_resource(new asset_method_holder(asset, m.function));
}

value property_value(iasset* asset, const property_def& p) {
  switch (p.kind) {
    case property_def::accessor: {
      value out;
      if (p.getter && p.getter(asset, &out)) return out;
      return value();
    }
    case property_def::int32_constant: return value::make_int(p.int32_value);
    case property_def::int64_constant: return value::make_int64(p.int64_value);
    case property_def::double_constant: return value::make_float(p.double_value);
    case property_def::text_constant: return value::make_symbol_cstr(p.text);
    default: return value();
  }
}

// The member where the lookup hook points; false when the hook does not know the atom or
// its index does not lead to it.
bool hooked_member(iasset* asset, const passport& pp, uint64_t atom, value& out) {
  if (!(pp.flags & passport::uses_lookup) || !pp.lookup) return false;
  uintptr_t index = 0, kind = 0;
  if (!pp.lookup(asset, atom, &index, &kind)) return false;
  if (kind != 0) {
    const method_def* m = find_from(pp.methods, pp.method_count, index, atom);
    if (m) out = method_value(asset, *m);
    return m;
  }
  const property_def* p = find_from(pp.properties, pp.property_count, index, atom);
  if (p) out = property_value(asset, *p);
  return p;
}

value fallback_member(iasset* asset, const passport& pp, const char* name) {
  value out;
  if (!pp.get) return out;
  value key = value::make_symbol_cstr(name);
  if (pp.get(asset, &key, &out)) return out;
  return value();
}

}  // namespace

value asset_member(iasset* asset, const char* name) {
  if (!asset || !name) return value();
  uint64_t atom = engine_api::atom_intern(name);
  const passport* pp = asset->asset_class_def();
  if (!pp) return value();
  value out;
  if (hooked_member(asset, *pp, atom, out)) return out;
  if (const method_def* m = find_from(pp->methods, pp->method_count, 0, atom)) return method_value(asset, *m);
  if (const property_def* p = find_from(pp->properties, pp->property_count, 0, atom)) return property_value(asset, *p);
  return fallback_member(asset, *pp, name);
}

}  // namespace tool
