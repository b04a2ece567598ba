// Creation of the Direct2D application (the DirectWrite factory, the system font collection,
// the multi-threaded Direct2D factory and its later interfaces), its devices and its shutdown.
#include "platform/windows/d2d/application.h"

#include <dxgi1_3.h>

#include "platform/windows/backend_choice.h"
#include "platform/windows/d2d/system_functions.h"

namespace d2d {

namespace {

// The colour-glyph factory when the system has it, else the plain one; null when neither.
com::asset<IDWriteFactory> make_write_factory(com::asset<IDWriteFactory4>& factory4) {
  auto& create = system_functions::dwrite_create_factory();
  if (SUCCEEDED(create(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory4,
                       reinterpret_cast<IUnknown**>(factory4.target())))) {
    // One object ends up in two owners, write_factory4_ and write_factory_, so the second needs a
    // reference of its own; without it two releases would share one count.
    factory4->AddRef();
    return com::asset<IDWriteFactory>::adopt(factory4.ptr());
  }
  com::asset<IDWriteFactory> factory;
  create(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(factory.target()));
  return factory;
}

}  // namespace

const void* application::type_id() {
  // The address is the identity, not the value: distinct static objects have distinct addresses,
  // so comparing pointers is enough to tell types apart.
  static const char id = 0;
  return &id;
}

tool::handle<mswin::application> application::create() {
  // Both entry points are bound before either is called; if one cannot be, the null result lets
  // make_backend go on to GDI+.
  if (!system_functions::d2d1_create_factory().bind() || !system_functions::dwrite_create_factory().bind())
    return nullptr;
  com::asset<IDWriteFactory4> factory4;
  com::asset<IDWriteFactory> write_factory = make_write_factory(factory4);
  if (!write_factory) return nullptr;
  application* app = nullptr;
  if (factory4) {
    auto* plus = new application_plus;
    // Stored before initialize runs, so a failed step drops this reference with the object.
    plus->write_factory4_ = std::move(factory4);
    app = plus;
  } else {
    app = new application;
  }
  // Destroyed, not finally released, when a step fails: it never served anyone.
  if (!app->initialize(std::move(write_factory))) {
    delete app;
    return nullptr;
  }
  return tool::handle<mswin::application>(app);
}

bool application::initialize(com::asset<IDWriteFactory> write_factory) {
  // FALSE skips the check for fonts installed since the system's collection was last built.
  if (FAILED(write_factory->GetSystemFontCollection(system_fonts_.target(), FALSE))) return false;
  // Moved only now, because the call above still goes through the parameter.
  write_factory_ = std::move(write_factory);
  D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
  // Multi-threaded, since windows on several threads share this one factory and Direct2D then
  // serialises access to it.
  if (FAILED(system_functions::d2d1_create_factory()(D2D1_FACTORY_TYPE_MULTI_THREADED, IID_ID2D1Factory, &options,
                                                     factory_.target_void())))
    return false;
  // The later interfaces are optional and do not fail the creation. Without factory1_ the
  // application reports no GPU device and is not render-ready; without factory2_ get_d2d_device
  // answers null.
  if (SUCCEEDED(factory_.query(IID_ID2D1Factory1, factory1_))) factory_.query(IID_ID2D1Factory2, factory2_);
  return true;
}

// Also runs for an application that create gives up on, which never went through
// before_final_release, so these members may be held or still null here.
application::~application() {
  system_fonts_.release();
  d3d_device_.release();
  factory2_.release();
  factory1_.release();
  write_factory_.release();
  factory_.release();
  d2d_device_.release();
}

application_plus::~application_plus() { write_factory4_.release(); }

// Users go before what they were made from: cached fonts first, then the system collection and the
// memory fonts, and only then the DirectWrite factory. The Direct3D and Direct2D devices stay
// until the destructor.
void application::before_final_release() {
  mswin::application::before_final_release();
  clear_font_cache();
  system_fonts_.release();
  memory_fonts_.clear();
  write_factory_.release();
  factory1_.release();
  factory_.release();
}

bool application::is_initialized() const {
  // Asked last, so the imaging factory is requested only when the Direct2D and DirectWrite ones
  // are held; the cast is there because the getter is not const.
  return (factory1_ || factory_) && write_factory_ &&
         const_cast<application*>(this)->get_wic_factory() != nullptr;
}

// Read afresh at each call, because get_d3d_device can lower the layer from 3 to 2 while the
// application is running.
int application::backend_kind() const { return mswin::graphics_layer(); }

application* application::get_main_application() {
  // The cast is unchecked, so the process's instance must be a Direct2D application when this is
  // called.
  return static_cast<application*>(mswin::application::instance());
}

// Hardware first when the layer allows it; a failure there lowers the layer to the software
// rasterizer whatever that one answers. Made under the application lock, since windows of
// several threads may ask at once.
ID3D11Device* application::get_d3d_device() {
  tool::auto_lock guard(mswin::application_lock());
  if (d3d_device_) return d3d_device_.ptr();
  auto& create = system_functions::d3d11_create_device();
  if (!create.bind()) return nullptr;
  // Null adapter and null feature levels ask for the system's defaults. BGRA support is required
  // for Direct2D to work on the device.
  auto make = [&](D3D_DRIVER_TYPE driver) {
    return SUCCEEDED(create(nullptr, driver, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0, D3D11_SDK_VERSION,
                            d3d_device_.target(), nullptr, nullptr));
  };
  // With layer 2 the first test fails and hardware is never tried; with layer 3 a hardware failure
  // falls through to the software driver.
  if (mswin::graphics_layer() == mswin::d2d_layer && make(D3D_DRIVER_TYPE_HARDWARE)) return d3d_device_.ptr();
  bool made = make(D3D_DRIVER_TYPE_WARP);
  mswin::set_graphics_layer(mswin::d2d_warp_layer);
  return made ? d3d_device_.ptr() : nullptr;
}

ID2D1Device* application::get_d2d_device() {
  // Stays held while get_d3d_device takes it again, which works only because the lock is
  // recursive.
  tool::auto_lock guard(mswin::application_lock());
  if (d2d_device_) return d2d_device_.ptr();
  ID3D11Device* d3d = get_d3d_device();
  com::asset<IDXGIDevice3> dxgi;
  if (!d3d || !factory2_ || FAILED(d3d->QueryInterface(IID_IDXGIDevice3, dxgi.target_void()))) return nullptr;
  // Built in a local and moved into the member on success, so a failed attempt leaves d2d_device_
  // null and the next call tries again.
  com::asset<ID2D1Device> device;
  if (FAILED(factory2_->CreateDevice(dxgi.ptr(), device.target()))) return nullptr;
  d2d_device_ = std::move(device);
  return d2d_device_.ptr();
}

IDCompositionDesktopDevice* application::get_dcomp_device() {
  tool::auto_lock guard(mswin::application_lock());
  if (dcomp_device_) return dcomp_device_.ptr();
  auto& create = system_functions::dcomposition_create_device2();
  if (!create.bind()) return nullptr;
  // Asking for the composition device brings up the whole chain: Direct3D device, then Direct2D
  // device, then this one, with the lock taken three deep.
  ID2D1Device* d2d = get_d2d_device();
  if (!d2d) return nullptr;
  com::asset<IDCompositionDesktopDevice> device;
  if (FAILED(create(d2d, IID_IDCompositionDesktopDevice, device.target_void()))) return nullptr;
  dcomp_device_ = std::move(device);
  return dcomp_device_.ptr();
}

}  // namespace d2d
