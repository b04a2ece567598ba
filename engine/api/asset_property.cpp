// Property writes on native assets: a name that is a method refuses the write, a declared
// accessor takes it through its setter, and any other name goes to the class's catch-all setter.
#include "api/asset_property.h"

#include "api/atom_intern.h"
#include "api/iasset.h"
#include "api/passport.h"
#include "tool/text/string.h"

namespace trovex::om {

bool set_asset_property(iasset* asset, const char* name, tool::value v) {
  if (!asset || !name) return false;
  uint64_t atom = engine_api::atom_intern(name);
  const passport* pp = asset->asset_class_def();
  if (!pp) return false;
  for (uintptr_t i = 0; i < pp->method_count; ++i)
    if (pp->methods[i].atom == atom) return false;
  for (uintptr_t i = 0; i < pp->property_count; ++i) {
    const property_def& p = pp->properties[i];
    if (p.atom != atom) continue;
    return p.kind == property_def::accessor && p.setter && p.setter(asset, &v);
  }
  if (!pp->set) return false;
  tool::value key = tool::value::make_string_shared(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(name), std::char_traits<char>::length(name))));
  return pp->set(asset, &key, &v);
}

}  // namespace trovex::om
