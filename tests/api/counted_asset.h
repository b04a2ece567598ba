// An asset as a host makes one: it counts its references and is never freed (the test keeps
// it), with the class definition the test gives it.
#pragma once

#include "api/iasset.h"
#include "api/trovex_api.h"

namespace api_test {

struct counted_asset : trovex::om::iasset {
  int32_t references = 1;
  trovex::om::passport* definition = nullptr;
  int32_t asset_add_ref() override { return ++references; }
  int32_t asset_release() override { return --references; }
  bool asset_get_interface(const char*, iasset**) override { return false; }
  trovex::om::passport* asset_class_def() override { return definition; }
  void destroy_and_delete() override {}
  void asset_delete() override {}
  // As the table's entries take and give it.
  trovex_asset* as_host() { return reinterpret_cast<trovex_asset*>(static_cast<trovex::om::iasset*>(this)); }
};

}  // namespace api_test
