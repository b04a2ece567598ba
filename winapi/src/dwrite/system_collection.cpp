// The system collection as factories hand it out. Its fonts are read on the layer's worker
// from the first factory on (the facts saved by an earlier run, or fontconfig's configuration
// and listing) while the program goes on with work that needs no fonts (creating its first
// window, reading and parsing a document). The collection's first question waits for that reading; a program that ends
// before asking waits for it at exit, so that nothing is torn down under the reader.
#include <atomic>
#include <mutex>

#include "com/object.h"
#include "com/ref.h"
#include "dwrite/system_fonts.h"
#include "kernel/work_queue.h"

namespace winapi::dwrite {
namespace {

// Never destroyed, so that a question asked during the program's exit still finds the fonts.
class system_font_reading {
 public:
  void start() {
    std::lock_guard<std::mutex> guard(start_lock_);
    if (started_ || ready_.load(std::memory_order_acquire)) return;
    started_ = true;
    // The interface font too, unless the first styled text has asked for it meanwhile. With
    // no thread to spare, the first question reads them itself.
    kernel::queue_work([this] {
      read();
      sans_family();
    });
  }

  // Waits for the reader when it is at work, reads on this thread when it never started.
  IDWriteFontCollection* collection() {
    if (!ready_.load(std::memory_order_acquire)) {
      read();
      ready_.store(true, std::memory_order_release);
    }
    return collection_;
  }

 private:
  void read() {
    std::call_once(read_once_, [this] { collection_ = read_system_collection(); });
  }

  std::once_flag read_once_;
  IDWriteFontCollection* collection_ = nullptr;
  std::atomic<bool> ready_{false};
  std::mutex start_lock_;
  bool started_ = false;
};

system_font_reading& reading() {
  static auto* state = new system_font_reading;
  return *state;
}

IDWriteFontCollection* read_collection() { return reading().collection(); }

class system_collection_object final : public com::object<IDWriteFontCollection, IID_IDWriteFontCollection> {
 public:
  UINT32 STDMETHODCALLTYPE GetFontFamilyCount() override { return read_collection()->GetFontFamilyCount(); }
  HRESULT STDMETHODCALLTYPE GetFontFamily(UINT32 index, IDWriteFontFamily** family) override {
    return read_collection()->GetFontFamily(index, family);
  }
  HRESULT STDMETHODCALLTYPE FindFamilyName(const WCHAR* name, UINT32* index, BOOL* exists) override {
    return read_collection()->FindFamilyName(name, index, exists);
  }
};

}  // namespace

void start_reading_system_fonts() { reading().start(); }

IDWriteFontCollection* system_collection() {
  start_reading_system_fonts();
  static IDWriteFontCollection* collection = new system_collection_object;
  return com::ref<IDWriteFontCollection>(collection).copy();
}

}  // namespace winapi::dwrite
