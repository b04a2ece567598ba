// Setting a property of a native asset by name, as native code and the C interface do it.
#pragma once

#include "tool/value/value.h"

namespace trovex::om {

class iasset;

// Consults the asset's passport: a method of that name refuses; a property of that name is
// set through its setter (a property without one is read-only and refuses); a name the
// passport does not list goes to its generic setter (with the name as a string value) when
// it has one. True when the value was taken. The value is released in every case.
bool set_asset_property(iasset* asset, const char* name, tool::value v);

}  // namespace trovex::om
