// The view's debugging highlight in pixels: the picture tiled over the element's border box and
// nowhere else, the element's foreground still drawn; null or another view's element clears
// it; highlighting twice leaves one highlighter; a deleted element is no longer reported.
#include <gtest/gtest.h>

#include "html/behaviors/highlighted_ctl.h"
#include "html/paint/page_paint_fixture.h"
#include "html/view/view.h"

namespace {

using html::behavior::highlighted_ctl;

constexpr char highlighter_page[] =
    "<style>.lit { border-color: #444 } .pressed { behavior: button }</style>"
    "<div id=a style='margin:10px; padding:6px; border:3px solid #000; width:40px; height:30px; background:#00f;"
    " color:red; fill:red; foreground-image:path(M 0 0 L 8 0 L 8 8 L 0 8 Z); foreground-repeat:no-repeat;"
    " foreground-size:8px 8px'></div><div id=b style='margin:10px; height:20px; background:#0f0'></div>";

int highlighters_in(html::element* e) {
  int n = 0;
  for (html::ctl* c = e->behaviors.ptr(); c; c = c->next.ptr()) n += c->get_name() == tool::chars("highlighter");
  return n;
}

class Highlighter : public mswin::testing::PagePaintFixture {
protected:
  static constexpr int width = 200, height = 120;
  void SetUp() override {
    PagePaintFixture::SetUp();
    plain = page(highlighter_page, width, height);
  }
  html::view* view() { return doc_.view.ptr(); }
  html::element* a() { return doc_.by_id(u"a"); }
  tool::handle<gool::bitmap> shot() {
    view()->update(false);
    return repaint(width, height);
  }
  // The pixels that differ from the unhighlighted page, as a rectangle (empty when none), and
  // how many of them lie inside it.
  struct changes {
    gool::rect bounds{0, 0, 0, 0};
    int count = 0;
  };
  changes changed(gool::bitmap* b) {
    changes c;
    bool any = false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (at(b, x, y) == at(plain.ptr(), x, y)) continue;
        ++c.count;
        if (!any) c.bounds = {x, y, x + 1, y + 1};
        c.bounds.unite({x, y, x + 1, y + 1});
        any = true;
      }
    return c;
  }
  tool::handle<gool::bitmap> plain;
};

TEST_F(Highlighter, TilesTheBorderBoxOverTheElement) {
  ASSERT_TRUE(view()->highlight_element(a()));
  EXPECT_EQ(view()->get_highlighted_element(), a());
  tool::handle<gool::bitmap> lit = shot();
  gool::rect box = a()->border_box(view(), 4);
  ASSERT_EQ(box.width(), 40 + 2 * 6 + 2 * 3);
  changes c = changed(lit.ptr());
  EXPECT_EQ(c.bounds, box) << "the tile covers the border box and nothing else";
  // Every pixel of the box is tinted but the opaque ones of the foreground (an 8-pixel square
  // at its top left), which is drawn after the tile.
  int foreground = 0;
  for (int y = box.top; y < box.top + 8; ++y)
    for (int x = box.left; x < box.left + 8; ++x) foreground += at(plain.ptr(), x, y) == 0xFFFF0000u;
  EXPECT_GE(foreground, 6 * 6);
  EXPECT_EQ(c.count, box.width() * box.height() - foreground);
  EXPECT_EQ(at(lit.ptr(), box.left + 4, box.top + 4), 0xFFFF0000u) << "the foreground still shows";
  gool::argb border = at(lit.ptr(), box.left + 1, box.top + 1), background = at(lit.ptr(), box.right - 8, box.bottom - 8);
  EXPECT_GT(border & 0xFFFF00, 0x404000u) << "black under the yellow tile: " << std::hex << border;
  EXPECT_GT((background >> 16) & 0xFF, 0x40u) << "blue under the yellow tile: " << std::hex << background;
}

// Restyling the element, also to a new behavior list, leaves the mark on it: a style only
// takes away the behaviors it gave.
TEST_F(Highlighter, StaysThroughStyleChanges) {
  ASSERT_TRUE(view()->highlight_element(a()));
  gool::rect box = a()->border_box(view(), 4);
  for (const char16_t* cls : {u"lit", u"pressed", u""}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(cls)));
    a()->set_attribute(html::attribute::id_class, tool::ustring(cls), view());
    tool::handle<gool::bitmap> lit = shot();
    EXPECT_EQ(view()->get_highlighted_element(), a());
    EXPECT_EQ(highlighters_in(a()), 1);
    gool::argb inside = at(lit.ptr(), box.right - 8, box.bottom - 8);
    EXPECT_GT((inside >> 16) & 0xFF, 0x40u) << "still tinted: " << std::hex << inside;
  }
}

TEST_F(Highlighter, NullOrAnotherViewsElementClearsIt) {
  layout_test::laid_out other = layout_test::lay_out("<html><body><p id=o>o</p></body></html>", 100, 50);
  html::element* elsewhere = other.by_id(u"o");
  struct row {
    const char* what;
    html::element* subject;
  } rows[] = {{"null", nullptr}, {"another view's element", elsewhere}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(view()->highlight_element(a()));
    EXPECT_FALSE(view()->highlight_element(r.subject));
    EXPECT_EQ(view()->get_highlighted_element(), nullptr);
    EXPECT_EQ(highlighters_in(a()), 0);
    EXPECT_EQ(highlighters_in(elsewhere), 0);
    EXPECT_EQ(changed(shot().ptr()).count, 0) << "nothing is tinted";
  }
}

TEST_F(Highlighter, MovesAndIsNeverTwiceInAChain) {
  html::element* b = doc_.by_id(u"b");
  ASSERT_TRUE(view()->highlight_element(a()));
  ASSERT_TRUE(view()->highlight_element(a()));
  EXPECT_EQ(highlighters_in(a()), 1);
  ASSERT_TRUE(view()->highlight_element(b));
  EXPECT_EQ(highlighters_in(a()), 0);
  EXPECT_EQ(highlighters_in(b), 1);
  EXPECT_EQ(changed(shot().ptr()).bounds, b->border_box(view(), 4));
}

TEST_F(Highlighter, ADeletedElementReadsNull) {
  tool::weak_handle<html::element> watched(a());
  ASSERT_TRUE(view()->highlight_element(a()));
  a()->remove_from_parent(true, view());
  view()->update(false);
  ASSERT_EQ(watched.ptr(), nullptr) << "the element is gone";
  EXPECT_EQ(view()->get_highlighted_element(), nullptr);
  EXPECT_FALSE(view()->highlight_element(nullptr));
}

TEST(HighlighterControl, Identity) {
  tool::handle<highlighted_ctl> h(new highlighted_ctl());
  EXPECT_EQ(h->get_name(), tool::chars("highlighter"));
  EXPECT_EQ(h->get_type(), 1);
  EXPECT_FALSE(h->is_atomic(nullptr)) << "a highlighted element is edited as it would be without the mark";
}

}  // namespace
