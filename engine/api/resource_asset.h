// An engine object that is also an asset: the asset's count is the object's own reference
// count, and the asset's end is the object's delete.
#pragma once

#include <cstdint>

#include "api/iasset.h"
#include "tool/resource.h"

namespace trovex::om {

class resource_asset : public tool::resource, public iasset {
public:
  int32_t asset_add_ref() override { return add_ref(); }
  int32_t asset_release() override { return release(); }
  void destroy_and_delete() override { delete this; }
  void asset_delete() override { destroy_and_delete(); }
};

}  // namespace trovex::om
