// The Direct2D factory. Creation keeps no state of its own, so any thread may create at any
// time. Direct2D devices come from the DXGI face of a Direct3D device; they draw in software.
#include "d2d/factory.h"

#include "com/object.h"
#include "d2d/objects/device.h"
#include "dxgi.h"
#include "d2d/objects/geometry.h"
#include "d2d/objects/state_block.h"
#include "d2d/objects/stroke_style.h"
#include "d2d/targets/dc_target.h"
#include "d2d/targets/dxgi_surface_target.h"
#include "d2d/targets/hwnd_target.h"

namespace winapi::d2d {
namespace {

// Implements the Direct2D factory as a thin front for the functions that build each kind of
// object. Geometries, stroke styles, state blocks and render targets are each made by one create
// function, which receives the factory itself first, then the caller's arguments, and whose result
// is returned unchanged. Checks on those arguments are therefore not made here. CreateDevice is
// the exception: it tests its arguments and builds the device object itself.
class factory_object final : public com::object<ID2D1Factory2, IID_ID2D1Factory, IID_ID2D1Factory1, IID_ID2D1Factory2> {
 public:
  HRESULT STDMETHODCALLTYPE CreateTransformedGeometry(ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                                      ID2D1TransformedGeometry** geometry) override {
    return create_transformed_geometry(this, source, transform, geometry);
  }
  HRESULT STDMETHODCALLTYPE CreatePathGeometry(ID2D1PathGeometry** geometry) override {
    return create_path_geometry(this, geometry);
  }
  HRESULT STDMETHODCALLTYPE CreateStrokeStyle(const D2D1_STROKE_STYLE_PROPERTIES* properties, const FLOAT* dashes,
                                              UINT32 count, ID2D1StrokeStyle** style) override {
    return create_stroke_style(this, properties, dashes, count, style);
  }
  // The text rendering parameters are accepted but not passed on; the block is made from the
  // description alone.
  HRESULT STDMETHODCALLTYPE CreateDrawingStateBlock(const D2D1_DRAWING_STATE_DESCRIPTION* description,
                                                    IDWriteRenderingParams*, ID2D1DrawingStateBlock** block) override {
    return create_state_block(this, description, block);
  }
  HRESULT STDMETHODCALLTYPE CreateDCRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                 ID2D1DCRenderTarget** target) override {
    return create_dc_target(this, properties, target);
  }
  HRESULT STDMETHODCALLTYPE CreateHwndRenderTarget(const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                   const D2D1_HWND_RENDER_TARGET_PROPERTIES* window,
                                                   ID2D1HwndRenderTarget** target) override {
    return create_hwnd_target(this, properties, window, target);
  }
  HRESULT STDMETHODCALLTYPE CreateDxgiSurfaceRenderTarget(IDXGISurface* surface,
                                                          const D2D1_RENDER_TARGET_PROPERTIES* properties,
                                                          ID2D1RenderTarget** target) override {
    return create_dxgi_surface_target(this, surface, properties, target);
  }
  // The result pointer is tested and cleared before the DXGI device is looked at, so a refused
  // device leaves the caller with null, not a stale pointer.
  HRESULT STDMETHODCALLTYPE CreateDevice(IDXGIDevice* dxgi_device, ID2D1Device** device) override {
    if (!device) return E_INVALIDARG;
    *device = nullptr;
    com::ref<IDXGIDevice> checked;
    // The null test must come first, as the query is a call through the pointer. The interface
    // obtained serves only as proof that the object is a DXGI device; the new device is given the
    // factory alone.
    if (!dxgi_device || FAILED(dxgi_device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(checked.out())))) return E_INVALIDARG;
    *device = new device_object(this);
    return S_OK;
  }
};

}  // namespace

// Each call makes a separate factory.
ID2D1Factory2* create_factory() { return new factory_object; }

}  // namespace winapi::d2d
