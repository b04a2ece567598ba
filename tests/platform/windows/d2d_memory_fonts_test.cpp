// Fonts documents bring: faces added from bytes resolve by family, closest in italic first
// and weight second; bytes that are no font leave the family without that face, and are not kept.
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/application.h"

namespace mswin::testing {
namespace {

// A file that cannot be opened gives an empty vector, not an error, because the stream iterator is
// at its end from the start.
std::vector<uint8_t> font_file(const char* name) {
  std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Callers hold the vector in a local until their test ends, so the bytes outlive every call they
// are passed to.
tool::bytes as_bytes(const std::vector<uint8_t>& v) { return tool::bytes(v.data(), v.size()); }

class Direct2DMemoryFonts : public ApplicationFixture {
protected:
  // The cast is unchecked and passes null through, so tests that use this assert it is not null
  // first.
  d2d::application* app() { return static_cast<d2d::application*>(application::instance()); }
};

TEST_F(Direct2DMemoryFonts, FacesResolveByFamilyWeightAndItalic) {
  ASSERT_NE(app(), nullptr);
  std::vector<uint8_t> regular = font_file("DejaVuSerif.ttf");
  std::vector<uint8_t> bold = font_file("DejaVuSerif-Bold.ttf");
  ASSERT_FALSE(regular.empty());
  ASSERT_FALSE(bold.empty());
  EXPECT_TRUE(app()->add_memory_font(as_bytes(regular), u"Document Face", 400, false));
  EXPECT_TRUE(app()->add_memory_font(as_bytes(bold), u"Document Face", 700, false));
  // The same weight and style again keeps the first bytes.
  EXPECT_TRUE(app()->add_memory_font(as_bytes(bold), u"Document Face", 400, false));

  // Weight 300 is 100 away from the 400 face and 400 away from the 700 one. The next lookup asks
  // for italic, which no face here has, and still gets the upright face nearest to 900.
  const d2d::memory_font_face* light = app()->find_memory_font_face(u"Document Face", 300, false);
  const d2d::memory_font_face* heavy = app()->find_memory_font_face(u"Document Face", 900, true);
  ASSERT_TRUE(light && heavy);
  EXPECT_EQ(light->weight, 400);
  EXPECT_EQ(heavy->weight, 700);
  // Each face has a collection of its own, so two weights of one family do not share one.
  EXPECT_NE(light->collection.ptr(), heavy->collection.ptr());
  // Exact names only.
  EXPECT_EQ(app()->find_memory_font_face(u"document face", 400, false), nullptr);

  EXPECT_EQ(app()->resolve_font_family(u"No Such Family, Document Face"), tool::ustring(u"Document Face"));
  tool::handle<gool::font> f = app()->create_font(u"Document Face", 20.0f, 700, false);
  ASSERT_TRUE(f);
  auto* df = static_cast<d2d::font*>(f.ptr());
  ASSERT_NE(df->face(), nullptr);
  // An empty path shows that no font file on disk stands behind the face.
  EXPECT_TRUE(winapi_testing::font_file_path(df->face()).empty()) << "read from the loader's bytes";
  // Glyph 0 is the missing glyph, so any other index means the character map was really read.
  EXPECT_NE(f->glyph_index(U'A'), 0);
  EXPECT_GT(f->ascent, 0);
}

TEST_F(Direct2DMemoryFonts, BytesThatAreNoFontAddNoFace) {
  ASSERT_NE(app(), nullptr);
  std::vector<uint8_t> junk(4096, 0x5A);
  EXPECT_FALSE(app()->add_memory_font(as_bytes(junk), u"Broken Face", 400, false));
  // Empty input is refused like junk, here for the italic face.
  EXPECT_FALSE(app()->add_memory_font(tool::bytes(), u"Broken Face", 400, true));
  EXPECT_EQ(app()->find_memory_font_face(u"Broken Face", 400, false), nullptr);
  // A list naming it falls through to the next family.
  EXPECT_EQ(app()->resolve_font_family(u"Broken Face, DejaVu Sans"), tool::ustring(u"DejaVu Sans"));
  // Real bytes afterwards still make a face.
  std::vector<uint8_t> regular = font_file("DejaVuSans.ttf");
  // Same family, weight and style as the refused junk. An add for a face already present also
  // returns true but keeps the earlier bytes, so the lookup below is needed to show that a face
  // exists.
  EXPECT_TRUE(app()->add_memory_font(as_bytes(regular), u"Broken Face", 400, false));
  EXPECT_NE(app()->find_memory_font_face(u"Broken Face", 400, false), nullptr);
}

TEST_F(Direct2DMemoryFonts, TheHolderKeepsOnlyTheBytesItAccepted) {
  // An isolated factory shares no state with the process's shared one, so fonts loaded by other
  // tests do not matter here.
  com::asset<IDWriteFactory> factory;
  ASSERT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory,
                                reinterpret_cast<IUnknown**>(factory.target())),
            S_OK);
  d2d::memory_font_holder holder;
  std::vector<uint8_t> junk(4096, 0x5A);
  tool::handle<d2d::custom_font_data> refused(new d2d::custom_font_data(as_bytes(junk)));
  com::asset<IDWriteFontCollection> collection;
  EXPECT_FALSE(holder.build_collection(factory.ptr(), refused.ptr(), collection));
  // The count is back to the one reference `refused` itself holds, so neither the holder nor the
  // factory kept another after the failure.
  EXPECT_EQ(refused->get_ref_count(), 1) << "refused bytes kept";
  EXPECT_EQ(holder.data_of(0), nullptr);
  std::vector<uint8_t> regular = font_file("DejaVuSans.ttf");
  tool::handle<d2d::custom_font_data> accepted(new d2d::custom_font_data(as_bytes(regular)));
  EXPECT_TRUE(holder.build_collection(factory.ptr(), accepted.ptr(), collection));
  // The accepted data gets index 0: the refused attempt used up no index.
  EXPECT_EQ(holder.data_of(0), accepted.ptr());
  EXPECT_NE(collection.ptr(), nullptr);
}

}  // namespace
}  // namespace mswin::testing
