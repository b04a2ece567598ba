// Custom font collections through a program's own loaders (made here the way the engine's
// memory-font holder makes them): registration rules, a font read whole from bytes, and bytes
// that are no usable font (text, a truncated file, units per em of 0, a web font wrapper).
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/winapi/dwrite/dwrite_fixture.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

// A COM object counting its own references.
template <class I>
struct counted : I {
  // Starts at 1 for whoever called new. Handing a new object out through an out parameter passes
  // that reference on, with no AddRef.
  std::atomic<ULONG> references{1};
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local, since the member is gone after the delete, and so that only the call that
    // brought the count to 0 deletes.
    ULONG left = --references;
    if (!left) delete this;
    return left;
  }
  // Answers to IUnknown alone, not even to the interface it implements. Any other id gets a null
  // pointer along with the error.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!IsEqualIID(id, IID_IUnknown)) return *out = nullptr, E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
  // Virtual, so that the delete in Release also runs the derived object's destructor, such as the
  // one releasing the enumerator's current file.
  virtual ~counted() = default;
};

// Font files in memory, named by their index (a 4-byte key).
struct memory_files {
  // A file's position is its key, so entries are appended and never reordered.
  std::vector<std::vector<uint8_t>> files;
};

struct stream : counted<IDWriteFontFileStream> {
  // Borrowed, not copied: the store has to outlive the stream.
  const std::vector<uint8_t>& bytes;
  explicit stream(const std::vector<uint8_t>& b) : bytes(b) {}
  // Fragments point straight into the stored bytes. Nothing is allocated for one, so the context
  // is null and the release below has nothing to do.
  HRESULT STDMETHODCALLTYPE ReadFileFragment(const void** start, UINT64 offset, UINT64 size, void** context) override {
    *context = nullptr;
    // Compares by subtraction because offset + size can wrap. With 1000 bytes, offset 10 and size
    // 2^64 - 5, the sum would be 5 and pass; here the size is compared with 990 and refused.
    if (offset > bytes.size() || size > bytes.size() - offset) return *start = nullptr, E_FAIL;
    *start = bytes.data() + offset;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseFileFragment(void*) override {}
  HRESULT STDMETHODCALLTYPE GetFileSize(UINT64* size) override { return *size = bytes.size(), S_OK; }
  HRESULT STDMETHODCALLTYPE GetLastWriteTime(UINT64* time) override { return *time = 0, E_NOTIMPL; }
};

struct file_loader : counted<IDWriteFontFileLoader> {
  memory_files& store;
  explicit file_loader(memory_files& s) : store(s) {}
  HRESULT STDMETHODCALLTYPE CreateStreamFromKey(const void* key, UINT32 size, IDWriteFontFileStream** out) override {
    if (size != 4) return E_INVALIDARG;
    uint32_t index;
    // Copied out byte by byte, since a key comes as an untyped pointer with no promise of
    // alignment.
    std::memcpy(&index, key, 4);
    *out = new stream(store.files.at(index));
    return S_OK;
  }
};

// Gives exactly one file, the one its key names, so each collection is made from a single font
// file.
struct enumerator : counted<IDWriteFontFileEnumerator> {
  // The factory and the loader are held without a reference; the fixture keeps both alive while a
  // collection is made.
  IDWriteFactory* factory;
  file_loader* loader;
  uint32_t key;
  bool done = false;
  ptr<IDWriteFontFile> current;
  enumerator(IDWriteFactory* f, file_loader* l, uint32_t k) : factory(f), loader(l), key(k) {}
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has) override {
    *has = FALSE;
    if (done) return S_OK;
    // Set before the attempt, so a failed file is not tried again: the next call reports the end,
    // which is FALSE with S_OK.
    done = true;
    HRESULT hr = factory->CreateCustomFontFileReference(&key, 4, loader, current.out());
    *has = SUCCEEDED(hr);
    return hr;
  }
  HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** file) override {
    // Null until MoveNext has succeeded, so asking too early is an error.
    if (!current) return *file = nullptr, E_FAIL;
    // The caller gets a reference of its own; the enumerator keeps the one in current.
    current->AddRef();
    *file = current.get();
    return S_OK;
  }
};

struct collection_loader : counted<IDWriteFontCollectionLoader> {
  file_loader* files;
  explicit collection_loader(file_loader* f) : files(f) {}
  HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory* factory, const void* key, UINT32 size,
                                                    IDWriteFontFileEnumerator** out) override {
    uint32_t index;
    std::memcpy(&index, key, std::min<UINT32>(size, 4));
    *out = new enumerator(factory, files, index);
    return S_OK;
  }
};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An isolated factory with the loaders registered, and the files they serve.
struct memory_fonts {
  ptr<IDWriteFactory> factory;
  memory_files store;
  // Members are initialised in the order they are declared: the file loader needs the store, and
  // the collection loader needs the file loader.
  file_loader* files = new file_loader(store);
  collection_loader* collections = new collection_loader(files);

  memory_fonts() {
    // An isolated factory shares no state with others, so loaders registered by one test do not
    // meet those of the next.
    EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory,
                                  reinterpret_cast<IUnknown**>(factory.out())),
              S_OK);
    EXPECT_EQ(factory->RegisterFontFileLoader(files), S_OK);
    EXPECT_EQ(factory->RegisterFontCollectionLoader(collections), S_OK);
  }
  ~memory_fonts() {
    // The factory lets go of the loaders before the fixture drops its own references, and the
    // collection loader goes first because it points to the file loader.
    factory->UnregisterFontCollectionLoader(collections);
    factory->UnregisterFontFileLoader(files);
    collections->Release();
    files->Release();
  }
  HRESULT load(std::vector<uint8_t> bytes, IDWriteFontCollection** out) {
    // Taken before the append, so it is the index the new file will have: 0 for the first, 1 for
    // the second.
    uint32_t key = uint32_t(store.files.size());
    store.files.push_back(std::move(bytes));
    return factory->CreateCustomFontCollection(collections, &key, 4, out);
  }
};

// The offset of a table in an OpenType file, or 0.
size_t table_offset(const std::vector<uint8_t>& font, const char* tag) {
  // Numbers in the file are big-endian; the table count is at byte 4.
  uint16_t tables = uint16_t(font[4] << 8 | font[5]);
  for (size_t i = 0; i < tables; ++i) {
    // The records follow a 12-byte header, 16 bytes each, so the third starts at 12 + 32 = 44. The
    // tag is in bytes 0 to 3 and the offset in bytes 8 to 11.
    const uint8_t* record = font.data() + 12 + 16 * i;
    if (std::memcmp(record, tag, 4) == 0) return size_t(record[8]) << 24 | record[9] << 16 | record[10] << 8 | record[11];
  }
  // No table can start at 0, where the file's header is, so 0 is free to mean not found.
  return 0;
}

TEST(CustomCollections, LoadersMustBeRegisteredOnce) {
  memory_fonts fonts;
  EXPECT_EQ(fonts.factory->RegisterFontFileLoader(fonts.files), DWRITE_E_ALREADYREGISTERED);
  EXPECT_EQ(fonts.factory->RegisterFontCollectionLoader(nullptr), E_INVALIDARG);
  // It wraps a registered file loader but is not registered itself: registration goes by object,
  // not by type.
  auto* stranger = new collection_loader(fonts.files);
  ptr<IDWriteFontCollection> c;
  uint32_t key = 0;
  EXPECT_EQ(fonts.factory->CreateCustomFontCollection(stranger, &key, 4, c.out()), E_INVALIDARG) << "not registered";
  EXPECT_EQ(fonts.factory->UnregisterFontCollectionLoader(stranger), E_INVALIDARG);
  auto* unknown_files = new file_loader(fonts.store);
  ptr<IDWriteFontFile> file;
  EXPECT_EQ(fonts.factory->CreateCustomFontFileReference(&key, 4, unknown_files, file.out()), E_INVALIDARG);
  // The refused calls leave the test with its first reference to each loader, so these releases
  // free them.
  stranger->Release();
  unknown_files->Release();
}

TEST(CustomCollections, AFontFromBytesIsItsOwnFamily) {
  memory_fonts fonts;
  ptr<IDWriteFontCollection> c;
  ASSERT_EQ(fonts.load(file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), c.out()), S_OK);
  ASSERT_EQ(c->GetFontFamilyCount(), 1u);
  ptr<IDWriteFontFamily> family;
  ASSERT_EQ(c->GetFontFamily(0, family.out()), S_OK);
  EXPECT_EQ(english_name(family.get()), u"DejaVu Sans");
  ptr<IDWriteFont> f;
  ASSERT_EQ(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                         DWRITE_FONT_STYLE_NORMAL, f.out()),
            S_OK);
  // The test asked for the normal weight, but the family's only font is bold, so that is the
  // closest match.
  EXPECT_EQ(f->GetWeight(), DWRITE_FONT_WEIGHT_BOLD) << "the weight its own table gives";
  ptr<IDWriteFontFace> memory_face;
  ASSERT_EQ(f->CreateFontFace(memory_face.out()), S_OK);
  EXPECT_EQ(winapi_testing::font_file_path(memory_face.get()), "") << "read from bytes";
  DWRITE_FONT_METRICS a, b;
  memory_face->GetMetrics(&a);
  face(u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD)->GetMetrics(&b);
  // The metrics are all 16-bit fields with no padding between them, so comparing raw bytes is
  // sound.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the same metrics as the installed file";
}

TEST(CustomCollections, BytesThatAreNoUsableFontAreRefused) {
  std::vector<uint8_t> good = file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // Catches a missing font file, and makes sure the 1000 bytes cut off below exist.
  ASSERT_GT(good.size(), 1000u);
  std::vector<uint8_t> no_units = good;
  size_t head = table_offset(no_units, "head");
  ASSERT_NE(head, 0u);
  // The units per em are the two bytes at offset 18 of the "head" table; the rest of the font
  // stays intact.
  no_units[head + 18] = no_units[head + 19] = 0;
  std::vector<uint8_t> web = good;
  // Only the signature changes, so the refusal has to come from these four bytes.
  std::memcpy(web.data(), "wOFF", 4);
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"text", std::vector<uint8_t>(400, 'a')},
               {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
               {"units per em of 0", no_units},
               {"a web font wrapper", web},
               {"nothing", {}}};
  memory_fonts fonts;
  for (auto& c : cases) {
    ptr<IDWriteFontCollection> collection;
    EXPECT_EQ(fonts.load(c.bytes, collection.out()), DWRITE_E_FILEFORMAT) << c.name;
    EXPECT_FALSE(collection) << c.name;
  }
}

}  // namespace
