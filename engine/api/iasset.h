// The asset interface of native objects published to scripts (a trovex_asset is one, and C++
// hosts implement it through the public header): the first six operations that every asset
// has, in slot order. Asset values (type 21) hold one reference through them.
#pragma once

#include <cstdint>

namespace trovex::om {

struct passport;  // the class definition published by the engine's C interface

class iasset {
public:
  virtual int32_t asset_add_ref() = 0;
  virtual int32_t asset_release() = 0;
  virtual bool asset_get_interface(const char* name, iasset** out) = 0;
  // The asset's class definition, or null when it has none.
  virtual passport* asset_class_def() = 0;
  virtual void destroy_and_delete() = 0;
  virtual void asset_delete() = 0;

protected:
  ~iasset() = default;  // assets end through asset_release, never by delete
};

}  // namespace trovex::om
