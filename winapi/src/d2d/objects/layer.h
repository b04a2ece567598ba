// Layers: the size asked for at creation; the content of a pushed layer lives on the target.
#pragma once

#include "d2d/objects/resource.h"

namespace winapi::d2d {

class layer_object final : public device_resource<ID2D1Layer, IID_ID2D1Layer> {
 public:
  layer_object(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_F size)
      : device_resource(factory, device), size_(size) {}
  D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const override { return size_; }

 private:
  D2D1_SIZE_F size_;
};

}  // namespace winapi::d2d
