// Progress indicators: the fraction published as "progress-percent", "busy" while indeterminate,
// and the master sheet's bar as wide as the fraction of the track, in pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls_page.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace {

using controls_test::controls_page;

// The published fraction in thousandths of "*"; -1 when none is published.
int published(html::element* e) {
  tool::value var;
  if (!e->css_variables().get(html::attribute_id_of_cstr("progress-percent"), var)) return -1;
  // A wrong unit is recorded as a failure but does not stop the helper, so the caller still
  // compares the number.
  EXPECT_EQ(var.units(), uint32_t(tool::value::unit_flex));
  return int(var.raw_int());
}

TEST(ProgressControls, FractionBusyAndBarWidth) {
  // 50 of 200 is 250 thousandths, and 0.5 without a max is 500, so max defaults to 1. Values
  // outside the range are held to 0 or 1000. "max=10" alone counts as a value of 0 and is not
  // busy; just the element with neither attribute is.
  struct progress_case {
    const char* attributes;
    int thousandths;
    bool busy;
  } cases[] = {
      {"", -1, true},
      {"value=50 max=200", 250, false},
      {"value=300 max=200", 1000, false},
      {"value=-4", 0, false},
      {"value=0.5", 500, false},
      {"max=0 value=0.001", 1000, false},
      {"max=10", 0, false},
      {"value=1e308 max=1e308", 1000, false},
      {"value=NaN max=5", 0, false},
      {"value=0.3333333333333333333333333333333333333333333333333333333333333333333", 333, false},
  };
  for (const progress_case& c : cases) {
    controls_page p(std::string("<progress id=g ") + c.attributes + "><bar></bar></progress>");
    html::element* g = p.at(u"g");
    p.settle();
    EXPECT_EQ(published(g), c.thousandths) << c.attributes;
    EXPECT_EQ(p.has(u"g", html::state::busy), c.busy) << c.attributes;
    // Without a published fraction there is no width to expect of the bar.
    if (c.thousandths < 0) continue;
    html::element* bar = g->get_first_element_child();
    ASSERT_TRUE(bar);
    int track = g->content_box(p.v(), 0).width(), width = bar->border_box(p.v(), 0).width();
    // The track's content box is the whole: 250 thousandths of a 200 pixel track would be 50. One
    // pixel of tolerance covers rounding to whole pixels.
    EXPECT_NEAR(width, track * c.thousandths / 1000.0, 1.0) << c.attributes << " of " << track;
  }
}

TEST(ProgressControls, ValuesFromScriptAndAttributes) {
  controls_page p("<progress id=g max=4><bar></bar></progress>");
  html::element* g = p.at(u"g");
  // The steps run in order on one element, so a row can depend on the one before it: the undefined
  // value keeps the 250 that 1 of 4 published. Infinity counts as no number and gives 0, while the
  // finite 1e308 is held to the maximum.
  struct step {
    tool::value value;
    int thousandths;
    bool busy;
  } steps[] = {
      {tool::value::make_int(1), 250, false},
      {tool::value(), 250, true},  // indeterminate again, the last fraction kept
      {tool::value::make_float(3), 750, false},
      {tool::value::make_float(INFINITY), 0, false},
      {tool::value::make_float(NAN), 0, false},
      {tool::value::make_float(-1e308), 0, false},
      {tool::value::make_float(1e308), 1000, false},
  };
  for (const step& s : steps) {
    EXPECT_TRUE(p.v()->set_element_value(g, s.value));
    p.settle();
    EXPECT_EQ(published(g), s.thousandths) << s.thousandths;
    EXPECT_EQ(p.has(u"g", html::state::busy), s.busy) << s.thousandths;
  }
  // The last step set 1e308, yet the value reads back as the maximum, so the clamped number is
  // what is kept.
  EXPECT_EQ(p.value_text(u"g"), "4.0");
  // A change of "max" computes the fraction anew from the "value" attribute, not from the number
  // set by script, so the 4 is lost here.
  g->set_attribute(html::attribute_id_of_cstr("max"), tool::ustring(u"8"), p.v());
  p.settle();
  EXPECT_EQ(published(g), 0) << "no value attribute reads as 0";
  g->set_attribute(html::attribute::id_value, tool::ustring(u"2"), p.v());
  p.settle();
  // 2 of the new maximum 8 is 250 thousandths; the old maximum of 4 would give 500.
  EXPECT_EQ(published(g), 250);
}

}  // namespace
