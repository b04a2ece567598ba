// The decoder object: one frame (the first image of the file), opened when the decoder is made.
#include "wic/bitmap_decoder.h"

#include <cstring>

#include "com/object.h"
#include "wic/bitmap_frame.h"
#include "wic/frame_reader.h"

namespace wic {

namespace {

class bitmap_decoder final : public com::object<IWICBitmapDecoder, IID_IWICBitmapDecoder> {
 public:
  explicit bitmap_decoder(IWICBitmapFrameDecode* frame) : frame_(frame) {}
  ~bitmap_decoder() override { frame_->Release(); }

  HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
    if (!frame) return E_INVALIDARG;
    *frame = nullptr;
    if (index != 0) return WINCODEC_ERR_FRAMEMISSING;
    frame_->AddRef();
    *frame = frame_;
    return S_OK;
  }

 private:
  IWICBitmapFrameDecode* frame_;
};

bool starts_with(const std::vector<uint8_t>& bytes, const char* magic, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

using opener = std::unique_ptr<frame_reader> (*)(const encoded_bytes&, HRESULT&);

opener opener_for(const std::vector<uint8_t>& bytes) {
  if (starts_with(bytes, "\xFF\xD8\xFF", 3)) return open_jpeg;
  if (starts_with(bytes, "II*\0", 4) || starts_with(bytes, "MM\0*", 4)) return open_tiff;
  if (starts_with(bytes, "BM", 2)) return open_bmp;
  if (starts_with(bytes, "\0\0\1\0", 4)) return open_ico;
  return nullptr;
}

HRESULT read_all(IStream* stream, std::vector<uint8_t>& bytes) {
  ULARGE_INTEGER end;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  HRESULT result = stream->Seek(zero, STREAM_SEEK_END, &end);
  if (FAILED(result)) return result;
  if (end.QuadPart > UINT32_MAX) return WINCODEC_ERR_VALUEOVERFLOW;
  result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  if (FAILED(result)) return result;
  bytes.resize(size_t(end.QuadPart));
  ULONG read = 0;
  result = stream->Read(bytes.data(), ULONG(bytes.size()), &read);
  if (FAILED(result)) return result;
  bytes.resize(read);
  return S_OK;
}

}  // namespace

HRESULT create_bitmap_decoder(IStream* stream, IWICBitmapDecoder** decoder) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  HRESULT result = read_all(stream, *bytes);
  if (FAILED(result)) return result;
  opener open = opener_for(*bytes);
  if (!open) return WINCODEC_ERR_COMPONENTNOTFOUND;
  std::unique_ptr<frame_reader> reader = open(bytes, result);
  if (!reader) return result;
  *decoder = new bitmap_decoder(create_bitmap_frame(std::move(reader)));
  return S_OK;
}

}  // namespace wic
