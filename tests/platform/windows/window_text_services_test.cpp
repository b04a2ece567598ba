// What a Direct2D window's view gives text layout: fonts of computed styles at the window's
// resolution, kept per style, and paragraphs analysed through the window's back end.
#include <gtest/gtest.h>

#include "gool/font.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Both tests take their frame from the base fixture and add only a way to make styles by hand, so
// no style sheet or document decides which font comes out. The first test asks the view for fonts
// directly; the second lets paragraph analysis pick its font through the element's used style.
class WindowTextServices : public WindowFixture {
protected:
  // Each call returns a new style object, so two calls with equal arguments still give two
  // different styles. An empty family, a default length or an unset weight leaves that choice to
  // the view.
  static tool::handle<html::style> font_style(const char16_t* family, html::length size, int32_t weight) {
    tool::handle<html::style> s(new html::style());
    s->display = html::style::display_block;
    s->visibility = html::style::visible;
    s->font_family = tool::ustring(family);
    s->font_size = size;
    s->font_weight = weight;
    return s;
  }
};

TEST_F(WindowTextServices, FontsOfStylesAreRealisedOncePerStyle) {
  auto w = make_frame();
  html::view* v = w.ptr();
  // The resolution is fixed because the pixel sizes below depend on it: lengths count in
  // thousandths, so 9000 pt is 9 points, and 9 * 96 / 72 gives 12 pixels.
  v->set_resolution(96, 96);
  struct {
    const char* name;
    const char16_t* family;
    html::length size;
    float pixels;
  } cases[] = {
      {"16 px is 12 pt", u"DejaVu Sans", html::length(16000, html::length::px), 16.0f},
      {"points are kept", u"DejaVu Sans", html::length(9000, html::length::pt), 12.0f},
      {"device-independent pixels", u"Liberation Serif", html::length(24000, html::length::dip), 24.0f},
  };
  for (auto& c : cases) {
    tool::handle<html::style> s = font_style(c.family, c.size, html::style::unset);
    tool::handle<gool::font> f = v->get_font(s.ptr());
    ASSERT_TRUE(f) << c.name;
    EXPECT_FLOAT_EQ(f->size, c.pixels) << c.name;
    EXPECT_EQ(f->weight, 400) << c.name;
    // The handle f still holds the first font here, so equal pointers mean one shared font and not
    // a new one at a reused address.
    EXPECT_EQ(v->get_font(s.ptr()).ptr(), f.ptr()) << c.name;
  }
  tool::handle<html::style> regular = font_style(u"DejaVu Sans", html::length(12000, html::length::pt), 400);
  tool::handle<html::style> bold = font_style(u"DejaVu Sans", html::length(12000, html::length::pt), 700);
  // The two styles differ in weight alone, so one font for both would mean that the weight is
  // ignored.
  EXPECT_NE(v->get_font(regular.ptr()).ptr(), v->get_font(bold.ptr()).ptr());
  EXPECT_EQ(v->get_font(bold.ptr())->weight, 700);
  // No family: the view's default font's.
  tool::handle<html::style> plain = font_style(u"", html::length(), html::style::unset);
  EXPECT_EQ(std::u16string(v->get_font(plain.ptr())->family_name().start, v->get_font(plain.ptr())->family_name().length),
            std::u16string(v->get_default_font()->font_family.c_str()));
}

TEST_F(WindowTextServices, TheWindowAnalysesParagraphsThroughItsBackEnd) {
  auto w = make_frame();
  html::view* v = w.ptr();
  html::element_handle p(new html::element(html::tag::id_p));
  // The paragraph belongs to no document, so its used style is set by hand before the analysis
  // reads it.
  p->used_style = font_style(u"DejaVu Sans", html::length(12000, html::length::pt), 400);
  // Six characters of "Hello " and four Hebrew letters make the ten that the length checks expect.
  // The change of direction forces a second run, and level 1 marks the last run as right to left.
  p->append_child(html::node_handle(new html::text(tool::wchars(u"Hello \u05E9\u05DC\u05D5\u05DD"))), nullptr);
  tool::handle<html::tflow::text_flow> flow(new html::tflow::text_flow());
  ASSERT_TRUE(v->analyze_text_flow(p.ptr(), *flow, p->get_child_nodes_slice()));
  ASSERT_EQ(flow->text.length(), 10u);
  ASSERT_GE(flow->runs.length(), 2u);
  EXPECT_EQ(flow->runs.last().level(), 1);
  EXPECT_EQ(flow->glyph_data.length(), 10u);
  // A view without a graphics back end of its own analyses nothing.
  tool::handle<html::view> bare(new html::view());
  EXPECT_FALSE(bare->analyze_text_flow(p.ptr(), *flow, p->get_child_nodes_slice()));
}

}  // namespace
}  // namespace mswin::testing
