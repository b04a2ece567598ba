// The imaging component as far as the engine reaches it: a factory (created through
// CoCreateInstance), memory streams, decoders and their first frame, and a format converter
// to 32-bit premultiplied BGRA. The methods the engine does not call are left out.
#pragma once

#include "objbase.h"
#include "winerror.h"

// Turns encoded image bytes in memory into raw pixels through a chain of COM objects. The factory
// makes a stream, which must be given its memory before a decoder is created from it; the decoder
// hands out a frame, and a converter wraps that frame. Frame and converter share one pixel-source
// interface, so CopyPixels reads either one.
typedef GUID WICPixelFormatGUID;
#define REFWICPixelFormatGUID const WICPixelFormatGUID&

// An origin and extents, not two corners: X 10 with Width 5 covers columns 10 to 14.
typedef struct WICRect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
} WICRect;

enum WICDecodeOptions { WICDecodeMetadataCacheOnDemand = 0, WICDecodeMetadataCacheOnLoad = 1 };
enum WICBitmapDitherType { WICBitmapDitherTypeNone = 0 };
enum WICBitmapPaletteType { WICBitmapPaletteTypeCustom = 0 };
enum STREAM_SEEK { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

#define WINCODEC_ERR_WRONGSTATE ((HRESULT)0x88982F04L)
#define WINCODEC_ERR_NOTINITIALIZED ((HRESULT)0x88982F0CL)
#define WINCODEC_ERR_COMPONENTNOTFOUND ((HRESULT)0x88982F50L)
#define WINCODEC_ERR_BADIMAGE ((HRESULT)0x88982F60L)
#define WINCODEC_ERR_BADHEADER ((HRESULT)0x88982F61L)
#define WINCODEC_ERR_FRAMEMISSING ((HRESULT)0x88982F62L)
#define WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT ((HRESULT)0x88982F80L)
// Carries the Win32 facility (0x8007) where the codes above carry 0x8898, so a test on that prefix
// misses it.
#define WINCODEC_ERR_VALUEOVERFLOW ((HRESULT)0x80070216L)

// Declared by name only, so a caller can pass a null palette to Initialize but cannot call into
// one.
struct IWICPalette;

// Writes past the end of a stream that cannot grow fail with STG_E_MEDIUMFULL.
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)

struct ISequentialStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
  // The move is signed and counts from origin, a STREAM_SEEK value: -8 from the end of a 100-byte
  // stream gives position 92.
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
};

struct IWICStream : IStream {
  // The memory must outlive the stream; it is not copied.
  virtual HRESULT STDMETHODCALLTYPE InitializeFromMemory(BYTE* memory, DWORD size) = 0;
};

// CopyPixels takes stride and size in bytes: a 10 by 4 image at 32 bits per pixel has rows of 40
// bytes and needs 160.
struct IWICBitmapSource : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) = 0;
  // rect null: the whole image.
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) = 0;
};

struct IWICBitmapFrameDecode : IWICBitmapSource {};

// Initialize comes before any read, since it supplies the source and the format that the inherited
// methods then report and copy.
struct IWICFormatConverter : IWICBitmapSource {
  virtual HRESULT STDMETHODCALLTYPE Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID format,
                                               WICBitmapDitherType dither, IWICPalette* palette,
                                               double alpha_threshold, WICBitmapPaletteType palette_type) = 0;
};

struct IWICBitmapDecoder : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetFrameCount(UINT* count) = 0;
  // The index starts at 0, and the caller releases the frame it receives.
  virtual HRESULT STDMETHODCALLTYPE GetFrame(UINT index, IWICBitmapFrameDecode** frame) = 0;
};

struct IWICImagingFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateDecoderFromStream(IStream* stream, const GUID* vendor,
                                                            WICDecodeOptions options,
                                                            IWICBitmapDecoder** decoder) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFormatConverter(IWICFormatConverter** converter) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateStream(IWICStream** stream) = 0;
};

extern const CLSID CLSID_WICImagingFactory;
extern const IID IID_IWICImagingFactory;
extern const IID IID_IWICBitmapDecoder;
extern const IID IID_IWICBitmapSource;
extern const IID IID_IWICBitmapFrameDecode;
extern const IID IID_IWICFormatConverter;
extern const IID IID_ISequentialStream;
extern const IID IID_IStream;
extern const IID IID_IWICStream;
// These differ in the fourth byte: unused, straight alpha, then premultiplied alpha. White at
// alpha 128 is stored as 255 per colour in BGRA but 128 in PBGRA.
extern const WICPixelFormatGUID GUID_WICPixelFormat32bppBGR;
extern const WICPixelFormatGUID GUID_WICPixelFormat32bppBGRA;
extern const WICPixelFormatGUID GUID_WICPixelFormat32bppPBGRA;
