// Styles remembered by the blocks that made them: elements of the same rules under the same
// parent style take one computation, and every element still gets the style it would compute
// alone.
#include <gtest/gtest.h>

#include <string>

#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/dom/styled_page.h"
#include "html/style/matched_style_cache.h"
#include "html/style/style.h"

namespace {

using dom_test::styled_page;

// Rows alike but for their titles and alternating classes, as long lists are; variables from
// ancestors; pseudo-elements; structural, state and attribute selectors; runtime styles.
std::string mixed_page() {
  std::string s =
      "<style>"
      ".row { padding: 2px } .odd { background: #eef } .even { background: #fff } .row span { color: red }"
      "#g1 { --w: 10px } #g2 { --w: 20px } .c { width: var(--w, 1px) }"
      "li:first-child { color: green } li.x::before { content: '>' } [lang=de] { font-style: italic }"
      "p:hover { color: blue } [dir=rtl] ul { padding-left: 9px }"
      "</style>";
  for (int r = 0; r < 40; ++r)
    s += std::string("<div class='row ") + (r % 2 ? "odd" : "even") + "' title='row " + std::to_string(r) +
         "'><span>a</span><span>b</span></div>";
  s += "<div id=g1><span class=p><i id=c1 class=c>x</i></span></div>"
       "<div id=g2><span class=p><i id=c2 class=c>y</i></span></div>"
       "<ul><li>1</li><li class=x>2</li><li lang=de>3</li><li style='margin: 3px'>4</li></ul>"
       "<div dir=rtl><ul><li>r</li></ul></div><p>a</p><p>b</p>";
  return s;
}

html::matched_style_cache& cache_of(styled_page& page) { return page.doc->get_style_bag().computed_styles(); }

TEST(MatchedStyleCache, EveryElementGetsTheStyleItComputesAlone) {
  styled_page page(mixed_page());
  page.style_all();
  int checked = 0;
  for (html::element_handle e = html::next_element_in_order(page.doc.ptr(), page.doc.ptr()); e;
       e = html::next_element_in_order(e.ptr(), page.doc.ptr())) {
    tool::handle<html::style> remembered = e->used_style;
    page.doc->get_style_bag().forget_computed_styles();
    e->drop_style_resources();
    const html::style* alone = e->compute_style(page.view.ptr(), page.doc.ptr(), false, true);
    EXPECT_FALSE(html::style::differs(*remembered, *alone)) << e->get_debug_name().c_str();
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(MatchedStyleCache, ElementsOfTheSameRulesShareOneComputation) {
  styled_page page(mixed_page());
  page.style_all();
  // Forty rows and their eighty spans come from a handful of entries.
  EXPECT_LT(cache_of(page).size(), 40u);
  EXPECT_GT(cache_of(page).size(), 0u);
}

TEST(MatchedStyleCache, AStyleReadingAVariableStaysTheElementsOwn) {
  styled_page page(mixed_page());
  page.style_all();
  EXPECT_EQ(page.property("c1", "width"), "10px");
  EXPECT_EQ(page.property("c2", "width"), "20px");
}

// Shapes whose presentation attributes declare alike share one list, and so one computation,
// whatever their geometry; shapes declaring otherwise keep their own values.
TEST(MatchedStyleCache, ShapesDeclaringAlikeShareOneComputation) {
  std::string s = "<svg width=100 height=100><g id=g>";
  for (int i = 0; i < 60; ++i)
    s += "<path id=p" + std::to_string(i) + " d='M" + std::to_string(i) + " 0h5v5z' fill='" +
         (i % 3 == 0 ? "#ff0000" : i % 3 == 1 ? "#00ff00" : "url(#grad)") + "' stroke='#0000ff' stroke-width='" +
         (i % 2 ? "2" : "0.5") + "'/>";
  s += "</g><circle id=c cx=5 cy=5 r=4 fill='#ff0000' stroke='#0000ff' stroke-width='0.5' opacity='0.5'/></svg>";
  styled_page page(s);
  page.style_all();
  // Six combinations of fill and stroke width under the group, the circle and the
  // elements above it.
  EXPECT_LT(cache_of(page).size(), 20u);
  EXPECT_EQ(page.at("p0")->used_style.ptr(), page.at("p6")->used_style.ptr());
  EXPECT_NE(page.at("p0")->used_style.ptr(), page.at("p1")->used_style.ptr());
  EXPECT_NE(page.at("p0")->used_style.ptr(), page.at("p3")->used_style.ptr());
  EXPECT_EQ(page.property("p0", "fill"), page.property("p6", "fill"));
  EXPECT_NE(page.property("p0", "fill"), page.property("p1", "fill"));
  EXPECT_EQ(page.at("p3")->used_style.ptr(), page.at("p9")->used_style.ptr());
  EXPECT_NE(page.at("c")->used_style->opacity, page.at("p0")->used_style->opacity);
  for (const char* id : {"p0", "p1", "p2", "p3", "p4", "p5", "c"}) {
    html::element* e = page.at(id);
    tool::handle<html::style> remembered = e->used_style;
    page.doc->get_style_bag().forget_computed_styles();
    page.doc->get_style_bag().attribute_lists().clear();
    e->drop_style_resources();
    const html::style* alone = e->compute_style(page.view.ptr(), page.doc.ptr(), false, true);
    EXPECT_FALSE(html::style::differs(*remembered, *alone)) << id;
  }
}

TEST(MatchedStyleCache, ANewStyleTextForgetsWhatTheOldRulesComputed) {
  styled_page page("<style>.a { color: red }</style><div><b id=x class=a>1</b><b id=y class=a>2</b></div>");
  page.style_all();
  ASSERT_GT(cache_of(page).size(), 0u);
  page.doc->set_styles_from_text(u".a { color: blue }", tool::string("test://page.htm"));
  EXPECT_EQ(cache_of(page).size(), 0u);
}

}  // namespace
