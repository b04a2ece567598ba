// Floats in laid-out documents, seen through box-tree dumps: floats side by side and below each
// other, clearance, floats inside nested blocks and floats roots holding their floats, boxes of
// their own formatting context beside floats; and the spans they leave free to line layout.
#include <gtest/gtest.h>

#include <string>

#include "box_tree_dump.h"
#include "html/dom/element.h"
#include "html/layout/floats_ctx.h"
#include "html/markup/attribute_names.h"
#include "layout_fixture.h"

namespace {

struct floats_case {
  const char* name;
  const char* markup;
};

TEST(FloatsLayout, DocumentsLayOutAsExpected) {
  const floats_case cases[] = {
      // An article: a figure floated left and a sidebar floated right beside the paragraphs; the
      // footer clears both and starts below the taller sidebar.
      {"floats_article",
       "<div id=page style='width:600px'>"
       "<div id=figure style='float:left;width:200px;height:150px;margin-right:10px'></div>"
       "<div id=sidebar style='float:right;width:150px;height:300px;margin-left:10px'></div>"
       "<p id=p1 style='height:40px;margin:0'></p><p id=p2 style='height:40px;margin:0'></p>"
       "<div id=footer style='clear:both;height:30px'></div></div>"},
      // Three left floats 100 px wide in a 250 px block: the second sits beside the first, the
      // third fits only below the second; a later float never starts above an earlier one.
      {"floats_stacking",
       "<div style='width:250px'>"
       "<div id=a style='float:left;width:100px;height:50px'></div>"
       "<div id=b style='float:left;width:100px;height:80px'></div>"
       "<div id=c style='float:left;width:100px;height:20px'></div>"
       "<div id=d style='float:right;width:30px;height:10px'></div></div>"},
      // Clearing floats: a left float clearing left goes below the last left float, one clearing
      // right is not moved by left floats; a block clearing right goes below every float.
      {"floats_clear",
       "<div style='width:400px'>"
       "<div id=a style='float:left;width:100px;height:50px'></div>"
       "<div id=left style='float:left;clear:left;width:100px;height:20px'></div>"
       "<div id=right style='float:left;clear:right;width:100px;height:20px'></div>"
       "<div id=after style='clear:right;height:10px'></div></div>"},
      // A float clearing left goes below the lowest left float, not the last one: b sits beside
      // the taller a and ends first.
      {"floats_clear_lowest",
       "<div style='width:400px'>"
       "<div id=a style='float:left;width:100px;height:50px'></div>"
       "<div id=b style='float:left;width:100px;height:20px'></div>"
       "<div id=c style='float:left;clear:left;width:100px;height:10px'></div>"
       "<div id=after style='clear:left;height:10px'></div></div>"},
      // Floats inside a nested block stay inside its span and go into the context of the
      // block's floats root; a float inside a float has its own context.
      {"floats_nested",
       "<div style='width:500px'>"
       "<div id=nested style='margin-left:50px;width:200px'>"
       "<div id=inner style='float:right;width:80px;height:40px'></div>"
       "<div id=wide style='float:left;width:300px;height:10px'></div></div>"
       "<div id=outer style='float:left;width:300px;height:100px'>"
       "<div id=deep style='float:right;width:50px;height:50px'></div></div></div>"},
      // A floats root (scrolling overflow) grows to hold its floats; a plain block does not.
      {"floats_root_holds",
       "<div id=root style='width:300px;overflow:hidden'><div style='float:left;width:50px;height:70px'></div></div>"
       "<div id=plain style='width:300px'><div style='float:left;width:50px;height:70px'></div></div>"},
      // A navigation bar: items floated right, then inline ones, each on a line of its own in
      // the markup; the line starts at the list's padding, its spaces gone with the floats'.
      {"floats_navigation_bar",
       "<ul style='width:400px;margin:0;padding:0 0 0 10px;list-style:none'>\n"
       "<li id=index style='display:inline;float:right;margin-right:5px'>index</li>\n"
       "<li id=next style='display:inline;float:right;margin-right:5px'>next</li>\n"
       "<li id=home style='display:inline'>Home</li> &raquo;\n"
       "<li id=here style='display:inline'>Here</li>\n</ul>"},
      // Pictures floated by "align" with text beside them, each ended by a break that clears
      // them (its attribute or its style): the next text starts below the picture; a break
      // clearing only the other side does not move it.
      {"floats_break_clear",
       "<div style='width:400px'><img id=one align=left width=100 height=50>one<br clear=all>"
       "<img id=two align=left width=100 height=30>two<br style='clear:left'>"
       "<img id=three align=left width=100 height=30>three<br clear=right>beside three</div>"},
      // A tab floated over a table as wide as the page (generated reference pages): the table
      // starts below the tab; a narrow table and a clipping box of a set width that fit go
      // beside the float, never under it.
      {"floats_beside_own_contexts",
       "<div style='width:400px'><h2 id=tab style='float:left;margin:0;width:100px;height:20px'>tab</h2>"
       "<div id=wide style='display:table;width:100%'><div style='height:10px'></div></div>"
       "<div id=float2 style='float:left;width:100px;height:30px'></div>"
       "<table id=narrow><tr><td style='width:50px;height:10px'></td></tr></table>"
       "<div id=clipped style='overflow:hidden;width:200px;height:10px'></div></div>"},
      // Floated lists of floated items (generated reference pages' sub-navigation): each list
      // is as wide as its items side by side, and the lists stand in a row until one clears.
      {"floats_shrink_to_floats",
       "<div style='float:left;width:300px'><div id=bar style='float:left'>"
       "<ul id=u1 style='float:left;margin:0 5px 0 0;padding:0'><li style='float:left;width:30px;height:10px'></li>"
       "<li style='float:left;width:40px;height:10px'></li></ul>"
       "<ul id=u2 style='float:left;margin:0;padding:0'><li style='float:left;width:20px;height:10px'></li></ul>"
       "<ul id=u3 style='float:left;clear:left;margin:0;padding:0'><li style='float:left;width:50px;height:10px'></li></ul>"
       "</div></div>"},
  };
  for (const floats_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 800, 600);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(FloatsLayout, LinesBesideAFloatGetTheSpanItLeavesFree) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'><div id=f style='float:left;width:100px;height:50px'></div>"
      "<div id=p style='width:300px;height:200px'></div></body>",
      800, 600);
  html::element* p = r.by_id(u"p");
  ASSERT_NE(p, nullptr);
  struct {
    int32_t y, left, right;
  } cases[] = {{0, 100, 300}, {49, 100, 300}, {50, 0, 300}, {120, 0, 300}};
  for (auto& c : cases) {
    html::float_span s = r.view->get_float_free_span(p, c.y);
    EXPECT_EQ(s.left, c.left) << c.y;
    EXPECT_EQ(s.right, c.right) << c.y;
  }
}

// Short floats after a tall one, on both sides, and a float placed again after a change: each
// band still sees every float over it.
TEST(FloatsLayout, BandsSeeEveryFloatOverThemAfterShortOnesEnd) {
  auto page = [](const char* short_height) {
    return std::string("<body style='margin:0'><div id=box style='width:400px'>"
                       "<div style='float:left;width:100px;height:200px'></div>"
                       "<div id=short style='float:left;width:50px;height:") +
           short_height +
           "'></div>"
           "<div style='float:left;width:30px;height:60px'></div>"
           "<div style='float:right;width:60px;height:40px'></div>"
           "<div style='float:right;width:20px;height:300px'></div>"
           "<div id=p style='height:400px'></div></div></body>";
  };
  layout_test::laid_out r = layout_test::lay_out(page("20px"), 800, 600);
  html::element* p = r.by_id(u"p");
  ASSERT_NE(p, nullptr);
  struct band_case {
    int32_t y, left, right;
  };
  const band_case before[] = {{0, 180, 320}, {19, 180, 320}, {20, 180, 320}, {59, 180, 320},
                              {60, 100, 320}, {199, 100, 320}, {200, 0, 320}, {299, 0, 320}, {300, 0, 400}};
  for (const band_case& c : before) {
    html::float_span s = r.view->get_float_free_span(p, c.y);
    EXPECT_EQ(s.left, c.left) << c.y;
    EXPECT_EQ(s.right, c.right) << c.y;
  }
  // The short float grows past the tall one: the one after it moves, and the bands follow.
  r.by_id(u"short")->set_attribute(html::attribute::id_style, u"float:left;width:50px;height:250px", r.view.ptr());
  r.view->on_idle();
  EXPECT_EQ(box_tree::dump(r.view.ptr(), r.doc.ptr()),
            layout_test::lay_out(page("250px"), 800, 600).dump);
  const band_case after[] = {{0, 180, 320}, {59, 180, 320}, {60, 150, 320}, {249, 150, 320}, {250, 0, 320}, {300, 0, 400}};
  for (const band_case& c : after) {
    html::float_span s = r.view->get_float_free_span(r.by_id(u"p"), c.y);
    EXPECT_EQ(s.left, c.left) << c.y;
    EXPECT_EQ(s.right, c.right) << c.y;
  }
}

// Painting drops a float that left its document: the floats after it keep the right lowest
// bottom, so clearance no longer counts the one that is gone.
TEST(FloatsLayout, AFloatDroppedWhilePaintingLeavesClearanceToTheRest) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'><div id=box style='width:400px;overflow:hidden'>"
      "<div id=tall style='float:left;width:100px;height:200px'></div>"
      "<div style='float:left;width:50px;height:20px'></div>"
      "<div style='float:left;width:30px;height:60px'></div></div></body>",
      800, 600);
  html::floats_ctx* ctx = r.by_id(u"box")->ensure_floats_context(r.view.ptr(), false);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->clearance(), 200);
  html::element_handle tall(r.by_id(u"tall"));
  tall->remove_from_parent(true, r.view.ptr());
  ctx->draw_floats(r.view.ptr(), nullptr, {0, 0});
  EXPECT_EQ(ctx->left_floats().length(), 2u);
  EXPECT_EQ(ctx->clearance(), 60);
  html::float_span s = ctx->band_span(100, 100, ctx->base());
  EXPECT_EQ(s.left, ctx->base().left);
}

}  // namespace
