// Used sizes: the width and height an element's box gets from its style, its intrinsic sizes,
// a behavior's replaced size and the space available.
#include <gtest/gtest.h>

#include "html/behaviors/ctl.h"
#include "html/layout/layout_data.h"
#include "layout_fixture.h"

namespace {

using layout_test::lay_out;

// A behavior that gives its element a replaced width.
class sized_behavior : public html::ctl {
public:
  bool get_intrinsic_width(html::view*, html::element*, int& out) override {
    out = 77;
    return true;
  }
};

html::element* used_by_id(const layout_test::laid_out& r, const char16_t* id) {
  html::element* e = r.doc->find_by_id(tool::wchars(id));
  EXPECT_TRUE(e && e->has_layout_data()) << "no box for an id";
  return e;
}

TEST(UsedSizes, WidthsFromStyleLimitsAndIntrinsicSizes) {
  layout_test::laid_out r = lay_out(
      "<div style='width:500px'>"
      "<div id=minwins style='float:left;min-width:300px;max-width:200px'></div>"
      "<div id=shrink style='float:left'><div style='width:150px'></div></div>"
      "<div id=none style='float:left;width:40px;overflow-x:none'><div style='width:150px'></div></div>"
      "<div id=percent style='float:left;width:10%'></div>"
      "<div id=replaced style='float:left;width:auto'></div></div>",
      800, 600);
  struct width_case {
    const char16_t* id;
    int base, expected;
  } cases[] = {
      {u"minwins", 500, 300},  // the lower limit wins over the upper one
      {u"shrink", 500, 150},   // shrinks to its content, limited by the space available
      {u"none", 500, 150},     // overflow-x none never goes below the min-content width
      {u"percent", 500, 50},   // percentages of the given base
  };
  for (const width_case& c : cases)
    if (html::element* e = used_by_id(r, c.id)) { EXPECT_EQ(e->used_width(r.view.ptr(), c.base), c.expected); }
  html::element* replaced = used_by_id(r, u"replaced");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(replaced->used_width(r.view.ptr(), 500), 0);
  replaced->behaviors = new sized_behavior();
  EXPECT_EQ(replaced->get_replaced_width(r.view.ptr()), 77);
  EXPECT_EQ(replaced->used_width(r.view.ptr(), 500), 77);
  EXPECT_EQ(replaced->get_replaced_height(r.view.ptr()), INT32_MIN);
}

TEST(UsedSizes, HeightsFromStyleAndContent) {
  layout_test::laid_out r = lay_out(
      "<div id=scroll style='height:1*;overflow-y:scroll'><div style='height:40px'></div></div>"
      "<div id=visible style='height:1*'><div style='height:40px'></div></div>"
      "<div id=edges style='box-sizing:border-box;border:2px solid;padding:5px'></div>"
      "<div id=limits style='height:80px;max-height:50px;min-height:60px'></div>",
      800, 600);
  struct height_case {
    const char16_t* id;
    int expected;
  } cases[] = {
      {u"scroll", 0},    // a flexible height with scrolling overflow prefers 0 (the flow shares)
      {u"visible", 40},  // with visible overflow it prefers its content height
      {u"edges", 14},    // at least the inner borders and paddings
      {u"limits", 60},   // the minimum wins over the maximum
  };
  for (const height_case& c : cases)
    if (html::element* e = used_by_id(r, c.id)) { EXPECT_EQ(e->used_height(r.view.ptr(), {800, 600}), c.expected); }
}

TEST(UsedSizes, AvailableAndReferenceWidths) {
  layout_test::laid_out r = lay_out(
      "<div id=outer style='width:400px'><div id=mid><div id=pct style='width:50%'><p id=leaf>x</p></div></div></div>",
      800, 600);
  // Without a parent the view's client width is available.
  EXPECT_EQ(r.view->available_width(r.doc.ptr()), 800);
  html::element* leaf = used_by_id(r, u"leaf");
  ASSERT_NE(leaf, nullptr);
  // The leaf's parent resolves 50% against the auto-width middle, which defers to the 400 px outer.
  EXPECT_EQ(r.view->available_width(leaf), 200);
  EXPECT_EQ(used_by_id(r, u"mid")->reference_width(r.view.ptr()), 400);
  EXPECT_TRUE(used_by_id(r, u"mid")->box_flags & html::element::width_from_parent);
}

TEST(UsedSizes, TextOverflowNeedsAMeasuredWidth) {
  layout_test::laid_out r =
      layout_test::load("<div id=t style='overflow-x:hidden;white-space:nowrap;text-overflow:ellipsis'></div>", 300, 200);
  html::element* t = r.by_id(u"t");
  ASSERT_NE(t, nullptr);
  t->ensure_layout(r.view.ptr());
  EXPECT_FALSE(t->has_text_overflow(r.view.ptr()));
  t->layout->max_content_width = 300;
  t->layout->content_width = 120;
  EXPECT_TRUE(t->has_text_overflow(r.view.ptr()));
  EXPECT_FALSE(t->has_multiline_text_overflow(r.view.ptr()));
}

TEST(UsedSizes, TextOverflowOfAFixedWidthBlockIsMeasured) {
  const char* const style = "style='width:50px;overflow-x:hidden;white-space:nowrap;text-overflow:ellipsis'";
  struct {
    const char* text;
    bool overflows;
  } cases[] = {{"a long line of words that cannot fit", true}, {"ab", false}};
  for (const auto& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(std::string("<div id=t ") + style + ">" + c.text + "</div>", 300, 200);
    html::element* t = r.by_id(u"t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->has_text_overflow(r.view.ptr()), c.overflows) << c.text;
  }
}

}  // namespace
