// Custom font collections through a program's own loaders (the testing API's, made the way
// the engine's memory-font holder makes them): registration rules, a font read whole from bytes, and bytes
// that are no usable font (text, a truncated file, units per em of 0, a web font wrapper).
#include <cstring>
#include <vector>

#include "support/file_bytes.h"
#include "winapi/dwrite/dwrite_fixture.h"
#include "memory_fonts.h"
#include "winapi_testing.h"

using namespace dwrite_test;
using test_support::file_bytes;

namespace {

// An isolated factory with memory-font loaders registered.
struct memory_fonts {
  // Declared before loaders because members are initialised in declaration order and loaders is
  // built from this factory's pointer; destruction runs the other way, so loaders goes while the
  // factory is still held.
  ptr<IDWriteFactory> factory = isolated();
  winapi_testing::memory_fonts loaders{factory.get()};

  // Static, as it runs in a member initialiser before the object is complete. It returns a value,
  // so it uses EXPECT_EQ: gtest's ASSERT macros need a void function.
  static ptr<IDWriteFactory> isolated() {
    ptr<IDWriteFactory> f;
    EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(f.out())),
              S_OK);
    return f;
  }
  HRESULT load(std::vector<uint8_t> bytes, IDWriteFontCollection** out) { return loaders.load(std::move(bytes), out); }
};

// A loader of the right kind that was never registered.
struct stranger_loader : IDWriteFontCollectionLoader {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  // Fixed counts, with nothing ever deleted: the test keeps this object on its stack, so its
  // lifetime must not depend on references.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory*, const void*, UINT32,
                                                    IDWriteFontFileEnumerator** out) override {
    return *out = nullptr, E_FAIL;
  }
};

// The offset of a table in an OpenType file, or 0.
size_t table_offset(const std::vector<uint8_t>& font, const char* tag) {
  // OpenType numbers are big-endian: the table count is in bytes 4 and 5, so 00 13 gives 19. The
  // font must hold its whole table directory, since the loop reads by that count alone.
  uint16_t tables = uint16_t(font[4] << 8 | font[5]);
  for (size_t i = 0; i < tables; ++i) {
    // The header takes 12 bytes and each record 16: tag, checksum, offset, length. Record 2 thus
    // starts at byte 44.
    const uint8_t* record = font.data() + 12 + 16 * i;
    // The top byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not
    // fit an int.
    if (std::memcmp(record, tag, 4) == 0) return size_t(record[8]) << 24 | record[9] << 16 | record[10] << 8 | record[11];
  }
  return 0;
}

TEST(CustomCollections, LoadersMustBeRegisteredOnce) {
  memory_fonts fonts;
  // The fixture has already registered this loader, so a second registration is the duplicate.
  EXPECT_EQ(fonts.factory->RegisterFontFileLoader(fonts.loaders.file_loader()), DWRITE_E_ALREADYREGISTERED);
  EXPECT_EQ(fonts.factory->RegisterFontCollectionLoader(nullptr), E_INVALIDARG);
  stranger_loader stranger;
  ptr<IDWriteFontCollection> c;
  uint32_t key = 0;
  EXPECT_EQ(fonts.factory->CreateCustomFontCollection(&stranger, &key, 4, c.out()), E_INVALIDARG) << "not registered";
  EXPECT_EQ(fonts.factory->UnregisterFontCollectionLoader(&stranger), E_INVALIDARG);
  // The shared factory has none of this factory's loaders.
  ptr<IDWriteFontFile> file;
  EXPECT_EQ(factory()->CreateCustomFontFileReference(&key, 4, fonts.loaders.file_loader(), file.out()), E_INVALIDARG);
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
  // Asks for normal weight although the family's one face is bold, so the weight checked next must
  // come from the font and not from the request.
  ASSERT_EQ(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                         DWRITE_FONT_STYLE_NORMAL, f.out()),
            S_OK);
  EXPECT_EQ(f->GetWeight(), DWRITE_FONT_WEIGHT_BOLD) << "the weight its own table gives";
  ptr<IDWriteFontFace> memory_face;
  ASSERT_EQ(f->CreateFontFace(memory_face.out()), S_OK);
  EXPECT_EQ(winapi_testing::font_file_path(memory_face.get()), "") << "read from bytes";
  DWRITE_FONT_METRICS a, b;
  memory_face->GetMetrics(&a);
  face(u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD)->GetMetrics(&b);
  // Comparing bytes compares values here: the structure holds only 16-bit fields, with no padding
  // between them.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "the same metrics as the installed file";
}

TEST(CustomCollections, BytesThatAreNoUsableFontAreRefused) {
  std::vector<uint8_t> good = file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // The truncated case copies the first 1000 bytes, so the file must be longer than that.
  ASSERT_GT(good.size(), 1000u);
  std::vector<uint8_t> no_units = good;
  size_t head = table_offset(no_units, "head");
  // With an offset of 0 the next line would overwrite the table directory instead.
  ASSERT_NE(head, 0u);
  // unitsPerEm is the 16-bit field at byte 18 of the head table.
  no_units[head + 18] = no_units[head + 19] = 0;
  std::vector<uint8_t> web = good;
  // Replaces only the four-byte signature; the tables behind it stay those of the plain font.
  std::memcpy(web.data(), "wOFF", 4);
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"text", std::vector<uint8_t>(400, 'a')},
               {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
               {"units per em of 0", no_units},
               {"a web font wrapper", web},
               {"nothing", {}}};
  // Shared by all the cases, so each load after the first also shows that a refusal leaves the
  // loaders working.
  memory_fonts fonts;
  for (auto& c : cases) {
    ptr<IDWriteFontCollection> collection;
    EXPECT_EQ(fonts.load(c.bytes, collection.out()), DWRITE_E_FILEFORMAT) << c.name;
    EXPECT_FALSE(collection) << c.name;
  }
}

}  // namespace
