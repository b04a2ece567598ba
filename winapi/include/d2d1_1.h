// Direct2D 1.1 as far as the engine reaches it: devices, the device-context face of render
// targets with effects and image drawing, and the later factory interfaces.
#pragma once

#include "d2d1.h"

struct IDXGIDevice;
struct ID2D1Device;
struct ID2D1DeviceContext;
struct ID2D1Effect;
struct ID2D1ColorContext;
struct IWICImagingFactory;
struct IStream;
struct IPrintDocumentPackageTarget;

typedef enum D2D1_BITMAP_OPTIONS {
  D2D1_BITMAP_OPTIONS_NONE = 0,
  D2D1_BITMAP_OPTIONS_TARGET = 1,
  D2D1_BITMAP_OPTIONS_CANNOT_DRAW = 2,
  D2D1_BITMAP_OPTIONS_CPU_READ = 4,
  D2D1_BITMAP_OPTIONS_GDI_COMPATIBLE = 8,
  D2D1_BITMAP_OPTIONS_FORCE_DWORD = 0xffffffff,
} D2D1_BITMAP_OPTIONS;

typedef struct D2D1_BITMAP_PROPERTIES1 {
  D2D1_PIXEL_FORMAT pixelFormat;
  FLOAT dpiX, dpiY;
  D2D1_BITMAP_OPTIONS bitmapOptions;
  ID2D1ColorContext* colorContext;
} D2D1_BITMAP_PROPERTIES1;

typedef enum D2D1_DEVICE_CONTEXT_OPTIONS {
  D2D1_DEVICE_CONTEXT_OPTIONS_NONE = 0,
  D2D1_DEVICE_CONTEXT_OPTIONS_ENABLE_MULTITHREADED_OPTIMIZATIONS = 1,
  D2D1_DEVICE_CONTEXT_OPTIONS_FORCE_DWORD = 0xffffffff,
} D2D1_DEVICE_CONTEXT_OPTIONS;

typedef enum D2D1_INTERPOLATION_MODE {
  D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR = 0,
  D2D1_INTERPOLATION_MODE_LINEAR = 1,
  D2D1_INTERPOLATION_MODE_CUBIC = 2,
  D2D1_INTERPOLATION_MODE_MULTI_SAMPLE_LINEAR = 3,
  D2D1_INTERPOLATION_MODE_ANISOTROPIC = 4,
  D2D1_INTERPOLATION_MODE_HIGH_QUALITY_CUBIC = 5,
  D2D1_INTERPOLATION_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_INTERPOLATION_MODE;

typedef enum D2D1_COMPOSITE_MODE {
  D2D1_COMPOSITE_MODE_SOURCE_OVER = 0,
  D2D1_COMPOSITE_MODE_DESTINATION_OVER = 1,
  D2D1_COMPOSITE_MODE_SOURCE_IN = 2,
  D2D1_COMPOSITE_MODE_DESTINATION_IN = 3,
  D2D1_COMPOSITE_MODE_SOURCE_OUT = 4,
  D2D1_COMPOSITE_MODE_DESTINATION_OUT = 5,
  D2D1_COMPOSITE_MODE_SOURCE_ATOP = 6,
  D2D1_COMPOSITE_MODE_DESTINATION_ATOP = 7,
  D2D1_COMPOSITE_MODE_XOR = 8,
  D2D1_COMPOSITE_MODE_PLUS = 9,
  D2D1_COMPOSITE_MODE_SOURCE_COPY = 10,
  D2D1_COMPOSITE_MODE_BOUNDED_SOURCE_COPY = 11,
  D2D1_COMPOSITE_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_COMPOSITE_MODE;

// The type named with a raw property value; UNKNOWN takes the property's own type.
typedef enum D2D1_PROPERTY_TYPE {
  D2D1_PROPERTY_TYPE_UNKNOWN = 0,
  D2D1_PROPERTY_TYPE_BOOL = 2,
  D2D1_PROPERTY_TYPE_UINT32 = 3,
  D2D1_PROPERTY_TYPE_FLOAT = 5,
  D2D1_PROPERTY_TYPE_VECTOR4 = 9,
  D2D1_PROPERTY_TYPE_ENUM = 13,
  D2D1_PROPERTY_TYPE_MATRIX_3X2 = 15,
  D2D1_PROPERTY_TYPE_MATRIX_5X4 = 18,
  D2D1_PROPERTY_TYPE_FORCE_DWORD = 0xffffffff,
} D2D1_PROPERTY_TYPE;

typedef struct D2D_MATRIX_5X4_F {
  FLOAT m[5][4];
} D2D_MATRIX_5X4_F, D2D1_MATRIX_5X4_F;

struct ID2D1Properties : IUnknown {
  // A property by index from raw bytes; the size must be the property's.
  virtual HRESULT STDMETHODCALLTYPE SetValue(UINT32 index, D2D1_PROPERTY_TYPE type, const BYTE* data, UINT32 size) = 0;

  template <class T>
  HRESULT SetValue(UINT32 index, const T& value) {
    return SetValue(index, D2D1_PROPERTY_TYPE_UNKNOWN, reinterpret_cast<const BYTE*>(&value), UINT32(sizeof(T)));
  }
};

// One built-in image effect: its inputs are images (bitmaps or other effects' outputs).
struct ID2D1Effect : ID2D1Properties {
  virtual void STDMETHODCALLTYPE SetInput(UINT32 index, ID2D1Image* input, BOOL invalidate = TRUE) = 0;
  virtual void STDMETHODCALLTYPE GetOutput(ID2D1Image** output) const = 0;

  void SetInputEffect(UINT32 index, ID2D1Effect* input, BOOL invalidate = TRUE) {
    ID2D1Image* image = nullptr;
    if (input) input->GetOutput(&image);
    SetInput(index, image, invalidate);
    if (image) image->Release();
  }
};

// A bitmap with the options it was made with; a target bitmap is what a device context draws into.
struct ID2D1Bitmap1 : ID2D1Bitmap {
  virtual D2D1_BITMAP_OPTIONS STDMETHODCALLTYPE GetOptions() const = 0;
};

// Drawing recorded by a device context whose target it was, replayed by DrawImage once closed.
struct ID2D1CommandList : ID2D1Image {
  // Ends the recording; a second Close answers D2DERR_WRONG_STATE.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

// How a print control sends pages; the layer's print path keeps them as vectors, so the
// properties only need to be valid.
typedef enum D2D1_PRINT_FONT_SUBSET_MODE {
  D2D1_PRINT_FONT_SUBSET_MODE_DEFAULT = 0,
  D2D1_PRINT_FONT_SUBSET_MODE_EACHPAGE = 1,
  D2D1_PRINT_FONT_SUBSET_MODE_NONE = 2,
  D2D1_PRINT_FONT_SUBSET_MODE_FORCE_DWORD = 0xffffffff
} D2D1_PRINT_FONT_SUBSET_MODE;
typedef enum D2D1_COLOR_SPACE {
  D2D1_COLOR_SPACE_CUSTOM = 0,
  D2D1_COLOR_SPACE_SRGB = 1,
  D2D1_COLOR_SPACE_SCRGB = 2,
  D2D1_COLOR_SPACE_FORCE_DWORD = 0xffffffff
} D2D1_COLOR_SPACE;
typedef struct D2D1_PRINT_CONTROL_PROPERTIES {
  D2D1_PRINT_FONT_SUBSET_MODE fontSubset;
  FLOAT rasterDPI;
  D2D1_COLOR_SPACE colorSpace;
} D2D1_PRINT_CONTROL_PROPERTIES;

// Sends pages, each a closed command list of its device, to a print document package target.
struct ID2D1PrintControl : IUnknown {
  // A page of the size in DIPs; D2DERR_WRONG_STATE after Close, for an open list or a page
  // ticket (not taken); E_INVALIDARG for a size that is not positive.
  virtual HRESULT STDMETHODCALLTYPE AddPage(ID2D1CommandList* command_list, D2D_SIZE_F page_size,
                                            IStream* page_print_ticket, D2D1_TAG* tag1 = nullptr,
                                            D2D1_TAG* tag2 = nullptr) = 0;
  // Ends the job: its pages are printed; a second Close answers D2DERR_WRONG_STATE.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

struct ID2D1Device : ID2D1Resource {
  // A device context of this device, without a target until SetTarget.
  virtual HRESULT STDMETHODCALLTYPE CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS options,
                                                        ID2D1DeviceContext** context) = 0;
  // A print control sending this device's command lists to the package target (properties
  // may be null for the defaults); E_INVALIDARG without a target of the layer's.
  virtual HRESULT STDMETHODCALLTYPE CreatePrintControl(IWICImagingFactory* wic_factory,
                                                       IPrintDocumentPackageTarget* target,
                                                       const D2D1_PRINT_CONTROL_PROPERTIES* properties,
                                                       ID2D1PrintControl** control) = 0;
};

struct ID2D1DeviceContext : ID2D1RenderTarget {
  using ID2D1RenderTarget::CreateBitmap;
  // Options TARGET make a bitmap the context may draw into; CANNOT_DRAW needs TARGET.
  virtual HRESULT STDMETHODCALLTYPE CreateBitmap(D2D1_SIZE_U size, const void* source, UINT32 pitch,
                                                 const D2D1_BITMAP_PROPERTIES1* properties, ID2D1Bitmap1** bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateEffect(REFCLSID effect_id, ID2D1Effect** effect) = 0;
  virtual void STDMETHODCALLTYPE GetDevice(ID2D1Device** device) const = 0;
  // The image drawn into: a target bitmap of this device; null leaves the context without one.
  // Only contexts made by a device take another target.
  virtual void STDMETHODCALLTYPE SetTarget(ID2D1Image* image) = 0;
  // The image drawn into; null for a target that draws into a device context.
  virtual void STDMETHODCALLTYPE GetTarget(ID2D1Image** image) const = 0;
  virtual void STDMETHODCALLTYPE DrawImage(ID2D1Image* image, const D2D1_POINT_2F* target_offset = nullptr,
                                           const D2D1_RECT_F* image_rect = nullptr,
                                           D2D1_INTERPOLATION_MODE mode = D2D1_INTERPOLATION_MODE_LINEAR,
                                           D2D1_COMPOSITE_MODE composite = D2D1_COMPOSITE_MODE_SOURCE_OVER) = 0;
  using ID2D1RenderTarget::DrawBitmap;
  virtual void STDMETHODCALLTYPE DrawBitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, FLOAT opacity,
                                            D2D1_INTERPOLATION_MODE mode, const D2D1_RECT_F* source = nullptr,
                                            const D2D1_MATRIX_4X4_F* perspective = nullptr) = 0;
  // A new open command list of this context's device, which SetTarget records into.
  virtual HRESULT STDMETHODCALLTYPE CreateCommandList(ID2D1CommandList** command_list) = 0;

  void DrawImage(ID2D1Image* image, D2D1_POINT_2F target_offset,
                 D2D1_INTERPOLATION_MODE mode = D2D1_INTERPOLATION_MODE_LINEAR,
                 D2D1_COMPOSITE_MODE composite = D2D1_COMPOSITE_MODE_SOURCE_OVER) {
    DrawImage(image, &target_offset, nullptr, mode, composite);
  }
};

struct ID2D1Factory1 : ID2D1Factory {
  virtual HRESULT STDMETHODCALLTYPE CreateDevice(IDXGIDevice* dxgi_device, ID2D1Device** device) = 0;
};

struct ID2D1Factory2 : ID2D1Factory1 {};

extern const IID IID_ID2D1Factory1;
extern const IID IID_ID2D1Factory2;
extern const IID IID_ID2D1Device;
extern const IID IID_ID2D1Bitmap1;
extern const IID IID_ID2D1DeviceContext;
extern const IID IID_ID2D1CommandList;
extern const IID IID_ID2D1PrintControl;
extern const IID IID_ID2D1Properties;
extern const IID IID_ID2D1Effect;
