// List markers: numbering texts, item numbers with "start" and "value" (saturated to 32 bits,
// found once per item in a paint), and bullets and image markers drawn in pixels beside the box.
#include "html/paint/list_marker.h"

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/image_rec.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d_surface_fixture.h"
#include "support/strings.h"
#include "support/thread_cpu_time.h"

namespace mswin::testing {
namespace {

tool::ustring list_marker_wide(const char* ascii) {
  tool::ustring out;
  for (const char* p = ascii; *p; ++p) out += char16_t(*p);
  return out;
}

TEST(ListMarkerText, NumberingTextsByType) {
  using namespace html::list_type;
  struct row {
    int32_t type;
    int64_t number;
    const char* text;
  } rows[] = {
      {decimal, 5, "5."},          {decimal, -3, "-3."},           {decimal, 0, "0."},
      {html::list_type::index, 7, "7"},             {lower_roman, 4, "iv."},        {lower_roman, 1994, "mcmxciv."},
      {upper_roman, 4000, "MV_."}, {lower_roman, 3999999, nullptr}, {lower_roman, 4000000, "???."},
      {lower_alpha, 26, "z."},     {lower_alpha, 27, "aa."},       {upper_alpha, 53, "BA."},
      {lower_alpha, 0, "."},       {none, 3, ""},                  {disc, 3, ""},
      {tree_line, 3, ""},
  };
  for (const row& r : rows) {
    std::string text = test_support::ascii(html::list_marker_text(r.type, r.number));
    if (r.text)
      EXPECT_EQ(text, r.text) << r.type << " " << r.number;
    else
      EXPECT_NE(text, "???.") << "the largest roman number";
  }
  EXPECT_EQ(html::list_marker_text(8226, 1), tool::ustring(u"\u2022"));
  EXPECT_EQ(html::list_marker_text(10, 1), tool::ustring(u"\n"));
  EXPECT_EQ(html::list_marker_text(0x1F600, 1), tool::ustring(u"\U0001F600"));
  for (int32_t bad : {0xD800, 0x110000, INT32_MAX}) EXPECT_TRUE(html::list_marker_text(bad, 1).is_empty()) << bad;
}

tool::handle<html::style> list_item_style(int32_t type) {
  tool::handle<html::style> s(new html::style());
  s->display = html::style::display_list_item;
  s->visibility = html::style::visible;
  s->list_style_type = type;
  s->font_size = html::length::from_int(16, html::length::px);
  s->color = gool::color_ref(0x0000FF);  // red, packed
  return s;
}

// An ordered list of items styled by their types, with attributes set by the caller.
struct numbered_list {
  html::element_handle list{new html::element(html::tag::id_div)};
  std::vector<html::element*> items;
  explicit numbered_list(const std::vector<int32_t>& types) {
    list->used_style = list_item_style(html::list_type::none);
    list->used_style->display = html::style::display_block;
    for (int32_t t : types) add(t);
  }
  // Styles are set after insertion, which drops them.
  void add(int32_t type) {
    html::element_handle item(new html::element(html::tag::id_div));
    list->append_child(item, nullptr);
    item->used_style = list_item_style(type);
    item->layout = new html::layout_data();
    items.push_back(item.ptr());
  }
  std::vector<int32_t> numbers() {
    std::vector<int32_t> out;
    for (html::element* e : items) out.push_back(e->list_item_number());
    return out;
  }
};

TEST(ListItemNumber, StartValueAndRunsOfOneType) {
  using html::attribute::id_start;
  using html::attribute::id_value;
  constexpr int32_t d = html::list_type::decimal, r = html::list_type::lower_roman;
  struct row {
    const char* what;
    std::vector<int32_t> types;
    const char* start;
    int value_at;
    const char* value;
    std::vector<int32_t> expected;
  } rows[] = {
      {"plain", {d, d, d}, nullptr, -1, nullptr, {1, 2, 3}},
      {"start 5", {d, d, d}, "5", -1, nullptr, {5, 6, 7}},
      {"value 10 goes on", {d, d, d}, nullptr, 0, "10", {10, 11, 12}},
      {"a value adds to the start", {d, d, d}, "5", 1, "10", {5, 14, 15}},
      {"a value of 0 counts as none", {d, d}, nullptr, 1, "0", {1, 2}},
      {"another type breaks the run", {d, d, r, d}, "3", -1, nullptr, {3, 4, 3, 3}},
      {"start beyond 64 bits saturates", {d, d}, "99999999999999999999999", -1, nullptr, {INT32_MAX, INT32_MAX}},
      {"negative start", {d, d}, "-2147483648", -1, nullptr, {INT32_MIN, INT32_MIN + 1}},
      {"unreadable start", {d, d}, "five", -1, nullptr, {1, 2}},
      {"value near the top", {d, d}, nullptr, 0, " 2147483647", {INT32_MAX, INT32_MAX}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    numbered_list l(c.types);
    if (c.start) l.list->attributes.set(id_start, list_marker_wide(c.start));
    if (c.value_at >= 0) l.items[size_t(c.value_at)]->attributes.set(id_value, list_marker_wide(c.value));
    // Set without the change notifications that would forget the numbers found before.
    html::forget_list_numbers();
    EXPECT_EQ(l.numbers(), c.expected);
  }
}

TEST(ListItemNumber, NumberingInOrderWalksTheListOnce) {
  std::vector<int32_t> types(20000, html::list_type::decimal);
  numbered_list l(types);
  // Each item starts from the number its predecessor found.
  std::vector<int32_t> first = l.numbers();
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], int32_t(i + 1));
  // After an edit the items are numbered afresh.
  l.items[0]->attributes.set(html::attribute::id_value, tool::ustring(u"100"));
  html::forget_list_numbers();
  EXPECT_EQ(l.items.back()->list_item_number(), int32_t(100 + types.size() - 1));
  EXPECT_EQ(l.items[1]->list_item_number(), 101);
}

TEST(ListItemNumber, NumberingBackwardsKeepsWhatOneWalkFound) {
  // Numbering from the end of a long list towards its start, as repaints of a list scrolled up
  // from its end do: one walk back, then every earlier item knows its number. Walking back
  // again for each item would take minutes.
  std::vector<int32_t> types(20000, html::list_type::decimal);
  numbered_list l(types);
  l.list->attributes.set(html::attribute::id_start, tool::ustring(u"3"));
  html::forget_list_numbers();
  double started = test_support::thread_cpu_seconds();
  for (size_t i = l.items.size(); i-- > 0;) ASSERT_EQ(l.items[i]->list_item_number(), int32_t(i + 3)) << i;
  EXPECT_LT(test_support::thread_cpu_seconds() - started, 3.0);
  // An edit invalidates the kept numbers.
  l.items[10000]->attributes.set(html::attribute::id_value, tool::ustring(u"7"));
  html::forget_list_numbers();
  EXPECT_EQ(l.items.back()->list_item_number(), 2 + 7 + 9999) << "the start adds to a value";
  EXPECT_EQ(l.items[9999]->list_item_number(), 10002);
}

class ListMarkerPixels : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  void SetUp() override {
    OnEachBackEnd::SetUp();
    ASSERT_NE(app(), nullptr);
  }
  // One item with a 20 px start margin, its box 100 x 20 with its origin at (40, 10).
  tool::handle<gool::bitmap> marker(int32_t type, bool rtl = false, int32_t margin = 20,
                                    gool::image* img = nullptr) {
    numbered_list l(std::vector<int32_t>{type});
    html::element* item = l.items[0];
    item->layout->content_width = 100;
    item->layout->content_height = 20;
    item->layout->margins[rtl ? 2 : 0] = margin;
    if (rtl) item->used_style->direction = 1;
    if (img) item->used_style->list_style_image.rec = new html::image_rec(tool::string("m.png"), img);
    return draw(200, 40, white, [&](gool::graphics& g) { item->draw_list_marker(nullptr, &g, {40, 10}); });
  }
  static int inked(gool::bitmap* b) {
    int n = 0;
    for (int y = 0; y < b->height(); ++y)
      for (int x = 0; x < b->width(); ++x) n += !near(at(b, x, y), white, 40);
    return n;
  }
};

TEST_P(ListMarkerPixels, BulletsHangInTheGutter) {
  // Font size 16: o = 4. Left to right the centre is 40 - (4 + 20) / 2 = 28; the first line
  // has no height before text layout, so it lies on the box's top at y 10.5.
  auto disc = marker(html::list_type::disc);
  EXPECT_PIXEL(disc.ptr(), 28, 10, red);
  EXPECT_PIXEL(disc.ptr(), 34, 10, white);
  EXPECT_PIXEL(disc.ptr(), 28, 16, white);
  auto circle = marker(html::list_type::circle);
  EXPECT_PIXEL(circle.ptr(), 28, 10, white);
  EXPECT_FALSE(near(at(circle.ptr(), 31, 10), white, 40)) << "the ring";
  auto square = marker(html::list_type::square);
  EXPECT_PIXEL(square.ptr(), 27, 9, red);
  EXPECT_PIXEL(square.ptr(), 32, 10, white);
  // Right to left: beside the right edge, 140 + (20 - 4) / 2 = 148.
  auto rtl = marker(html::list_type::disc, true);
  EXPECT_PIXEL(rtl.ptr(), 148, 10, red);
  EXPECT_PIXEL(rtl.ptr(), 28, 10, white);
  // No gutter anywhere still leaves 10 px: 40 - (4 + 10) / 2 = 33.
  auto narrow = marker(html::list_type::disc, false, 0);
  EXPECT_PIXEL(narrow.ptr(), 33, 10, red);
  // "none" and text markers without text layout paint nothing here.
  for (int32_t t : {int32_t(html::list_type::none), int32_t(html::list_type::decimal), int32_t(8226)})
    EXPECT_EQ(inked(marker(t).ptr()), 0) << t;
}

TEST_P(ListMarkerPixels, TheImageWinsOverTheType) {
  tool::handle<gool::bitmap> img(new gool::bitmap({6, 4}, true, true));
  img->fill(blue);
  // x = 40 - (20 + 6) / 2 = 27; y = box top 10 + (0 - 4) / 2 = 8.
  auto b = marker(html::list_type::disc, false, 20, img.ptr());
  EXPECT_PIXEL(b.ptr(), 27, 8, blue);
  EXPECT_PIXEL(b.ptr(), 32, 11, blue);
  EXPECT_PIXEL(b.ptr(), 33, 11, white);
  EXPECT_PIXEL(b.ptr(), 26, 8, white);
  EXPECT_EQ(inked(b.ptr()), 24);
}

TEST(ListMarkerRecord, TextIsRemadeOnlyWhenTypeOrNumberChange) {
  numbered_list l(std::vector<int32_t>{html::list_type::lower_alpha, html::list_type::lower_alpha});
  html::list_marker* m = html::list_marker_of(l.items[1]);
  ASSERT_TRUE(m);
  EXPECT_EQ(html::list_marker_of(l.items[1]), m);
  EXPECT_TRUE(m->update(html::list_type::lower_alpha, 27));
  EXPECT_EQ(test_support::ascii(m->text), "aa.");
  EXPECT_FALSE(m->update(html::list_type::lower_alpha, 27));
  EXPECT_TRUE(m->update(html::list_type::upper_roman, 27));
  EXPECT_EQ(test_support::ascii(m->text), "XXVII.");
  html::element_handle bare(new html::element(html::tag::id_div));
  EXPECT_EQ(html::list_marker_of(bare.ptr()), nullptr) << "no layout data of its own";
}

INSTANTIATE_ON_EACH_BACK_END(ListMarkerPixels);

}  // namespace
}  // namespace mswin::testing
