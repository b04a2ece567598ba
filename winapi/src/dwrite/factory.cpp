// The DirectWrite factory: the system collection, loader registration, custom collections
// and text analyzers. One shared factory serves the process; isolated ones keep their own
// loaders.
#include "dwrite/factory.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "com/object.h"
#include "com/ref.h"
#include "dwrite/color_glyph_runs.h"
#include "dwrite/custom_fonts.h"
#include "dwrite/harfbuzz_calls.h"
#include "dwrite/system_fonts.h"
#include "dwrite/text_analysis.h"

namespace winapi::dwrite {
namespace {

// Implements the factory object that hands out collections, file references, text analyzers and
// colour runs. A loader must be registered with a factory before that factory accepts it for a
// custom collection or file reference, and the two kinds are kept in separate lists. Most of the
// work is passed on to other functions once the arguments are checked. The two switches here are
// process-wide and read at the time of the call, so they also affect factories that already exist.
std::atomic<bool> system_collection_fails{false};
std::atomic<bool> color_factory_refused{false};

// Registered loaders, each once.
template <class L>
class loader_list {
 public:
  HRESULT add(L* loader) {
    if (!loader) return E_INVALIDARG;
    // The lock spans the search and the insertion, so two threads adding the same loader cannot
    // both succeed.
    std::lock_guard<std::mutex> guard(lock_);
    if (position(loader) != loaders_.end()) return DWRITE_E_ALREADYREGISTERED;
    loaders_.emplace_back(loader);
    return S_OK;
  }
  HRESULT remove(L* loader) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = position(loader);
    if (!loader || it == loaders_.end()) return E_INVALIDARG;
    loaders_.erase(it);
    return S_OK;
  }
  // Tells the state at the moment of the call. Unregistering later does not disturb file
  // references already made, which hold the loader themselves.
  bool has(L* loader) {
    std::lock_guard<std::mutex> guard(lock_);
    return loader && position(loader) != loaders_.end();
  }

 private:
  typename std::vector<com::ref<L>>::iterator position(L* loader) {
    // Loaders are compared by interface pointer, so a program must unregister with the same
    // pointer it registered.
    return std::find_if(loaders_.begin(), loaders_.end(), [&](const com::ref<L>& l) { return l.get() == loader; });
  }
  std::mutex lock_;
  std::vector<com::ref<L>> loaders_;
};

class factory_object final : public com::object<IDWriteFactory4, IID_IDWriteFactory, IID_IDWriteFactory4> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    // Refuses just the one interface; IDWriteFactory is still answered, so a caller can fall back
    // to it.
    if (out && color_factory_refused && IsEqualIID(id, IID_IDWriteFactory4)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return object::QueryInterface(id, out);
  }
  // The unnamed flag, the caller's request to check for updates, has no effect.
  HRESULT STDMETHODCALLTYPE GetSystemFontCollection(IDWriteFontCollection** collection, BOOL) override {
    if (!collection) return E_INVALIDARG;
    *collection = system_collection_fails ? nullptr : system_collection();
    return *collection ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE CreateCustomFontCollection(IDWriteFontCollectionLoader* loader, const void* key,
                                                       UINT32 key_size, IDWriteFontCollection** collection) override {
    if (!collection) return E_INVALIDARG;
    *collection = nullptr;
    // A null key is accepted when its size is 0.
    if (!collection_loaders_.has(loader) || (key_size && !key)) return E_INVALIDARG;
    // The factory passes itself so that the loader's enumerator can create its file references
    // here, which needs the file loader registered with this same factory.
    return create_custom_collection(this, loader, key, key_size, collection);
  }
  HRESULT STDMETHODCALLTYPE RegisterFontCollectionLoader(IDWriteFontCollectionLoader* loader) override {
    return collection_loaders_.add(loader);
  }
  HRESULT STDMETHODCALLTYPE UnregisterFontCollectionLoader(IDWriteFontCollectionLoader* loader) override {
    return collection_loaders_.remove(loader);
  }
  HRESULT STDMETHODCALLTYPE CreateCustomFontFileReference(const void* key, UINT32 key_size,
                                                          IDWriteFontFileLoader* loader,
                                                          IDWriteFontFile** file) override {
    if (!file) return E_INVALIDARG;
    *file = nullptr;
    if (!file_loaders_.has(loader) || (key_size && !key)) return E_INVALIDARG;
    *file = create_file_reference(key, key_size, loader);
    // Success says nothing about the file's contents: the loader's stream is not opened until a
    // collection reads the reference.
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RegisterFontFileLoader(IDWriteFontFileLoader* loader) override {
    return file_loaders_.add(loader);
  }
  HRESULT STDMETHODCALLTYPE UnregisterFontFileLoader(IDWriteFontFileLoader* loader) override {
    return file_loaders_.remove(loader);
  }
  HRESULT STDMETHODCALLTYPE CreateTextAnalyzer(IDWriteTextAnalyzer** analyzer) override {
    if (!analyzer) return E_INVALIDARG;
    *analyzer = nullptr;
    // Analyzers depend on HarfBuzz, so without it none is made.
    if (!harfbuzz_loaded()) return E_FAIL;
    *analyzer = create_text_analyzer();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TranslateColorGlyphRun(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run,
                                                   const DWRITE_GLYPH_RUN_DESCRIPTION* description,
                                                   DWRITE_GLYPH_IMAGE_FORMATS formats, DWRITE_MEASURING_MODE mode,
                                                   const DWRITE_MATRIX*, UINT32 palette,
                                                   IDWriteColorGlyphRunEnumerator1** runs) override {
    // The run is checked here because it is passed on by reference; the out pointer is checked by
    // the callee. The transform is ignored.
    if (!run) return E_INVALIDARG;
    return translate_color_glyph_run(origin, *run, description, formats, mode, palette, runs);
  }

 private:
  // Held per factory, so a loader registered with the shared factory is unknown to an isolated
  // one.
  loader_list<IDWriteFontCollectionLoader> collection_loaders_;
  loader_list<IDWriteFontFileLoader> file_loaders_;
};

}  // namespace

IDWriteFactory* create_factory(DWRITE_FACTORY_TYPE type) {
  if (type == DWRITE_FACTORY_TYPE_ISOLATED) return new factory_object;
  // Made on the first request, once even when threads race. The static keeps its own reference, so
  // callers releasing theirs do not destroy the factory or its registered loaders.
  static IDWriteFactory* shared = new factory_object;
  return com::ref<IDWriteFactory>(shared).copy();
}

void fail_system_collection(bool on) { system_collection_fails = on; }

void refuse_color_factory(bool on) { color_factory_refused = on; }

}  // namespace winapi::dwrite
