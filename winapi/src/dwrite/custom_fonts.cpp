// Reading custom fonts: the enumerator's files, each read whole through its loader's stream
// (at most 256 MiB, at most 4096 files) and checked to start as an OpenType file does; the
// faces' names, weight, stretch and style come from their own tables.
#include "dwrite/custom_fonts.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "com/object.h"
#include "dwrite/face_properties.h"
#include "dwrite/font_records.h"

namespace winapi::dwrite {
namespace {

// 268,435,456 bytes; a file of exactly this size still passes, since both readers turn away only
// larger ones.
constexpr UINT64 largest_file = UINT64(256) << 20;
// The enumerator is not asked for more files than this; the collection is then made from those
// already read.
constexpr int most_files = 4096;
// Faces past this count are left out without failing the file.
constexpr long most_faces_per_file = 256;

// The size test comes first because memcmp reads four bytes. A string comparison would not do: the
// first signature holds zero bytes and would end early.
bool opentype_signature(const std::vector<uint8_t>& bytes) {
  static const char* known[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"};
  return bytes.size() >= 4 &&
         std::any_of(std::begin(known), std::end(known), [&](const char* s) { return std::memcmp(bytes.data(), s, 4) == 0; });
}

// Keeps its own copy of the key, so the caller's buffer may go once the reference is made. The
// loader is not called until read().
class file_reference final : public com::object<IDWriteFontFile, IID_IDWriteFontFile> {
 public:
  file_reference(const void* key, UINT32 key_size, IDWriteFontFileLoader* loader)
      : key_(static_cast<const uint8_t*>(key), static_cast<const uint8_t*>(key) + key_size), loader_(loader) {}

  // The file's bytes, read on first use; null when the loader cannot give them.
  font_source read() {
    // A null result is kept too: a file whose first read failed is not asked for again. Threads
    // arriving together wait for the one read and share its bytes.
    std::call_once(read_once_, [this] { bytes_ = read_now(); });
    return bytes_;
  }

 private:
  font_source read_now() const {
    com::ref<IDWriteFontFileStream> stream;
    UINT64 size = 0;
    // The size is settled before any bytes are requested, so an oversized file costs no read or
    // copy, and at least four bytes are there for the signature test.
    if (FAILED(loader_->CreateStreamFromKey(key_.data(), UINT32(key_.size()), stream.out())) || !stream ||
        FAILED(stream->GetFileSize(&size)) || size < 4 || size > largest_file)
      return nullptr;
    const void* start = nullptr;
    void* context = nullptr;
    if (FAILED(stream->ReadFileFragment(&start, 0, size, &context)) || !start) return nullptr;
    auto file = std::make_shared<font_file>();
    // The fragment belongs to the stream and is valid only until it is released, so the copy must
    // come first.
    file->bytes.assign(static_cast<const uint8_t*>(start), static_cast<const uint8_t*>(start) + size);
    stream->ReleaseFileFragment(context);
    return opentype_signature(file->bytes) ? file : nullptr;
  }

  std::vector<uint8_t> key_;
  com::ref<IDWriteFontFileLoader> loader_;
  std::once_flag read_once_;
  font_source bytes_;
};

// Adds the faces of one file to the families, by the family's own name.
void add_faces(const font_source& file, std::map<std::u16string, std::shared_ptr<family_entry>>& families,
               std::vector<std::u16string>& order) {
  long count = std::min(face_count(*file), most_faces_per_file);
  for (long i = 0; i < count; ++i) {
    face_properties properties;
    // An unreadable face is skipped, yet the others keep their index in the file: with face 1 of
    // three unreadable, the entries hold indices 0 and 2.
    if (!read_face_properties(*file, i, properties)) continue;
    auto entry = std::make_shared<font_entry>();
    entry->source = file;
    entry->index = i;
    entry->weight = properties.weight;
    entry->stretch = properties.stretch;
    entry->style = properties.style;
    // Needs at least one name from a successful read. The key is compared exactly, letter case
    // included; a new key starts with a null pointer, which the next test fills.
    std::shared_ptr<family_entry>& family = families[properties.names[0].text];
    if (!family) {
      family = std::make_shared<family_entry>();
      family->names = properties.names;
      // The map sorts by name, so this list keeps the order in which families were first met,
      // which becomes their index in the collection.
      order.push_back(properties.names[0].text);
    }
    family->fonts.push_back(std::move(entry));
  }
}

IDWriteFontCollection* collection_in_order(std::map<std::u16string, std::shared_ptr<family_entry>>& families,
                                           const std::vector<std::u16string>& order) {
  family_list list;
  for (const std::u16string& name : order) list.push_back(families[name]);
  return create_collection(std::move(list), nullptr);
}

}  // namespace

IDWriteFontFile* create_file_reference(const void* key, UINT32 key_size, IDWriteFontFileLoader* loader) {
  return new file_reference(key, key_size, loader);
}

// The loader and the collection pointer must not be null. Errors from the enumerator end the work
// and are returned as they are, while a file that cannot be read is passed over.
HRESULT create_custom_collection(IDWriteFactory* factory, IDWriteFontCollectionLoader* loader, const void* key,
                                 UINT32 key_size, IDWriteFontCollection** collection) {
  com::ref<IDWriteFontFileEnumerator> files;
  HRESULT hr = loader->CreateEnumeratorFromKey(factory, key, key_size, files.out());
  if (FAILED(hr)) return hr;
  if (!files) return E_FAIL;
  std::map<std::u16string, std::shared_ptr<family_entry>> families;
  std::vector<std::u16string> order;
  for (int n = 0; n < most_files; ++n) {
    BOOL has_file = FALSE;
    if (FAILED(hr = files->MoveNext(&has_file))) return hr;
    if (!has_file) break;
    com::ref<IDWriteFontFile> file;
    if (FAILED(hr = files->GetCurrentFontFile(file.out()))) return hr;
    // Only objects made by create_file_reference have read(); another implementation of the
    // interface, or a null file, fails the whole collection.
    auto* reference = dynamic_cast<file_reference*>(file.get());
    if (!reference) return E_INVALIDARG;
    if (font_source bytes = reference->read()) add_faces(bytes, families, order);
  }
  if (families.empty()) return DWRITE_E_FILEFORMAT;
  *collection = collection_in_order(families, order);
  return S_OK;
}

IDWriteFontCollection* create_bytes_collection(const void* data, size_t size) {
  if (!data || size < 4 || size > largest_file) return nullptr;
  auto file = std::make_shared<font_file>();
  file->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  if (!opentype_signature(file->bytes)) return nullptr;
  std::map<std::u16string, std::shared_ptr<family_entry>> families;
  std::vector<std::u16string> order;
  add_faces(file, families, order);
  return families.empty() ? nullptr : collection_in_order(families, order);
}

}  // namespace winapi::dwrite
