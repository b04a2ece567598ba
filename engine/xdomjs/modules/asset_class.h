// The "Asset" class: the script view of any native asset. An Asset object holds one reference to
// its asset and answers reads, writes, the "in" test, method calls, iteration and string
// conversion by consulting the asset's passport at each access.
#pragma once

#include "api/iasset.h"
#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"

namespace html {
class ctl;
class element;
class view;
}  // namespace html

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

// The own-property answer of an object that publishes native objects by their passport names
// (an element's controls, a window's window-level objects): when the control's passport is
// named by the atom, found becomes a new Asset object for the control's asset; true then.
bool passport_named_asset(JSContext* ctx, html::ctl* c, html::view* v, html::element* e, JSAtom atom, hvalue& found);
// The own-property hook's answer for a found value: 1 with an enumerable, writable,
// configurable data property in desc (when asked for one); 0 when nothing was found.
int found_data_property(JSContext* ctx, JSPropertyDescriptor* desc, const hvalue& found);

}  // namespace qjs
