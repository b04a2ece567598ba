// Media files through the filter graph: the bytes, as a file, rendered into a renderer that reads
// every byte of every sample, and played for at most two seconds. The first byte picks whether the
// renderer takes the decoded subtypes or RGB32 alone, which converts every picture.
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "dshow.h"
#include "ole.h"
#include "streams.h"
#include "winapi_testing.h"

namespace {

class reading_renderer : public CBaseVideoRenderer {
 public:
  explicit reading_renderer(bool rgb32_only)
      : CBaseVideoRenderer(CLSID_VideoRenderer, u"fuzz renderer", nullptr, nullptr), rgb32_only_(rgb32_only) {}
  HRESULT CheckMediaType(const CMediaType* type) override {
    if (rgb32_only_ && !IsEqualGUID(*type->Subtype(), MEDIASUBTYPE_RGB32)) return E_FAIL;
    return IsEqualGUID(*type->Type(), MEDIATYPE_Video) ? S_OK : E_FAIL;
  }
  HRESULT SetMediaType(const CMediaType* type) override {
    size_ = type->lSampleSize;
    return S_OK;
  }
  HRESULT DoRenderSample(IMediaSample* sample) override {
    BYTE* bytes = nullptr;
    if (FAILED(sample->GetPointer(&bytes))) return E_FAIL;
    const LONG length = sample->GetActualDataLength();
    if (length < 0 || static_cast<ULONG>(length) != size_) __builtin_trap();
    unsigned sum = 0;
    for (LONG i = 0; i < length; ++i) sum += bytes[i];
    sum_ += sum;
    return S_OK;
  }

 private:
  bool rgb32_only_;
  ULONG size_ = 0;
  unsigned sum_ = 0;
};

struct memory_file {
  int fd = memfd_create("media", 0);
  std::u16string path() const {
    const std::string p = "/proc/self/fd/" + std::to_string(fd);
    return std::u16string(p.begin(), p.end());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static memory_file file;
  if (size < 1) return 0;
  if (ftruncate(file.fd, 0) != 0 || pwrite(file.fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1)) return 0;
  winapi_testing::use_manual_clock(true);
  IFilterGraph2* graph = nullptr;
  IMediaControl* control = nullptr;
  if (CoCreateInstance(CLSID_FilterGraph, nullptr, 0x17, IID_IFilterGraph2, reinterpret_cast<void**>(&graph)) != S_OK)
    return 0;
  graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
  auto* renderer = new reading_renderer(data[0] & 1);
  renderer->AddRef();
  graph->AddFilter(renderer, u"renderer");
  const std::u16string path = file.path();
  BSTR name = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
  if (SUCCEEDED(control->RenderFile(name)) && SUCCEEDED(control->Run())) {
    // every picture due at once; decoding stops after two seconds whatever is left
    winapi_testing::advance_clock(3600 * 1000);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!renderer->IsEndOfStream() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    control->Stop();
  }
  SysFreeString(name);
  control->Release();
  graph->Release();
  renderer->Release();
  winapi_testing::use_manual_clock(false);
  return 0;
}
