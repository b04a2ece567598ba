// Image maps: areas cut from a grid by the items of a definition (and the definitions rejected
// whole), the source chosen for the screen's resolution, and fragments by cell and by name,
// checked by their pixel rectangles and by the colours they show, also when mirrored,
// transposed or filtered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dom_fixture.h"
#include "gool/image_filter.h"
#include "html/dom/document.h"
#include "html/dom/image_map.h"
#include "html/view/current_view.h"
#include "document_image_fixture.h"
#include "support/strings.h"

namespace {

using html::image_map;
using html::image_map_fragment;
using image_test::cell_color;
using image_test::cells_bitmap;
using image_test::screen_resolution;

tool::handle<html::document> image_map_document() { return new html::document(tool::wchars(u"http://x/page.htm"), 66); }

std::vector<std::string> image_map_split(const std::string& text, char at) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (size_t from = 0;;) {
    size_t cut = text.find(at, from);
    out.push_back(text.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
    if (cut == std::string::npos) return out;
    from = cut + 1;
  }
}

// Items written as "a|b|c,7|d": "|" between items, "," between an item's parts. A part that is
// a number becomes an integer (64-bit when it does not fit 32 bits), one with a "." a float,
// "#5" a number in the name's place, "-" an empty item, and any other part a name.
std::vector<tool::value> image_map_items(const std::string& text) {
  std::vector<tool::value> items;
  for (const std::string& item : image_map_split(text, '|')) {
    std::vector<tool::value> parts;
    for (const std::string& part : image_map_split(item == "-" ? std::string() : item, ',')) {
      if (part.find('.') != std::string::npos) {
        parts.push_back(tool::value::make_float(std::stod(part)));
      } else if (part[0] == '#') {
        parts.push_back(tool::value::make_int(std::stoi(part.substr(1))));
      } else if ((part[0] >= '0' && part[0] <= '9') || part[0] == '-') {
        long long n = std::stoll(part);
        parts.push_back(n == int32_t(n) ? tool::value::make_int(int32_t(n)) : tool::value::make_int64(n));
      } else {
        parts.push_back(tool::value::make_symbol(dom_test::utf16(part).to_slice()));
      }
    }
    items.push_back(tool::value::make_array_of(tool::slice<tool::value>(parts.data(), parts.size())));
  }
  return items;
}

// "name=(x0,y0,x1,y1)" for every area in definition order; "rejected" for no map.
std::string image_map_areas(const image_map* m) {
  if (!m) return "rejected";
  std::string out;
  tool::array<tool::ustring> names = m->areas.keys();
  for (size_t i = 0; i < names.length(); ++i) {
    gool::rect r = m->areas.value_at(int64_t(i));
    out += (out.empty() ? "" : " ") + dom_test::utf8(names[i].to_slice()) + "=(" + std::to_string(r.left) + "," +
           std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
  }
  return out;
}

std::string image_map_rect_text(gool::rect r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST(ImageMap, ItemsCutAreasFromTheGridOrRejectTheDefinition) {
  struct {
    int columns, rows;
    const char* items;
    const char* areas;
  } cases[] = {
      {4, 2, "a|b|c,7|d", "a=(0,0,1,1) b=(1,0,2,1) c=(2,1,3,2) d=(3,1,4,2) =(0,0,4,2)"},
      {4, 2, "x,3,2,2,1", "x=(2,1,4,2) =(0,0,4,2)"},
      {4, 2, "x,4,1|y", "x=(3,0,4,1) y=(0,1,1,2) =(0,0,4,2)"},
      {4, 2, "a|a,2,2", "a=(1,1,2,2) =(0,0,4,2)"},
      {4, 2, "whole,1,1,4,2", "whole=(0,0,4,2) =(0,0,4,2)"},
      {0, 0, "a", "a=(0,0,1,1) =(0,0,1,1)"},
      {4, 2, "", "=(0,0,4,2)"},
      {4, 2, "x,4,2,2,1", "rejected"},
      {4, 2, "x,0", "rejected"},
      {4, 2, "x,9", "rejected"},
      {4, 2, "a|b|c|d|e|f|g|h|i", "rejected"},
      {4, 2, "-", "rejected"},
      {4, 2, "#5", "rejected"},
      {4, 2, "x,1,2,3", "rejected"},
      {4, 2, "x,1,1,1,1,1", "rejected"},
      {4, 2, "x,1.5", "rejected"},
      {4, 2, "x,1,1,0,1", "rejected"},
      // Numbers from the sheet that overflow 32 bits land outside the grid.
      {4, 2, "x,2147483647", "rejected"},
      {4, 2, "x,-2147483648", "rejected"},
      {4, 2, "x,4294967297", "rejected"},
      {4, 2, "x,2147483647,2147483647", "rejected"},
      {4, 2, "x,4,2147483647|y", "rejected"},
      {4, 2, "x,2,1,2147483647,1", "rejected"},
      {2147483647, 2147483647, "x,2147483647,2147483647,1,1", "x=(2147483646,2147483646,2147483647,2147483647) "
                                                               "=(0,0,2147483647,2147483647)"},
      {2147483647, 2, "x,2147483647,2,2147483647,1", "rejected"},
  };
  for (auto& c : cases) {
    tool::handle<html::document> d = image_map_document();
    std::vector<tool::value> items = image_map_items(c.items);
    int32_t columns = c.columns, rows = c.rows;
    tool::handle<image_map> m =
        image_map::build(*d, {}, columns, rows, tool::slice<tool::value>(items.data(), items.size()));
    EXPECT_EQ(image_map_areas(m.ptr()), c.areas) << c.items << " on " << c.columns << "x" << c.rows;
    EXPECT_GE(columns, 1);
    EXPECT_GE(rows, 1);
  }
}

TEST(ImageMap, ARejectedDefinitionKeepsTheEarlierMap) {
  tool::handle<html::document> d = image_map_document();
  std::vector<tool::value> good = image_map_items("a"), bad = image_map_items("a,9");
  int32_t columns = 4, rows = 2;
  ASSERT_TRUE(d->define_image_map(u"icons", {}, columns, rows, tool::slice<tool::value>(good.data(), good.size())));
  tool::handle<image_map> first = d->find_image_map(u"icons");
  EXPECT_FALSE(d->define_image_map(u"icons", {}, columns, rows, tool::slice<tool::value>(bad.data(), bad.size())));
  EXPECT_EQ(d->find_image_map(u"icons"), first);
  // A new definition replaces the map; fragments made earlier keep the old one.
  html::image_ref old_fragment = d->get_image_map_fragment_by_name(u"icons", u"a");
  ASSERT_TRUE(d->define_image_map(u"icons", {}, columns, rows, tool::slice<tool::value>(good.data(), good.size())));
  EXPECT_NE(d->find_image_map(u"icons"), first);
  EXPECT_EQ(static_cast<image_map_fragment*>(old_fragment.get_image())->map, first);
  // No map of that name: two null handles.
  html::image_ref none = d->get_image_map_fragment_by_cell(u"nothing", 1, 1);
  EXPECT_TRUE(!none.rec && !none.base);
}

// Sources at 96 and 192 pixels per inch and one without a resolution, each a picture of its
// own width.
// A view with a resolution of its own.
class image_map_view : public html::view {
public:
  gool::resolution_provider& get_resolution_provider() override { return provider; }
  gool::_resolution_provider provider;
};

TEST(ImageMap, TheSourceSuitsTheScreenResolution) {
  tool::handle<html::document> d = image_map_document();
  html::image_map_source_def defs[] = {{"http://x/any.png", 0}, {"http://x/192.png", 192}, {"http://x/96.png", 96}};
  int32_t columns = 1, rows = 1;
  tool::handle<image_map> m = image_map::build(*d, tool::slice<html::image_map_source_def>(defs, 3), columns, rows, {});
  ASSERT_TRUE(m);
  d->get_image_record("any.png").rec->image = cells_bitmap(1, 1, 3, 1);
  d->get_image_record("192.png").rec->image = cells_bitmap(1, 1, 2, 1);
  d->get_image_record("96.png").rec->image = cells_bitmap(1, 1, 1, 1);
  struct {
    int dpi, width;
  } cases[] = {{72, 1}, {96, 1}, {120, 2}, {192, 2}, {240, 3}};
  for (auto& c : cases) {
    screen_resolution screen(c.dpi);
    EXPECT_EQ(m->get_size().width, c.width) << c.dpi << " dpi";
  }
  // Without the unresolved source, the last one serves every resolution above it.
  tool::handle<image_map> two = image_map::build(*d, tool::slice<html::image_map_source_def>(defs + 1, 2), columns, rows, {});
  {
    screen_resolution screen(240);
    EXPECT_EQ(two->get_size().width, 2);
  }
  // The resolution of the view whose work runs on the thread goes before the screen's.
  tool::handle<image_map_view> v = new image_map_view();
  v->provider.set_resolution(120, 120);
  html::current_view_scope scope(v.ptr());
  EXPECT_EQ(m->get_size().width, 2);
}

struct ImageMapFragments : ::testing::Test {
  // A 4 x 2 grid of 10 x 20 pixel cells, at any resolution.
  ImageMapFragments() {
    std::vector<tool::value> items = image_map_items("first|second|wide,2,2,3,1");
    html::image_map_source_def source{"http://x/cells.png", 0};
    int32_t columns = 4, rows = 2;
    EXPECT_TRUE(d->define_image_map(u"grid", tool::slice<html::image_map_source_def>(&source, 1), columns, rows,
                                    tool::slice<tool::value>(items.data(), items.size())));
    d->get_image_record("cells.png").rec->image = cells_bitmap(4, 2, 10, 20);
  }
  image_map_fragment* by_cell(int column, int row) {
    return static_cast<image_map_fragment*>(d->get_image_map_fragment_by_cell(u"grid", column, row).get_image());
  }
  image_map_fragment* by_name(const char16_t* name) {
    return static_cast<image_map_fragment*>(d->get_image_map_fragment_by_name(u"grid", name).get_image());
  }
  // The colour the fragment shows all over, or 0 when it is not one colour.
  static gool::argb shown_color(gool::image* img) {
    gool::argb c = 0;
    gool::size sz = img->get_size();
    return img->get_uniform_color({0, 0, sz.width, sz.height}, c) ? c : 0;
  }
  tool::handle<html::document> d = image_map_document();
};

TEST_F(ImageMapFragments, RectanglesByCellAndByName) {
  struct {
    image_map_fragment* fragment;
    const char* rect;
    bool valid;
  } cases[] = {
      {by_cell(1, 1), "0,0,10,20", true},
      {by_cell(4, 2), "30,20,40,40", true},
      {by_cell(2, 1), "10,0,20,20", true},
      {by_cell(5, 1), "0,0,0,0", false},
      {by_cell(0, 1), "0,0,0,0", false},
      {by_cell(1, INT32_MIN + 1), "0,0,0,0", false},
      {by_cell(2147483647, 2147483647), "0,0,0,0", false},
      {by_name(u"second"), "10,0,20,20", true},
      {by_name(u"wide"), "10,20,40,40", true},
      {by_name(u""), "0,0,40,40", true},
      {by_name(u"unknown"), "0,0,0,0", false},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(c.fragment);
    SCOPED_TRACE(c.rect);
    EXPECT_EQ(image_map_rect_text(c.fragment->pixel_rect()), c.rect);
    EXPECT_EQ(c.fragment->is_valid(), c.valid);
    gool::rect r = c.fragment->pixel_rect();
    EXPECT_EQ(c.fragment->get_size(), (gool::size{r.right - r.left, r.bottom - r.top}));
  }
  EXPECT_EQ(d->find_image_map(u"grid")->get_size(), (gool::size{40, 40}));
  // A fragment is made once per key and kept as a record.
  EXPECT_EQ(by_cell(2, 1), by_cell(2, 1));
  EXPECT_TRUE(d->image_records.exists(tool::string("grid(2,1)")));
  EXPECT_TRUE(d->image_records.exists(tool::string("grid(second)")));
}

// Turns every pixel the colour it holds.
class image_map_paint_filter : public gool::image_filter {
public:
  explicit image_map_paint_filter(gool::argb c) : color(c) {}
  void apply(gool::bitmap& b) const override {
    for (gool::argb& p : b.pixels_for_write()) p = color;
  }
  int type_code() const override { return 0; }
  tool::handle<gool::image_filter> clone() const override { return new image_map_paint_filter(color); }
  bool equals(const gool::image_filter& o) const override {
    return static_cast<const image_map_paint_filter&>(o).color == color;
  }
  void to_css_text(tool::array<char16_t>&) const override {}
  gool::argb color;
};

TEST_F(ImageMapFragments, MirroredTransposedAndFilteredFragmentsKeepTheirCell) {
  image_map_fragment* cell = by_cell(2, 1);
  ASSERT_EQ(shown_color(cell), cell_color(1, 0));
  tool::handle<gool::image> mirrored = cell->get_mirrored();
  tool::handle<gool::image> transposed = cell->get_transposed();
  tool::handle<gool::image> both = mirrored->get_transposed();
  tool::handle<gool::image_filter> paint = new image_map_paint_filter(0xFF123456u);
  tool::handle<gool::image> filtered = mirrored->get_filtered(paint.ptr());
  struct {
    gool::image* img;
    const char* rect;
    int orientation;
    gool::argb color;
  } cases[] = {
      {mirrored.ptr(), "20,0,30,20", image_map_fragment::mirrored, cell_color(1, 0)},
      {transposed.ptr(), "0,10,20,20", image_map_fragment::transposed, cell_color(1, 0)},
      {both.ptr(), "0,10,20,20", image_map_fragment::transposed, cell_color(1, 0)},
      {filtered.ptr(), "20,0,30,20", image_map_fragment::mirrored, 0xFF123456u},
  };
  for (auto& c : cases) {
    auto* f = static_cast<image_map_fragment*>(c.img);
    SCOPED_TRACE(c.rect);
    EXPECT_EQ(f->column, 2);
    EXPECT_EQ(f->row, 1);
    EXPECT_EQ(f->orientation, c.orientation);
    EXPECT_EQ(image_map_rect_text(f->pixel_rect()), c.rect);
    EXPECT_EQ(shown_color(f), c.color);
  }
  // The filter works on a copy: the source picture and the plain fragment are unchanged.
  EXPECT_EQ(shown_color(cell), cell_color(1, 0));
  EXPECT_EQ(static_cast<image_map_fragment*>(filtered.ptr())->filter, paint);
  // A mirrored cell (1, 1) of the 4-column grid covers the last column of the mirrored picture.
  EXPECT_EQ(image_map_rect_text(static_cast<image_map_fragment*>(by_cell(1, 1)->get_mirrored().ptr())->pixel_rect()), "30,0,40,20");
}

TEST(ImageMap, AnswersAsAnImageOfItsOwnType) {
  tool::handle<html::document> d = image_map_document();
  int32_t columns = 1, rows = 1;
  tool::handle<image_map> m = image_map::build(*d, {}, columns, rows, {});
  void* out = nullptr;
  EXPECT_TRUE(m->query_by_type_name("html.image_map", &out) && out == static_cast<gool::image*>(m.ptr()));
  EXPECT_TRUE(m->query_by_type_name("gool.image", &out));
  EXPECT_FALSE(m->query_by_type_name("image.gool", &out));
  EXPECT_EQ(test_support::str(m->get_type_name()), "html.image_map");
  // Without a source picture: not valid, no size, nothing to draw from.
  EXPECT_FALSE(m->is_valid());
  EXPECT_EQ(m->get_size(), (gool::size{0, 0}));
  EXPECT_FALSE(m->render_to_bitmap(nullptr, {1, 1}));
  image_map_fragment f(m.ptr(), tool::ustring(), 1, 1);
  EXPECT_FALSE(f.is_valid());
  EXPECT_EQ(test_support::str(f.get_type_name()), "html.image_map_fragment");
}

TEST(ImageRef, ResetRefersToTheSharedEmptyRecord) {
  html::image_ref a, b;
  a.base = new html::image_rec();
  a.reset();
  b.reset();
  ASSERT_TRUE(a.rec);
  EXPECT_EQ(a.rec, b.rec);
  EXPECT_FALSE(a.base);
  EXPECT_EQ(a.rec->state, 255);
  EXPECT_FALSE(a.rec->image);
  EXPECT_TRUE(a.rec->url.is_empty());
  EXPECT_FALSE(a.ensure_loaded(nullptr, nullptr));
}

}  // namespace
