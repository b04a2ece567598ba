// The @image-map statement: what it defines on the document (grid, areas, sources in
// resolution order) and the statements it refuses with their messages; and the master sheet's
// built-in "std-tree-icons" map, whose fragments every document finds, also after the host
// extended the master.
#include <gtest/gtest.h>

#include <string>

#include "html/css/css_parser.h"
#include "html/css/master_style_sheet.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/document_image_fixture.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "tool/debug_output.h"

namespace {

// Collects all debug output of a test in messages, each entry led by a letter for its severity, so
// the tests can compare the exact text and order of what the parser reports.
struct ImageMapRule : ::testing::Test {
  void SetUp() override {
    html::init_name_registries(true);
    tool::set_debug_output(
        [](void* self, unsigned, unsigned severity, const char16_t* text, unsigned n) {
          // Each UTF-16 unit is narrowed to one char, which keeps the text intact only while
          // messages are ASCII.
          static_cast<ImageMapRule*>(self)->messages += (severity == 2 ? "E " : severity == 1 ? "W " : "I ") +
                                                         std::string(text, text + n);
        },
        this);
  }
  // The callback holds a raw pointer to this fixture, so it has to be removed before the fixture
  // is destroyed; later output would otherwise write into a dead object.
  void TearDown() override { tool::set_debug_output(nullptr, nullptr); }
  void parse(tool::handle<html::document>& d, const char16_t* text) {
    std::u16string t(text);
    html::css_parser p(tool::string("A"), tool::wchars(t.c_str(), t.size()), d.ptr(), tool::string("http://x/s/t.css"), 1);
    html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  }
  // "columns x rows; areas; url@resolution ..." of the map, or "none".
  static std::string describe(html::document& d, const char16_t* name) {
    tool::handle<html::image_map> m = d.find_image_map(name);
    if (!m) return "none";
    std::string out = std::to_string(m->columns) + "x" + std::to_string(m->rows) + ";";
    tool::array<tool::ustring> names = m->areas.keys();
    for (size_t i = 0; i < names.length(); ++i) {
      // The four edges are printed without separators as left, top, right, bottom: "b=1021" is the
      // cell from (1,0) to (2,1). The entry with an empty name covers the whole grid, so a 4x2 map
      // shows " =0042".
      gool::rect r = m->areas.value_at(int64_t(i));
      out += " " + dom_test::utf8(names[i].to_slice()) + "=" + std::to_string(r.left) + std::to_string(r.top) +
             std::to_string(r.right) + std::to_string(r.bottom);
    }
    out += ";";
    for (const html::image_map::source& s : m->sources)
      out += " " + std::string(s.picture.rec->url.c_str()) + "@" + std::to_string(s.resolution);
    return out;
  }
  std::string messages;
};

// Items without a position fill the cells from left to right, while "b 2 1" names column 2, row 1,
// counted from 1. A resolution may stand before or after its url; sources are sorted by it, and
// one without a number gets 2147483647 and so comes last. Of two urls in one entry the later wins,
// as does the later of two items declarations. Without cells the grid is 1x1. In the last case the
// cell's left and top are 2147483646, one less than its right and bottom, so the edges stay within
// 32 bits.
TEST_F(ImageMapRule, DefinesMapsOrReportsWhyNot) {
  struct {
    // The statement, the start of what describe() must return, and the whole of the expected
    // output; an empty string there means the parser must stay silent.
    const char16_t* text;
    const char* map;
    const char* messages;
  } cases[] = {
      {u"@image-map icons { src: url(i.png); cells: 4 2; items: a, b, c }",
       "4x2; a=0011 b=1021 c=2031 =0042; http://x/s/i.png@2147483647", ""},
      {u"@image-map icons { src: url(i.png) 192, 96 url(j.png), url(k.png); cells: 2 1; items: a, b 2 1 }",
       "2x1; a=0011 b=1021 =0021; http://x/s/j.png@96 http://x/s/i.png@192 http://x/s/k.png@2147483647", ""},
      {u"@image-map icons { src: url(i.png) url(j.png); other: 5 6; ; }", "1x1; =0011; http://x/s/j.png@2147483647", ""},
      {u"@image-map icons { src: url(i.png); items: a; items: b }", "1x1; b=0011 =0011; http://x/s/i.png@2147483647", ""},
      {u"@image-map icons { src: url(i.png); cells: 4; items: a, b, c }", "none",
       "E in @image-map statement at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { src: 96; }", "none", "E in @image-map statement at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { src: url(i.png) 2 3; }", "none", "E in @image-map statement at (http://x/s/t.css(1))\n"},
      {u"@image-map icons src: url(i.png); }", "none", "E in @image-map statement at (http://x/s/t.css(1))\n"
       "W unrecognized css selector at (http://x/s/t.css(1))\n"},
      {u"@image-map { src: url(i.png); }", "none", "E in @image-map statement at (http://x/s/t.css(1))\n"
       "W unrecognized css selector at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { src url(i.png); }", "none", "E in @image-map statement at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { cells: 2 2; }", "none",
       "E in @image-map statement, declaration is not complete at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { src: url(i.png); cells: 2 1; items: a, b, c }", "none",
       "W in @image-map statement, failed to parse items at (http://x/s/t.css(1))\n"},
      {u"@image-map icons { src: url(i.png); cells: 2147483647 2147483647; items: a 2147483647 2147483647 }",
       "2147483647x2147483647; a=2147483646214748364621474836472147483647 =00", ""},
  };
  for (auto& c : cases) {
    // Each case gets a new document, so a map defined by an earlier case cannot be found where
    // "none" is expected.
    tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/page.htm"), html::tag::id_html);
    // One fixture serves all the cases, so messages would otherwise still hold the reports of the
    // case before.
    messages.clear();
    parse(d, c.text);
    std::string map = describe(*d, u"icons");
    // The last case's whole-grid entry is long; compare its start.
    EXPECT_EQ(map.substr(0, std::string(c.map).size()), c.map) << dom_test::utf8(tool::wchars(c.text, std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(messages, c.messages) << dom_test::utf8(tool::wchars(c.text, std::char_traits<char16_t>::length(c.text)));
  }
}

// The second statement reuses the name with another source and is refused. The source must still
// be i.png, so nothing of a refused statement may reach the map before all of it has been
// accepted. The single rule counted at the end is the p rule, which shows that parsing resumes
// right after the refused block.
TEST_F(ImageMapRule, ARefusedStatementKeepsTheEarlierMapAndTheRulesAfterIt) {
  tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/page.htm"), html::tag::id_html);
  parse(d, u"@image-map icons { src: url(i.png); cells: 2 1; items: a } "
           u"@image-map icons { src: url(j.png); cells: 2 1; items: a 3 } p { color: red }");
  EXPECT_EQ(describe(*d, u"icons"), "2x1; a=0011 =0021; http://x/s/i.png@2147483647");
  EXPECT_EQ(d->get_style_bag().rules().length(), 1u);
}

// The master document is shared by all documents, so it is released before each test, to start
// from the built-in sheet, and again afterwards, so that a sheet loaded by a test does not reach
// the next one.
struct MasterTreeIcons : ImageMapRule {
  void SetUp() override {
    ImageMapRule::SetUp();
    html::release_master_document();
  }
  void TearDown() override {
    // Released while the output callback is still in place; the base class removes it afterwards.
    html::release_master_document();
    ImageMapRule::TearDown();
  }
  // The fragment's size once loaded from the built-in resources.
  static gool::size loaded_size(html::document& d, const char16_t* area) {
    html::image_ref ref = d.get_image_map_fragment_by_name(u"std-tree-icons", area);
    if (!ref.rec) return {-1, -1};
    ref.ensure_loaded(nullptr, &d);
    return ref.get_image() ? ref.get_image()->get_size() : gool::size{-2, -2};
  }
};

TEST_F(MasterTreeIcons, FragmentsResolveFromAnyDocumentAtEveryResolution) {
  tool::handle<html::document> d = new html::document(tool::wchars(u"http://x/page.htm"), html::tag::id_html);
  struct {
    // A 100 dpi screen still gets the 16-pixel cells and a 120 dpi screen already gets the
    // 32-pixel ones, so the two middle rows pin where the choice of source changes.
    int dpi, cell;
  } cases[] = {{96, 16}, {100, 16}, {120, 32}, {240, 32}};
  for (auto& c : cases) {
    // Lives for one pass of the loop. The check after the loop expects a 16-pixel folder, so the
    // 240 of the last case must not outlast this object.
    image_test::screen_resolution screen(c.dpi);
    for (const char16_t* area : {u"collapsed", u"expanded", u"collapsed-rtl", u"folder", u"folder-open"})
      EXPECT_EQ(loaded_size(*d, area), (gool::size{c.cell, c.cell})) << c.dpi << " " << dom_test::utf8(area);
    // Reaches a fragment by grid position instead of by area name, and without an explicit
    // ensure_loaded() call.
    html::image_ref cell = d->get_image_map_fragment_by_cell(u"std-tree-icons", 2, 1);
    EXPECT_TRUE(cell.get_image() && cell.get_image()->is_valid()) << c.dpi;
  }
  // The built-in sheet has to parse without a single report, since a refused map would show up
  // here as text.
  EXPECT_EQ(messages, "");
  // The host extends the master: the built-in map is still there for every document.
  html::load_master_styles(tool::bytes(reinterpret_cast<const uint8_t*>("p { color: red }"), 16), true);
  // A new document is created after the change, so the lookup is also tested for one that did not
  // exist when the master was extended.
  tool::handle<html::document> later = new html::document(tool::wchars(u"http://x/later.htm"), html::tag::id_html);
  EXPECT_EQ(loaded_size(*later, u"folder"), (gool::size{16, 16}));
  // Replaced, not extended: the built-in maps go with the built-in sheet.
  html::load_master_styles(tool::bytes(reinterpret_cast<const uint8_t*>("p {}"), 4), false);
  tool::handle<html::document> other = new html::document(tool::wchars(u"http://x/other.htm"), html::tag::id_html);
  EXPECT_EQ(loaded_size(*other, u"folder"), (gool::size{-1, -1}));
}

}  // namespace
