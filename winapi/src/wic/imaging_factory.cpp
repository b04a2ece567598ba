// The imaging factory: memory streams, decoders chosen by content, format converters.
#include "wic/imaging_factory.h"

#include "com/object.h"
#include "wic/bitmap_decoder.h"
#include "wic/format_converter.h"
#include "wic/memory_stream.h"

namespace wic {

namespace {

// Hands out the module's other objects and keeps no state of its own. Decoders are built at once
// from the stream's content, whereas converters and streams are returned blank and need their own
// Initialize call before use.
class imaging_factory final : public com::object<IWICImagingFactory, IID_IWICImagingFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateDecoderFromStream(IStream* stream, const GUID*, WICDecodeOptions,
                                                    IWICBitmapDecoder** decoder) override {
    if (!stream || !decoder) return E_INVALIDARG;
    *decoder = nullptr;
    // The result was set to null above and create_bitmap_decoder writes it only on success, so a
    // failure leaves the caller with null.
    return create_bitmap_decoder(stream, decoder);
  }
  HRESULT STDMETHODCALLTYPE CreateFormatConverter(IWICFormatConverter** converter) override {
    if (!converter) return E_INVALIDARG;
    *converter = create_format_converter();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateStream(IWICStream** stream) override {
    if (!stream) return E_INVALIDARG;
    *stream = create_memory_stream();
    return S_OK;
  }
};

}  // namespace

HRESULT create_imaging_factory(IUnknown** object) {
  *object = new imaging_factory;
  return S_OK;
}

}  // namespace wic
