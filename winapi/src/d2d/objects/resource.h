// The base of the layer's Direct2D resources: the factory that made them (GetFactory) and,
// for resources of a render target, the device they belong to, which drawing checks so that
// an object of another device is refused as Direct2D refuses it.
#pragma once

#include "com/object.h"
#include "com/ref.h"
#include "d2d1_1.h"

namespace winapi::d2d {

template <class I, const IID&... ids>
class resource : public com::object<I, IID_ID2D1Resource, ids...> {
 public:
  explicit resource(ID2D1Factory* factory) : factory_(factory) {}

  void STDMETHODCALLTYPE GetFactory(ID2D1Factory** factory) const override {
    if (factory) *factory = factory_.copy();
  }
  ID2D1Factory* factory() const { return factory_.get(); }

 private:
  com::ref<ID2D1Factory> factory_;
};

// What every resource of a device answers, whatever its interface.
class device_bound {
 public:
  explicit device_bound(ID2D1Device* device) : device_(device) {}
  virtual ~device_bound() = default;
  ID2D1Device* device() const { return device_.get(); }

 private:
  com::ref<ID2D1Device> device_;
};

template <class I, const IID&... ids>
class device_resource : public resource<I, ids...>, public device_bound {
 public:
  device_resource(ID2D1Factory* factory, ID2D1Device* device) : resource<I, ids...>(factory), device_bound(device) {}
};

// The layer's own object behind an interface pointer, or null for a foreign one.
template <class T, class I>
T* as(I* p) {
  return p ? dynamic_cast<T*>(p) : nullptr;
}

}  // namespace winapi::d2d
