// The "Asset" class: the script view of any native asset. An Asset object holds one reference to
// its asset and answers reads, writes, the "in" test, method calls, iteration and string
// conversion by consulting the asset's passport at each access.
#pragma once

#include "api/iasset.h"
#include "quickjs.h"

namespace qjs {

// The class's property hooks (has, get, set) and finalizer, for its record in every runtime.
extern const JSClassExoticMethods asset_exotic_methods;
void finalize_asset_object(JSRuntime* rt, JSValue v);

// The prototype, the constructor "Asset" (which never makes an object) with "typeOf" and
// "instanceOf", on the global object.
void register_asset(JSContext* ctx);

// A new Asset object over the asset, holding a reference of it; null for none.
JSValue asset_to_js(JSContext* ctx, trovex::om::iasset* asset);
// The asset of an Asset object; null for every other value.
trovex::om::iasset* asset_of(JSValueConst v);

}  // namespace qjs
