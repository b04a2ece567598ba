// The loader objects of memory fonts: reference-counted COM objects over a list of files.
#include "memory_fonts.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace winapi_testing {
namespace {

using file_list = std::vector<std::vector<uint8_t>>;

// Serves font files held in memory to DirectWrite through custom loaders. A font's key is its
// four-byte index in the file list: the collection loader makes an enumerator for the key, the
// enumerator asks the factory for a file reference with the same key, and the file loader turns
// that key into a stream. All these objects take their reference count from this template; it
// starts at 1 for the creator, and the release that reaches 0 deletes the object.
template <class I>
class counted : public I {
 public:
  virtual ~counted() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The result of the decrement is kept because the count must not be read again: the object may
    // be gone by then.
    ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    *out = nullptr;
    if (!IsEqualIID(id, IID_IUnknown)) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
};

bool key_index(const void* key, UINT32 size, uint32_t& index) {
  if (size != 4 || !key) return false;
  // Copied bytewise, as a key pointer comes with no promise of alignment.
  std::memcpy(&index, key, 4);
  return true;
}

class stream final : public counted<IDWriteFontFileStream> {
 public:
  explicit stream(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size, void** context) override {
    *context = nullptr;
    *start = nullptr;
    // Offset is checked first so that the subtraction cannot wrap: in a file of 100 bytes, offset
    // 90 with size 20 fails because only 10 are left.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return E_FAIL;
    *start = bytes_.data() + offset;
    return S_OK;
  }
  // Fragments point straight into the file's bytes with a null context, so there is nothing to
  // free.
  void STDMETHODCALLTYPE ReleaseFileFragment(void*) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override {
    *size = bytes_.size();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override {
    *time = 0;
    return E_NOTIMPL;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

class files_loader final : public counted<IDWriteFontFileLoader> {
 public:
  explicit files_loader(const file_list& files) : files_(files) {}
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 size, IDWriteFontFileStream** out) override {
    uint32_t index;
    *out = nullptr;
    // The order matters: index is set only when key_index succeeds.
    if (!key_index(key, size, index) || index >= files_.size()) return E_INVALIDARG;
    *out = new stream(files_[index]);
    return S_OK;
  }

 private:
  const file_list& files_;
};

// Gives the one file its key names.
class enumerator final : public counted<IDWriteFontFileEnumerator> {
 public:
  enumerator(IDWriteFactory* factory, IDWriteFontFileLoader* loader, uint32_t key)
      : factory_(factory), loader_(loader), key_(key) {}
  ~enumerator() override {
    if (current_) current_->Release();
  }
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_file) override {
    *has_file = FALSE;
    if (current_) current_->Release();
    // Cleared so that GetCurrentFontFile fails after the end and the destructor does not release
    // the file twice.
    current_ = nullptr;
    if (done_) return S_OK;
    // Set before the attempt, so a failed creation is not tried again.
    done_ = true;
    HRESULT hr = factory_->CreateCustomFontFileReference(&key_, 4, loader_, &current_);
    *has_file = SUCCEEDED(hr);
    return hr;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** file) override {
    *file = current_;
    if (!current_) return E_FAIL;
    // The caller gets its own reference; the enumerator's lasts until the next MoveNext or its
    // destruction.
    current_->AddRef();
    return S_OK;
  }

 private:
  // Factory and loader are borrowed without a reference, so both must outlive the enumerator.
  IDWriteFactory* factory_;
  IDWriteFontFileLoader* loader_;
  uint32_t key_;
  bool done_ = false;
  IDWriteFontFile* current_ = nullptr;
};

class files_collection_loader final : public counted<IDWriteFontCollectionLoader> {
 public:
  explicit files_collection_loader(IDWriteFontFileLoader* files) : files_(files) {}
  HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory* factory, const void* key, UINT32 size,
                                                    IDWriteFontFileEnumerator** out) override {
    uint32_t index;
    *out = nullptr;
    // Only the key's form is checked here; an index beyond the list is refused later, by the file
    // loader.
    if (!key_index(key, size, index)) return E_INVALIDARG;
    *out = new enumerator(factory, files_, index);
    return S_OK;
  }

 private:
  IDWriteFontFileLoader* files_;
};

}  // namespace

struct memory_fonts::loaders {
  // Declared first because the file loader keeps a reference to this list, and the collection
  // loader in turn needs the file loader.
  file_list files;
  files_loader* file = new files_loader(files);
  files_collection_loader* collection = new files_collection_loader(file);
  ~loaders() {
    collection->Release();
    file->Release();
  }
};

memory_fonts::memory_fonts(IDWriteFactory* factory) : factory_(factory), loaders_(new loaders) {
  factory_->RegisterFontFileLoader(loaders_->file);
  factory_->RegisterFontCollectionLoader(loaders_->collection);
}

memory_fonts::~memory_fonts() {
  factory_->UnregisterFontCollectionLoader(loaders_->collection);
  factory_->UnregisterFontFileLoader(loaders_->file);
}

HRESULT memory_fonts::load(std::vector<uint8_t> bytes, IDWriteFontCollection** collection) {
  // The size before the append is the new file's index. The file stays in the list even if the
  // collection fails, so indexes are not reused.
  uint32_t key = uint32_t(loaders_->files.size());
  loaders_->files.push_back(std::move(bytes));
  return factory_->CreateCustomFontCollection(loaders_->collection, &key, 4, collection);
}

IDWriteFontCollectionLoader* memory_fonts::collection_loader() const { return loaders_->collection; }
IDWriteFontFileLoader* memory_fonts::file_loader() const { return loaders_->file; }

}  // namespace winapi_testing
