// Counter markers of ordered lists in pixels: the generated ::marker text beside each item's
// first line, in the item's colour, showing the number its place, "start", "value" and the
// numbering type give; and the box tree of the generated markers.
#include <string>
#include <vector>

#include "html/dom/image_rec.h"
#include "html/layout/box_tree_dump.h"
#include "html/layout/marker_element.h"
#include "html/markup/tags.h"
#include "html/paint/list_marker.h"
#include "html/paint/text_paint_fixture.h"

namespace mswin::testing {
namespace {

class ListMarkerNumbers : public OnEachBackEnd<TextPaint> {
protected:
  // The list at the left of a 240 x h page, its items' start edge at x 40.
  tool::handle<gool::bitmap> list(const std::string& ol_attributes, const std::string& items, int h = 120,
                                  const std::string& ol_style = "") {
    return page("<ol id=o style='margin:0 0 0 40px;padding:0;font:20px DejaVu Sans;" + ol_style + "' " +
                    ol_attributes + ">" + items + "</ol>",
                240, h);
  }
  // Ink left of the items within the item's own rows.
  ink_box marker_ink(gool::bitmap* b, html::element* item) {
    gool::rect box = item->border_box(doc_.view.ptr(), 1);
    return ink(b, inked, {0, box.top, 40, box.bottom});
  }
  // The ink of the text alone in a paragraph of the list's font.
  ink_box text_ink(const std::string& text) {
    auto b = page("<p style='font:20px DejaVu Sans'>" + text + "</p>", 240, 40);
    return ink(b.ptr(), inked);
  }
};

TEST_P(ListMarkerNumbers, NumbersStartValuesAndTypes) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* what;
    std::string attributes, style;
    std::vector<std::string> values;  // "value" of each item, empty for none
    std::vector<std::string> shown;
  } rows[] = {
      {"decimal", "", "", {"", "", ""}, {"1.", "2.", "3."}},
      {"start and value", "start=5", "", {"", "10", ""}, {"5.", "10.", "11."}},
      {"lower roman", "start=4", "list-style-type:lower-roman", {"", ""}, {"iv.", "v."}},
      {"lower alpha", "type=a start=26", "", {"", ""}, {"z.", "aa."}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<ink_box> expected;
    for (const std::string& t : r.shown) expected.push_back(text_ink(t));
    std::string items;
    for (size_t i = 0; i < r.values.size(); ++i)
      items += "<li id=i" + std::to_string(i) + (r.values[i].empty() ? "" : " value=" + r.values[i]) + ">mmm</li>";
    auto b = list(r.attributes, items, 120, r.style);
    for (size_t i = 0; i < r.shown.size(); ++i) {
      std::u16string id = u"i" + std::u16string(1, char16_t(u'0' + i));
      html::element* item = doc_.by_id(id.c_str());
      ink_box m = marker_ink(b.ptr(), item);
      ASSERT_FALSE(m.empty()) << r.shown[i];
      // The same glyphs as the text alone: width and height of the ink agree.
      EXPECT_NEAR(m.right - m.left, expected[i].right - expected[i].left, 1) << r.shown[i];
      EXPECT_NEAR(m.bottom - m.top, expected[i].bottom - expected[i].top, 1) << r.shown[i];
      // Beside the first line: on its baseline, ending a little before the box.
      int base = baseline(id.c_str());
      EXPECT_NEAR(m.bottom, base, 1) << r.shown[i];
      EXPECT_LE(m.right, 36);
      EXPECT_GE(m.right, 26);
    }
  }
}

TEST_P(ListMarkerNumbers, MarkersStayBesideTheFirstLineOfPaddedItems) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* marker;  // the list's style type, or "image" for a list-style image
    const char* item_style;
  } rows[] = {
      {"decimal", ""},
      {"decimal", "padding-top:20px"},
      {"decimal", "border-top:10px solid white;padding-top:6px"},
      {"disc", "padding-top:20px"},
      {"square", "border-top:10px solid white;padding-top:6px"},
      {"image", "padding-top:20px"},
  };
  tool::handle<gool::bitmap> picture(new gool::bitmap({6, 4}, true, true));
  picture->fill(blue);
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.marker) + " " + r.item_style);
    bool image = std::string(r.marker) == "image";
    auto b = list("", std::string("<li id=a style='") + r.item_style + "'>mmm</li>", 120,
                  std::string("list-style-type:") + (image ? "disc" : r.marker));
    html::element* item = doc_.by_id(u"a");
    if (image) {
      const_cast<html::style*>(item->get_style(doc_.view.ptr()))->list_style_image.rec =
          new html::image_rec(tool::string("m.png"), picture.ptr());
      b = repaint(240, 120);
    }
    ink_box marker = marker_ink(b.ptr(), item);
    gool::rect box = item->border_box(doc_.view.ptr(), 1);
    ink_box text = ink(b.ptr(), inked, {40, box.top, 240, box.bottom});
    ASSERT_FALSE(marker.empty());
    ASSERT_FALSE(text.empty());
    if (std::string(r.marker) == "decimal") {
      // "1." and "mmm" have no descenders: both end on the line's baseline.
      EXPECT_NEAR(marker.bottom, text.bottom, 1);
    } else {
      // Bullets and pictures centre on the line, across the x-height of "mmm".
      EXPECT_GE(marker.top, text.top - 6);
      EXPECT_LE(marker.bottom, text.bottom + 1);
    }
  }
}

TEST_P(ListMarkerNumbers, MarkerColourFollowsTheItem) {
  ASSERT_NE(app(), nullptr);
  // No colour anywhere: the initial black, as the text shows, not transparent.
  auto b = list("", "<li id=a>mmm</li><li id=b style='color:red'>mmm</li>"
                    "<li id=c style='color:red;list-marker-color:blue'>mmm</li>");
  ink_box plain = marker_ink(b.ptr(), doc_.by_id(u"a"));
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(ink(b.ptr(), greyish, {0, plain.top, 40, plain.bottom}).count, plain.count);
  ink_box red_ink = marker_ink(b.ptr(), doc_.by_id(u"b"));
  ASSERT_FALSE(red_ink.empty());
  EXPECT_EQ(ink(b.ptr(), reddish, {0, red_ink.top, 40, red_ink.bottom}).count, red_ink.count);
  ink_box blue_ink = marker_ink(b.ptr(), doc_.by_id(u"c"));
  ASSERT_FALSE(blue_ink.empty());
  EXPECT_EQ(ink(b.ptr(), bluish, {0, blue_ink.top, 40, blue_ink.bottom}).count, blue_ink.count);
}

TEST_P(ListMarkerNumbers, RightToLeftMarkersGoRightOfTheBox) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<ol style='margin:0 40px 0 0;padding:0;direction:rtl;font:20px DejaVu Sans'>"
                "<li id=a>mmm</li></ol>",
                240, 40);
  gool::rect box = doc_.by_id(u"a")->border_box(doc_.view.ptr(), 1);
  ink_box m = ink(b.ptr(), inked, {200, box.top, 240, box.bottom});
  ASSERT_FALSE(m.empty());
  EXPECT_GE(m.left, 204);
}

TEST_P(ListMarkerNumbers, ImageMarkerCentresOnTheFirstLine) {
  ASSERT_NE(app(), nullptr);
  // A padded item: the line starts below the padding, and so does the image beside it.
  page("<ol style='margin:0 0 0 40px;padding:0;font:20px DejaVu Sans'><li id=a style='padding-top:20px'>mmm</li></ol>",
       240, 60);
  html::element* item = doc_.by_id(u"a");
  tool::handle<gool::bitmap> img(new gool::bitmap({6, 4}, true, true));
  img->fill(blue);
  const_cast<html::style*>(item->get_style(doc_.view.ptr()))->list_style_image.rec = new html::image_rec(tool::string("m.png"), img.ptr());
  auto b = repaint(240, 60);
  int32_t top = 0, height = 0, base = 0;
  ASSERT_TRUE(item->get_first_line_metrics(doc_.view.ptr(), top, height, base));
  ink_box m = ink(b.ptr(), [](gool::argb c) { return near(c, blue, 8); });
  ASSERT_EQ(m.count, 24);
  gool::point at = item->get_position_in_view(doc_.view.ptr());
  EXPECT_EQ(m.top, at.y + top + (height - 4) / 2);
}

TEST_P(ListMarkerNumbers, GeneratedMarkersAsBoxes) {
  ASSERT_NE(app(), nullptr);
  list("start=9", "<li id=i0>mmm</li><li id=i1 value=100>mmm</li>");
  std::string dump;
  for (const char16_t* id : {u"i0", u"i1"}) {
    html::list_marker* m = html::list_marker_of(doc_.by_id(id));
    ASSERT_TRUE(m && m->marker_element);
    EXPECT_EQ(m->marker_element->tag_id(), html::tag::id_marker);
    EXPECT_EQ(m->marker_element->parent(), doc_.by_id(id));
    dump += box_tree::dump(doc_.view.ptr(), m->marker_element.ptr());
  }
  // GDI's font metrics are whole pixels: its lines are a pixel taller than DirectWrite's.
  EXPECT_EQ(box_tree::compare_with_file(on_gdiplus() ? "list_markers_gdi" : "list_markers", dump), "");
  // Painting again reuses the laid-out markers: nothing is made per paint.
  html::element* made = html::list_marker_of(doc_.by_id(u"i1"))->marker_element.ptr();
  repaint(240, 120);
  EXPECT_EQ(html::list_marker_of(doc_.by_id(u"i1"))->marker_element.ptr(), made);
  // An empty text makes a marker without children that is still a text block.
  html::element_handle empty = html::create_marker_element(doc_.by_id(u"i0"), doc_.view.ptr(), {});
  EXPECT_TRUE(empty->is_text_block());
  EXPECT_EQ(empty->child_count(), 0);
  int32_t top = 0, height = 0, base = 0;
  EXPECT_FALSE(empty->get_first_line_metrics(doc_.view.ptr(), top, height, base));
}

INSTANTIATE_ON_EACH_BACK_END(ListMarkerNumbers);

}  // namespace
}  // namespace mswin::testing
