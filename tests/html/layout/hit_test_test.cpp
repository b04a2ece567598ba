// Hit testing of laid-out documents: the element under a point in blocks (exact and nearest)
// and in text, and the caret position under a point; distances from points to box edges.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/dom/text.h"
#include "html/layout/layout_data.h"
#include "html/layout/point_segment_distance.h"
#include "html/markup/attribute_names.h"
#include "layout_fixture.h"

namespace {

std::string hit_name(html::node* n) {
  if (!n) return "none";
  if (!n->is_element()) return "#text";
  auto* e = static_cast<html::element*>(n);
  tool::ustring id = e->attributes.get(html::attribute::id_id);
  std::string out;
  for (char16_t c : id.to_slice()) out += char(c);
  if (!out.empty()) return out;
  tool::string tag = e->get_node_name();
  return std::string(tag.c_str(), tag.length());
}

html::element* hit_at(const layout_test::laid_out& r, int x, int y, bool strict) {
  gool::point p{x, y};
  return r.doc->find_element_at(r.view.ptr(), p, 0, strict);
}

TEST(HitTestDistance, PointsToSegments) {
  struct row {
    gool::point p, q, r;
    int32_t distance;
  } rows[] = {
      {{0, 0}, {0, 0}, {3, 4}, 5},         // a segment of one point
      {{0, 0}, {10, 0}, {5, 7}, 7},        // above the middle
      {{0, 0}, {10, 0}, {-3, 4}, 5},       // before the start
      {{0, 0}, {10, 0}, {13, -4}, 5},      // past the end
      {{0, 0}, {10, 0}, {4, 0}, 0},        // on the segment
      {{0, 10}, {0, 0}, {2, 5}, 2},        // a vertical edge walked upwards
      {{0, 0}, {3, 3}, {0, 3}, 2},         // diagonal: sqrt(4.5) rounds down
  };
  for (const row& c : rows)
    EXPECT_EQ(html::point_segment_distance(c.p, c.q, c.r), c.distance)
        << c.r.x << "," << c.r.y << " to " << c.p.x << "," << c.p.y << "-" << c.q.x << "," << c.q.y;
}

TEST(HitTest, ElementsUnderPointsInBlocksAndText) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'>"
      "<div id=a style='height:20px'></div>"
      "<div style='visibility:hidden;height:20px'></div><div id=gap style='height:20px'></div>"
      "<p id=p style='margin:0'>plain <b id=b>bold</b> <span id=ib style='display:inline-block;width:30px;"
      "height:30px'></span></p>"
      "<div id=h style='flow:horizontal;height:20px'><div id=h1 style='width:50px;height:10px'></div>"
      "<div id=h2 style='width:50px;height:10px'></div></div>"
      "</body>",
      400, 300);
  struct row {
    int x, y;
    bool strict;
    const char* expected;
  } rows[] = {
      {5, 5, true, "a"},
      {5, 45, true, "gap"},
      // Between the two blocks: nothing exact; otherwise the search by halves ends on the block
      // below.
      {5, 26, true, "body"},
      {5, 24, false, "gap"},
      // In the paragraph: its own text, a bold word, an inline-block.
      {3, 80, true, "p"},
      {60, 80, true, "b"},
      {60, 70, true, "b"},
  };
  html::element* ib = r.by_id(u"ib");
  ASSERT_NE(ib, nullptr);
  ASSERT_TRUE(ib->has_layout_data());
  for (const row& c : rows) EXPECT_EQ(hit_name(hit_at(r, c.x, c.y, c.strict)), c.expected) << c.x << "," << c.y;
  // The inline-block where the line put it.
  gool::point at = ib->get_position_in_view(r.view.ptr());
  EXPECT_EQ(hit_name(hit_at(r, at.x + 5, at.y + 5, true)), "ib");
  // Side-by-side children, by their boxes.
  for (const char16_t* id : {u"h1", u"h2"}) {
    gool::point at = r.by_id(id)->get_position_in_view(r.view.ptr());
    EXPECT_EQ(hit_name(hit_at(r, at.x + 5, at.y + 5, true)), hit_name(r.by_id(id)));
  }
  // The nearest search of the body's children (the hidden one takes no part): the nearer of
  // the two blocks around the gap, the later one at equal distances.
  html::element* body = r.by_id(u"a")->parent();
  const auto& k = static_cast<const html::block&>(body->klass());
  EXPECT_EQ(hit_name(k.find_child_at_point(*body, r.view.ptr(), {5, 24}, 0, false)), "a");
  EXPECT_EQ(hit_name(k.find_child_at_point(*body, r.view.ptr(), {5, 36}, 0, false)), "gap");
  EXPECT_EQ(hit_name(k.find_child_at_point(*body, r.view.ptr(), {5, 30}, 0, false)), "gap");
  EXPECT_EQ(k.find_child_at_point(*body, r.view.ptr(), {5, 30}, 0, true), nullptr);
}

TEST(HitTest, FloatsAnswerBeforeTheContentBesideAndBelowThem) {
  // Floats of the outer block's context, one placed by a nested block, overlap its later child;
  // a relatively positioned one is hit where its offsets move it.
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'>"
      "<div id=outer style='width:300px'><div id=holder><div id=left style='float:left;width:40px;height:60px'>"
      "<div id=inside style='height:20px'></div></div></div>"
      "<div id=right style='float:right;position:relative;top:2px;width:50px;height:30px'></div>"
      "<div id=later style='height:40px'></div></div></body>",
      400, 300);
  struct row {
    int x, y;
    const char* expected;
  } rows[] = {
      {5, 5, "inside"}, {5, 30, "left"}, {100, 30, "later"}, {260, 10, "right"}, {260, 31, "right"},
      {260, 35, "later"}, {5, 65, "body"},
  };
  for (const row& c : rows) EXPECT_EQ(hit_name(hit_at(r, c.x, c.y, true)), c.expected) << c.x << "," << c.y;
}

TEST(HitTest, CaretPositionsUnderPoints) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'>"
      "<div id=outer style='padding-top:30px'><p id=p style='margin:0'>abc def</p></div>"
      "<div id=empty style='width:100px;height:20px'></div>"
      "</body>",
      400, 300);
  html::element* outer = r.by_id(u"outer");
  html::element* p = r.by_id(u"p");
  html::node* text = p->child(0).ptr();
  struct row {
    html::element* from;
    int x, y;
    html::node* node;
    int pos;
    bool after;
  } rows[] = {
      // Inside the text: before "a", after "c" (right half of it), before "d".
      {outer, 1, 35, text, 0, false},
      {outer, 27, 35, text, 2, true},
      {p, 36, 5, text, 4, false},
      // Above the paragraph, in the block's padding: the first line still answers.
      {outer, 1, 5, text, 0, false},
  };
  for (const row& c : rows) {
    html::bookmark b = c.from->find_position_at(r.view.ptr(), {c.x, c.y}, 0);
    EXPECT_EQ(b.target.ptr(), c.node) << c.x << "," << c.y;
    EXPECT_EQ(b.pos, c.pos) << c.x << "," << c.y;
    EXPECT_EQ(b.after, c.after) << c.x << "," << c.y;
  }
  // An empty block answers itself, after it right of its middle.
  html::element* empty = r.by_id(u"empty");
  html::bookmark left = empty->find_position_at(r.view.ptr(), {10, 5}, 0);
  html::bookmark right = empty->find_position_at(r.view.ptr(), {60, 5}, 0);
  EXPECT_EQ(left.target.ptr(), empty);
  EXPECT_FALSE(left.after);
  EXPECT_EQ(right.target.ptr(), empty);
  EXPECT_TRUE(right.after);
}

TEST(HitTest, PastTheDepthLimitTheDeepestLaidOutElementAnswers) {
  std::string markup = "<body style='margin:0'>";
  const int depth = html::element::max_layout_depth + 50;
  for (int i = 0; i < depth; ++i) markup += "<div>";
  for (int i = 0; i < depth; ++i) markup += "</div>";
  markup += "</body>";
  layout_test::laid_out r = layout_test::lay_out(markup, 200, 100);
  html::element* hit = hit_at(r, 1, 1, false);
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(hit->has_layout_data());
  EXPECT_GE(hit->layout_depth, html::element::max_layout_depth - 1);
}

}  // namespace

namespace {

TEST(HitTest, TenThousandNestedInlineElementsOnTheDefaultStack) {
  constexpr int depth = 10000;
  std::string markup = "<body style='margin:0;font:16px DejaVu Sans'><p id=p style='margin:0'>";
  for (int i = 0; i < depth; ++i) markup += "<span>";
  markup += "deep";
  for (int i = 0; i < depth; ++i) markup += "</span>";
  markup += "</p></body>";
  layout_test::laid_out r = layout_test::lay_out(markup, 400, 300);
  html::element* p = r.by_id(u"p");
  ASSERT_TRUE(p->is_text_block());
  html::element* hit = hit_at(r, 5, 5, true);
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(hit->get_child_nodes_slice().length, 0u);
  EXPECT_TRUE(hit->get_child_nodes_slice()[0]->is_text()) << "the innermost element holding the text";
  EXPECT_GT(hit->content_box(r.view.ptr(), 3).width(), 0);
  html::bookmark b = p->find_position_at(r.view.ptr(), {30, 5}, 0);
  ASSERT_TRUE(b.target);
  EXPECT_TRUE(b.target->is_text());
}

}  // namespace
