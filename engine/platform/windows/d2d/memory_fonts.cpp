// The memory-font holder and its DirectWrite loaders: a collection key names one face's bytes,
// its enumerator yields exactly one file, and that file's stream reads the bytes in place.
#include "platform/windows/d2d/memory_fonts.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "tool/os/com_object.h"

namespace d2d {

namespace {

// Hands font bytes held in memory to DirectWrite as if they were files. build_collection stores
// the bytes under an index and asks for a collection with that index as the key; DirectWrite then
// calls back through the collection loader, the enumerator and the file loader, until a stream
// finds the bytes with data_of. The loaders and the enumerator point back at the holder without
// owning it, so the holder must outlive their use; clear unregisters the loaders before it lets go
// of them.
constexpr UINT32 memory_key_size = sizeof(uint32_t);

// Copied with memcpy because the key comes back as an untyped pointer with no promise of
// alignment. Both callers check first that the key is four bytes long.
uint32_t memory_key_of(const void* key) {
  uint32_t k = 0;
  std::memcpy(&k, key, sizeof(k));
  return k;
}

class ResourceFontFileStream final : public com::implementation<IDWriteFontFileStream, IID_IDWriteFontFileStream> {
public:
  // Holds the bytes, so a stream outlives nothing it reads; a key naming no bytes reads an
  // empty file.
  explicit ResourceFontFileStream(custom_font_data* data) : data_(data) {}

  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size, void** context) override {
    *context = nullptr;
    tool::bytes bytes = data_ ? data_->bytes.to_slice() : tool::bytes();
    // Testing the offset first keeps the subtraction from wrapping, and offset + size, which could
    // overflow, is not formed. In a 100-byte file, offset 90 with size 20 fails because only 10
    // bytes are left, while offset 100 with size 0 passes.
    if (offset > bytes.length || size > bytes.length - offset) {
      *start = nullptr;
      return E_FAIL;
    }
    *start = bytes.start + offset;
    return S_OK;
  }
  // Fragments point straight into the stored array and carry no context, so there is nothing to
  // free.
  void STDMETHODCALLTYPE ReleaseFileFragment(void*) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override {
    *size = data_ ? data_->bytes.length() : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override {
    *time = 0;
    return E_NOTIMPL;
  }

private:
  tool::handle<custom_font_data> data_;
};

class ResourceFontFileLoader final : public com::implementation<IDWriteFontFileLoader, IID_IDWriteFontFileLoader> {
public:
  explicit ResourceFontFileLoader(const memory_font_holder* holder) : holder_(holder) {}
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 key_size,
                                                IDWriteFontFileStream** stream) override {
    *stream = nullptr;
    if (key_size != memory_key_size) return E_INVALIDARG;
    auto* made = new (std::nothrow) ResourceFontFileStream(holder_->data_of(memory_key_of(key)));
    if (!made) return E_OUTOFMEMORY;
    // This reference belongs to the caller, who releases the stream when done.
    made->AddRef();
    *stream = made;
    return S_OK;
  }

private:
  const memory_font_holder* holder_;
};

class ResourceFontFileEnumerator final
    : public com::implementation<IDWriteFontFileEnumerator, IID_IDWriteFontFileEnumerator> {
public:
  ResourceFontFileEnumerator(const memory_font_holder* holder, const void* key, UINT32 key_size)
      : holder_(holder), key_size_(key_size) {
    if (key_size == memory_key_size) key_ = memory_key_of(key);
  }

  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_current_file) override {
    // Dropped before the end test, so that GetCurrentFontFile fails once the enumeration has moved
    // past its file.
    current_.release();
    *has_current_file = FALSE;
    if (key_size_ == 0) return S_OK;
    HRESULT hr = holder_->factory()->CreateCustomFontFileReference(&key_, key_size_, holder_->file_loader(),
                                                                   current_.target());
    // Size zero marks the end: the one file is tried once, even when its reference could not be
    // made, and the next call reports no current file.
    key_size_ = 0;
    *has_current_file = SUCCEEDED(hr);
    return hr;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** file) override {
    *file = current_.ptr();
    if (!*file) return E_FAIL;
    (*file)->AddRef();
    return S_OK;
  }

private:
  const memory_font_holder* holder_;
  uint32_t key_ = 0;
  UINT32 key_size_;
  com::asset<IDWriteFontFile> current_;
};

class ResourceFontCollectionLoader final
    : public com::implementation<IDWriteFontCollectionLoader, IID_IDWriteFontCollectionLoader> {
public:
  explicit ResourceFontCollectionLoader(const memory_font_holder* holder) : holder_(holder) {}
  HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory*, const void* key, UINT32 key_size,
                                                    IDWriteFontFileEnumerator** enumerator) override {
    auto* made = new (std::nothrow) ResourceFontFileEnumerator(holder_, key, key_size);
    *enumerator = made;
    if (!made) return E_OUTOFMEMORY;
    made->AddRef();
    return S_OK;
  }

private:
  const memory_font_holder* holder_;
};

template <class I, class T>
com::asset<I> made_asset(T* object) {
  object->AddRef();
  return com::asset<I>::adopt(object);
}

}  // namespace

memory_font_holder::memory_font_holder() = default;

memory_font_holder::~memory_font_holder() { clear(); }

HRESULT memory_font_holder::set_up(IDWriteFactory* factory) {
  factory->AddRef();
  factory_ = com::asset<IDWriteFactory>::adopt(factory);
  collection_loader_ = made_asset<IDWriteFontCollectionLoader>(new ResourceFontCollectionLoader(this));
  file_loader_ = made_asset<IDWriteFontFileLoader>(new ResourceFontFileLoader(this));
  HRESULT hr = factory_->RegisterFontFileLoader(file_loader_.ptr());
  if (SUCCEEDED(hr)) hr = factory_->RegisterFontCollectionLoader(collection_loader_.ptr());
  return hr;
}

bool memory_font_holder::build_collection(IDWriteFactory* factory, custom_font_data* data,
                                          com::asset<IDWriteFontCollection>& out) {
  // The factory argument matters only here. Later calls use the one set_up kept, and a null
  // factory on the first call leaves the holder failed.
  if (state_ == 1) state_ = factory ? set_up(factory) : E_FAIL;
  if (FAILED(state_)) return false;
  uint32_t key = uint32_t(font_data_.size());
  // Stored before the collection is made, since DirectWrite may ask for this key's bytes, through
  // data_of, while the call below is still running.
  font_data_.push_back(data);
  com::asset<IDWriteFontCollection> made;
  if (FAILED(factory_->CreateCustomFontCollection(collection_loader_.ptr(), &key, memory_key_size, made.target()))) {
    // Refused bytes are kept by nothing (a document may bring any number of them); the next
    // face takes their key.
    font_data_.pop_back();
    return false;
  }
  out = std::move(made);
  return true;
}

custom_font_data* memory_font_holder::data_of(uint32_t key) const {
  return key < font_data_.size() ? font_data_[key].ptr() : nullptr;
}

// Unregistering needs the factory and both loaders alive, so they are released last. Streams that
// DirectWrite still holds have their own handle on the bytes and stay readable.
void memory_font_holder::clear() {
  if (factory_) {
    font_data_.clear();
    factory_->UnregisterFontCollectionLoader(collection_loader_.ptr());
    factory_->UnregisterFontFileLoader(file_loader_.ptr());
  }
  collection_loader_.release();
  file_loader_.release();
  factory_.release();
}

const memory_font_face* closest_memory_face(const memory_font_family& family, int weight, bool italic) {
  const memory_font_face* best = nullptr;
  long best_score = 0;
  for (const memory_font_face& face : family.faces) {
    // For weight 700 italic, a 400 italic face scores 300 and a 700 upright one 10000, so the
    // italic face wins despite its weight.
    long score = 10000L * (face.italic != italic ? 1 : 0) + std::labs(long(weight) - long(face.weight));
    // The strict comparison keeps the earlier face on a tie: for weight 500, faces of 400 and 600
    // both score 100 and the one added first is returned.
    if (!best || score < best_score) {
      best = &face;
      best_score = score;
    }
  }
  return best;
}

}  // namespace d2d
