// Geometry for scripts in units of 1/96 inch: pages laid out in views of 96 and 144 dots per
// inch, with and without lengths scaled, read back as scripts see them.
#include <gtest/gtest.h>

#include <string>

#include "geometry_fixture.h"
#include "html/css/value_fixture.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

// std::to_string prints six decimals and the cut keeps six characters, point included, so the
// number of decimals depends on the size: 1.5 gives "1.5000", 30 gives "30.000" and 108 gives
// "108.00".
std::string dips_text(gool::pointf p) { return std::to_string(p.x).substr(0, 6) + "," + std::to_string(p.y).substr(0, 6); }
std::string dips_text(gool::sizef s) { return dips_text(gool::pointf{s.width, s.height}); }

// The expected numbers follow from these styles. The box lies 10 of padding plus 20 of margin from
// the frame's inner border edge, hence 30 across and 10 down; the frame's own border of 2 is not
// counted. Its border box is 100 + 2 * 4 = 108 by 50 + 2 * 4 = 58.
const char* const framed_page =
    "<div id=frame style='position:relative;margin:8px;padding:10px;border:2px solid'>"
    "<div id=box style='margin-left:20px;border:4px solid;width:100px;height:50px;overflow:hidden-scroll'>"
    "<div id=content style='width:240px;height:300px'></div></div></div>"
    "<table><tr><td id=cell><div id=in_cell style='height:10px'></div></td></tr></table>"
    "<div id=plain style='height:10px'></div>";

struct resolution_case {
  int dpi;
  bool scaling;
  // The scroll extent of 240 x 300 pixels laid out unscaled reads as fewer units.
  const char* extent;
  // The view's dots per inch over 96, whether or not lengths are scaled: 144 / 96 = 1.5.
  const char* per_dip;
};

TEST(ElementScriptGeometry, ReadsInUnitsOfTheView) {
  const resolution_case cases[] = {
      {96, true, "240.00,300.00", "1.0000,1.0000"},
      {144, true, "240.00,300.00", "1.5000,1.5000"},
      {144, false, "160.00,200.00", "1.5000,1.5000"},
  };
  for (const resolution_case& c : cases) {
    value_fixture::value_view view;
    // Resolution and scaling are set before the layout, which is given this view to work with.
    view.set_dpi(c.dpi);
    view.provider.scaling = c.scaling;
    layout_test::laid_out r = layout_test::lay_out(framed_page, 800, 600, &view);
    html::element* box = r.by_id(u"box");
    const std::string name = std::to_string(c.dpi) + (c.scaling ? " scaled" : " unscaled");
    EXPECT_EQ(box->script_offset_parent(&view), r.by_id(u"frame")) << name;
    EXPECT_EQ(dips_text(box->offset_in_dips(&view)), "30.000,10.000") << name;
    EXPECT_EQ(dips_text(box->border_box_size_in_dips(&view)), "108.00,58.000") << name;
    EXPECT_EQ(dips_text(box->client_offset_in_dips(&view)), "4.0000,4.0000") << name;
    EXPECT_EQ(dips_text(box->viewport_size_in_dips(&view)), "100.00,50.000") << name;
    EXPECT_EQ(dips_text(box->scroll_extent_in_dips(&view)), c.extent) << name;
    EXPECT_EQ(dips_text(box->pixels_per_dip(&view)), c.per_dip) << name;
    // The target fits the range even in the unscaled case, where 160 by 200 units of content in a
    // viewport of 100 by 50 leave 60 by 150 to scroll, so no clamping alters what is read back.
    box->scroll_to_dips(&view, {10, 40});
    EXPECT_EQ(dips_text(box->scroll_position_in_dips(&view)), "10.000,40.000") << name;
  }
}

TEST(ElementScriptGeometry, OffsetParents) {
  value_fixture::value_view view;
  layout_test::laid_out r = layout_test::lay_out(framed_page, 800, 600, &view);
  // The fallback parent when no ancestor is positioned or a table cell; the positioned frame gets
  // it too, since an element is not its own offset parent.
  html::element* root = r.by_id(u"frame")->view_root_or_document(&view);
  struct {
    const char* name;
    const char16_t* id;
    html::element* parent;
  } cases[] = {
      {"inside a positioned element", u"box", r.by_id(u"frame")},
      {"inside a table cell", u"in_cell", r.by_id(u"cell")},
      {"positioned itself", u"frame", root},
      {"nothing positioned above", u"plain", root},
  };
  for (auto& c : cases) EXPECT_EQ(r.by_id(c.id)->script_offset_parent(&view), c.parent) << c.name;
}

TEST(ElementScriptGeometry, ReadsAfterThePendingLayout) {
  value_fixture::value_view view;
  view.set_dpi(144);
  view.provider.scaling = true;
  layout_test::laid_out r = layout_test::lay_out(framed_page, 800, 600, &view);
  // Settles the first layout, so that what is pending later comes from the changes made below.
  view.on_idle();
  // A block inserted above the box, then the box's content grown: what the view has pending.
  html::element_handle above(new html::element(html::tag::id_div));
  above->set_attribute(html::attribute::id_style, u"height:40px", nullptr);
  // The new block is 40 high and goes in front of the box, which moves the box from 10 to 50. No
  // idle pass runs before the read, so the read itself has to bring the layout up to date.
  r.by_id(u"frame")->insert_child_at(0, html::node_handle(above.ptr()), &view);
  EXPECT_EQ(dips_text(r.by_id(u"box")->offset_in_dips(&view)), "30.000,50.000");
  view.on_idle();
  // Only the height differs from the first style, so the extent must grow from 300 to 600 and keep
  // its width of 240.
  r.by_id(u"content")->set_attribute(html::attribute::id_style, u"width:240px;height:600px", &view);
  EXPECT_EQ(dips_text(r.by_id(u"box")->scroll_extent_in_dips(&view)), "240.00,600.00");
}

}  // namespace
