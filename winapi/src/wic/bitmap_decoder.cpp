// The decoder object: one frame (the first image of the file), opened when the decoder is made.
#include "wic/bitmap_decoder.h"

#include <cstring>

#include "com/object.h"
#include "wic/bitmap_frame.h"
#include "wic/frame_reader.h"

namespace wic {

namespace {

// Turns a stream into a decoder that offers exactly one frame. create_bitmap_decoder reads the
// whole stream into a shared byte vector, opener_for picks a reader by the leading bytes, and the
// opened reader is wrapped in a frame that bitmap_decoder holds until it is destroyed. An unknown
// format or a refused header therefore fails at creation, before any decoder object exists.
class bitmap_decoder final : public com::object<IWICBitmapDecoder, IID_IWICBitmapDecoder> {
 public:
  // Takes over the caller's reference without an AddRef; the destructor gives it back.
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
    // The caller gets a reference of its own, so the frame can outlive the decoder.
    frame_->AddRef();
    *frame = frame_;
    return S_OK;
  }

 private:
  IWICBitmapFrameDecode* frame_;
};

bool starts_with(const uint8_t* bytes, size_t size, const char* magic, size_t length) {
  // The length is passed explicitly because some signatures contain zero bytes, and the size test
  // comes first so that short input is never read past its end.
  return size >= length && std::memcmp(bytes, magic, length) == 0;
}

using opener = std::unique_ptr<frame_reader> (*)(const encoded_bytes&, HRESULT&);

opener opener_for(const uint8_t* bytes, size_t size) {
  if (starts_with(bytes, size, "\xFF\xD8\xFF", 3)) return open_jpeg;
  if (starts_with(bytes, size, "II*\0", 4) || starts_with(bytes, size, "MM\0*", 4)) return open_tiff;
  if (starts_with(bytes, size, "BM", 2)) return open_bmp;
  if (starts_with(bytes, size, "\0\0\1\0", 4)) return open_ico;
  return nullptr;
}

HRESULT read_all(IStream* stream, std::vector<uint8_t>& bytes) {
  ULARGE_INTEGER end;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  HRESULT result = stream->Seek(zero, STREAM_SEEK_END, &end);
  if (FAILED(result)) return result;
  // Read takes a 32-bit count, so a longer stream could not be requested in one call.
  if (end.QuadPart > UINT32_MAX) return WINCODEC_ERR_VALUEOVERFLOW;
  result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  if (FAILED(result)) return result;
  bytes.resize(size_t(end.QuadPart));
  ULONG read = 0;
  result = stream->Read(bytes.data(), ULONG(bytes.size()), &read);
  if (FAILED(result)) return result;
  // Drops the tail that a short read left unfilled, so the readers see just delivered bytes.
  bytes.resize(read);
  return S_OK;
}

}  // namespace

bool has_decoder_for(const uint8_t* head, size_t size) { return opener_for(head, size) != nullptr; }

HRESULT create_bitmap_decoder(IStream* stream, IWICBitmapDecoder** decoder) {
  // Shared, because the reader decodes from these bytes long after this function has returned.
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  HRESULT result = read_all(stream, *bytes);
  if (FAILED(result)) return result;
  opener open = opener_for(bytes->data(), bytes->size());
  if (!open) return WINCODEC_ERR_COMPONENTNOTFOUND;
  std::unique_ptr<frame_reader> reader = open(bytes, result);
  if (!reader) return result;
  *decoder = new bitmap_decoder(create_bitmap_frame(std::move(reader)));
  return S_OK;
}

}  // namespace wic
