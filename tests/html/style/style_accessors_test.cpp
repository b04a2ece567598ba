// The small accessors style code reaches through: scrollbars of the layout data, generated
// pseudo-elements, and device pixels to 1/96-inch units.
#include <gtest/gtest.h>

#include "gool/resolution_provider.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/markup/tags.h"
#include "html/style/css_content.h"
#include "html/style/style_interning.h"

namespace html {
namespace {

TEST(StyleAccessors, ScrollbarBoxesIncludeTheirEdges) {
  tool::handle<layout_data> d(new layout_data());
  EXPECT_FALSE(d->point_on_scrollbar({5, 5}));
  d->scroll.vertical = new scrollbar();
  d->scroll.vertical->box = gool::rect{90, 0, 100, 50};
  EXPECT_TRUE(d->point_on_scrollbar({100, 10})) << "the right edge";
  EXPECT_FALSE(d->point_on_scrollbar({101, 10}));
  EXPECT_EQ(d->hscrollbar(), nullptr);
}

TEST(StyleAccessors, GeneratedElementsWithoutReferences) {
  tool::handle<element> e(new element(tag::id_div));
  EXPECT_EQ(e->get_marker_element(), nullptr);
  css_content* g = e->get_css_content();
  g->marker = new element(tag::id_div);
  EXPECT_EQ(e->get_marker_element(), g->marker.ptr());
  EXPECT_EQ(e->get_shade_element(), nullptr);
}

TEST(StyleAccessors, PixelsToDips) {
  gool::resolution_provider& p = gool::default_resolution_provider();
  p.set_resolution(144, 144);
  gool::pointf d = p.pixels_to_dips(gool::point{300, 150});
  EXPECT_EQ(d.x, 200.f);
  EXPECT_EQ(d.y, 100.f);
  p.set_resolution(96, 96);
}


TEST(StyleInterning, PoolsShareEqualItems) {
  tool::handle<document> d(new document(tool::wchars(u"test://i.htm"), tag::id_html));
  tool::ustring a = intern_string_ci_w(d.ptr(), tool::wchars(u"Arial"));
  tool::ustring b = intern_string_ci_w(d.ptr(), tool::wchars(u"arial"));
  EXPECT_EQ(a.c_str(), b.c_str()) << "case-blind: one pooled string";
  tool::ustring c = intern_string_w(tool::wchars(u"Arial"));
  tool::ustring e = intern_string_w(tool::wchars(u"arial"));
  EXPECT_NE(c.c_str(), e.c_str()) << "exact: two strings";
  EXPECT_EQ(intern_string_a(d.ptr(), tool::chars("spin")).c_str(), intern_string_a(d.ptr(), tool::chars("spin")).c_str());
  tool::value one = intern_content_value(tool::value::make_int(1));
  tool::value again = intern_content_value(tool::value::make_int(1));
  tool::value other = intern_content_value(tool::value::make_float(1.0));
  EXPECT_TRUE(one.equals(again));
  EXPECT_NE(other.type(), one.type()) << "an integer and a float are different items";
}

}  // namespace
}  // namespace html
