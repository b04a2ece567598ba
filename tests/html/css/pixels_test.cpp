// The element pixel converter: every unit along both axes at four resolutions, zoom, scaled CSS
// pixels, root percentages against the work area, image positions and length blending.
#include "html/css/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "html/css/value_fixture.h"
#include "html/dom/element_lengths.h"
#include "tool/format/saturate.h"

namespace {

using html::length;
using value_fixture::css_length;
using value_fixture::sized_element;
using value_fixture::style_with;
using value_fixture::value_view;

// Narrow text for failure messages and comparisons. Returning std::string copies the characters
// before the temporary that holds them is gone.
std::string pixels_name(const char16_t* text) { return tool::string::construct_from_wide(tool::wchars(text)).c_str(); }

// A parent and a child: the child has a 12pt font, is 300 x 40 and its layout box 250 x 60;
// the reference box is 200 x 100.
struct pixels_scene {
  // The scene is rebuilt for each case, so that a resolution, zoom or flag set for one does not
  // reach the next.
  value_view view;
  tool::handle<sized_element> parent{new sized_element}, child{new sized_element};
  pixels_scene() {
    // The link is what lets the converter find the parent's zoom.
    child->set_parent_link(parent.ptr());
    child->used_style = style_with(12);
    parent->used_style = style_with(10);
    child->size = {300, 40};
  }
  // Makes a new converter for each call, always with the 200 x 100 reference box, and asks it for
  // one axis only.
  float convert(const length& l, bool horizontal) {
    html::pixels p(&view, child.ptr());
    p.value = l;
    p.reference_width = 200, p.reference_height = 100;
    return horizontal ? p.width() : p.height();
  }
};

TEST(ElementPixels, EveryUnitAtFourResolutionsWithAndWithoutZoom) {
  // Expected at 96 DPI without zoom. Physical units grow with the resolution; zoomed ones are
  // multiplied by the parent's zoom when the element and its parent both set one.
  struct row {
    const char16_t* text;
    float width, height;
    bool physical, zoomed;
    // Parsed from the text unless the row supplies its own length, as the width(50%) and
    // height(50%) rows do. Stored values count thousandths, so 50000 is 50%. The initializer reads
    // text, which must therefore be declared before it.
    length value = css_length(text);
  } rows[] = {
      {u"2em", 32, 32, true, true},     // 12pt font: 24pt
      {u"2rem", 32, 32, true, true},    // no document: the element's own font
      {u"2ex", 16, 16, true, true},
      {u"50%", 100, 50, false, false},  // of the reference box
      {u"2*", 0, 0, false, false},      // flex is resolved elsewhere
      {u"smaller", 0, 0, false, false},
      {u"10px", 10, 10, false, false},
      {u"1in", 96, 96, true, true},
      {u"2.54cm", 96, 96, true, true},
      {u"25.4mm", 96, 96, true, true},
      {u"72pt", 96, 96, true, true},
      {u"6pc", 96, 96, true, true},
      {u"96dip", 96, 96, true, true},
      {u"5#", 5, 5, false, true},  // a plain number
      {u"width(50%)", 150, 0, false, false, length(50000, length::width_percent)},   // own width; layout box
      {u"height(50%)", 20, 50, false, false, length(50000, length::height_percent)},  // reference height
      {u"10vw", 100, 100, false, false},
      {u"10vh", 80, 80, false, false},
      {u"10vmin", 80, 80, false, false},
      {u"10vmax", 100, 100, false, false},
      {u"7ppx", 7, 7, false, false},
      {u"2ch", 16, 16, false, false},  // the test font's zero is 8 wide
      {u"auto", 0, 0, false, false},
      {u"min-content", 0, 0, false, false},  // not measured
      {u"system-border-width", 10, 10, false, true},  // the provider's metric
  };
  // INFINITY stands for a zoom that is not set.
  for (float zoom : {INFINITY, 2.0f}) {
    for (int dpi : {96, 120, 144, 192}) {
      pixels_scene s;
      // The child's own zoom is 1 when set, so the only factor that can show in the results is the
      // parent's.
      s.child->used_style->zoom = zoom == INFINITY ? zoom : 1.0f;
      s.parent->used_style->zoom = zoom;
      s.view.set_dpi(dpi);
      for (const row& r : rows) {
        const length& l = r.value;
        // The two factors multiply: 1in at 192 DPI and zoom 2 is 96 * 2 * 2 = 384, while 10px
        // stays 10 and 5# becomes 10.
        float scale = (r.physical ? float(dpi) / 96 : 1) * (r.zoomed && zoom != INFINITY ? zoom : 1);
        EXPECT_NEAR(s.convert(l, true), r.width * scale, 0.01) << pixels_name(r.text) << " width at " << dpi << " zoom " << zoom;
        EXPECT_NEAR(s.convert(l, false), r.height * scale, 0.01) << pixels_name(r.text) << " height at " << dpi << " zoom " << zoom;
      }
    }
  }
}

// With scaling on, medium, thin and thick act as 2, 1 and 3 CSS pixels multiplied by DPI / 96 and
// rounded to whole device pixels. At 144 DPI that is 3, 1.5 and 4.5, giving 3, 2 and 5. Whole
// results allow exact comparison.
TEST(ElementPixels, BorderKeywordsAndScaledCssPixels) {
  struct row {
    int dpi;
    float medium, thin, thick, px10;
  } rows[] = {
      {96, 2, 1, 3, 10},
      {120, 3, 1, 4, 13},  // 2.5, 1.25, 3.75, 12.5 rounded half away from zero
      {144, 3, 2, 5, 15},
      {192, 4, 2, 6, 20},
  };
  for (const row& r : rows) {
    pixels_scene s;
    s.view.set_dpi(r.dpi);
    // Without this the view keeps 10px at 10 whatever the resolution, as the table in the test
    // above expects.
    s.view.provider.scaling = true;
    EXPECT_EQ(s.convert(length::make_keyword(length::kw_medium), true), r.medium) << r.dpi;
    EXPECT_EQ(s.convert(length::make_keyword(length::kw_thin), false), r.thin) << r.dpi;
    EXPECT_EQ(s.convert(length::make_keyword(length::kw_thick), true), r.thick) << r.dpi;
    EXPECT_EQ(s.convert(css_length(u"10px"), true), r.px10) << r.dpi;
  }
}

// An inch doubles from 96 to 192 only in the first row; if either side has no zoom, the other's is
// ignored. Device pixels (ppx) stay at 7 throughout.
TEST(ElementPixels, ParentZoomScalesWhenBothAreSet) {
  struct row {
    float own_zoom, parent_zoom;
    float inch, ppx;
  } rows[] = {
      {1, 2, 192, 7},
      {INFINITY, 2, 96, 7},
      {1, INFINITY, 96, 7},
  };
  for (const row& r : rows) {
    pixels_scene s;
    s.child->used_style = style_with(12, r.own_zoom);
    s.parent->used_style = style_with(10, r.parent_zoom);
    EXPECT_EQ(s.convert(css_length(u"1in"), true), r.inch) << r.own_zoom << " " << r.parent_zoom;
    EXPECT_EQ(s.convert(css_length(u"7ppx"), true), r.ppx);
  }
}

TEST(ElementPixels, RootPercentagesOfTheWorkArea) {
  value_view view;
  tool::handle<sized_element> root(new sized_element), inner(new sized_element);
  inner->set_parent_link(root.ptr());
  // No reference box is set on either converter. For the root, 50% then gives 800 and 450, half of
  // a 1600 x 900 work area; the inner element has nothing to take a share of and gets 0.
  html::pixels p(&view, root.ptr());
  p.value = css_length(u"50%");
  EXPECT_EQ(p.width(), 800);
  EXPECT_EQ(p.height(), 450);
  html::pixels q(&view, inner.ptr());
  q.value = css_length(u"50%");
  EXPECT_EQ(q.width(), 0) << "an element inside a parent without a reference box";
}

TEST(ElementPixels, ViewportUnitsMarkTheView) {
  value_view view;
  html::pixels p(&view, nullptr);
  p.value = css_length(u"10vw");
  // Parsing the length and handing it to the converter leaves the mark unset; only the conversion
  // sets it.
  EXPECT_FALSE(view.uses_viewport_units);
  EXPECT_EQ(p.width(), 100);
  EXPECT_TRUE(view.uses_viewport_units);
}

TEST(ElementPixels, MeasuringFlagZeroesBoxLengths) {
  pixels_scene s;
  s.child->value_flags |= html::element::zero_box_lengths;
  // Without the flag these widths would be 100, 150 and 20, so the zeros come from the flag alone.
  for (const length& l : {css_length(u"10vw"), length(50000, length::width_percent), length(50000, length::height_percent)})
    EXPECT_EQ(s.convert(l, true), 0) << pixels_name(l.to_string().c_str());
  // The same 50% differs by axis under the flag: the height drops to 0, while the width is still
  // half of 200.
  EXPECT_EQ(s.convert(css_length(u"50%"), false), 0);
  EXPECT_EQ(s.convert(css_length(u"50%"), true), 100) << "horizontal percentages still count";
}

TEST(ElementPixels, RoundedLengthsAgreeWithTheConverter) {
  // Box edges take a shortcut for pixels and percentages of a known box: it must give what
  // the converter gives, rounded, at every resolution, with and without scaling, zoom, the
  // measuring flag and a reference box.
  const length lengths[] = {css_length(u"10px"), css_length(u"2.5px"), css_length(u"-3.5px"), css_length(u"7ppx"),
                            css_length(u"1.5dip"), css_length(u"96dip"), css_length(u"50%"), css_length(u"33.3%"),
                            css_length(u"-12.5%"), css_length(u"1em")};
  // Covers 72 combinations, each with ten lengths on two axes, so 1440 comparisons in all.
  for (int dpi : {96, 120, 144}) {
    for (bool scaling : {false, true}) {
      for (float zoom : {INFINITY, 1.5f}) {
        for (bool zeroed : {false, true}) {
          // The 0 x 0 size is the case without a reference box; 333 x 77 gives fractions, such as
          // 50% of 333 = 166.5, which must round to 167.
          for (gool::size base : {gool::size{200, 100}, gool::size{0, 0}, gool::size{333, 77}}) {
            pixels_scene s;
            s.view.set_dpi(dpi);
            s.view.provider.scaling = scaling;
            s.child->used_style->zoom = zoom == INFINITY ? zoom : 1.0f;
            s.parent->used_style->zoom = zoom;
            if (zeroed) s.child->value_flags |= html::element::zero_box_lengths;
            for (const length& l : lengths) {
              for (bool horizontal : {true, false}) {
                html::pixels p(&s.view, s.child.ptr());
                p.value = l;
                p.reference_width = base.width, p.reference_height = base.height;
                // Halves go away from zero on both sides: unscaled, 2.5px becomes 3 and -3.5px
                // becomes -4. The converter itself returns the fraction, so the test rounds it
                // before comparing.
                double expected = tool::round_half_away(double(horizontal ? p.width() : p.height()));
                EXPECT_EQ(html::element_pixels_rounded(&s.view, s.child.ptr(), l, base, horizontal), expected)
                    << pixels_name(l.to_string().c_str()) << " at " << dpi << (scaling ? " scaled" : "") << " zoom " << zoom
                    << (zeroed ? " zeroed" : "") << " base " << base.width << "x" << base.height << (horizontal ? " across" : " down");
              }
            }
          }
        }
      }
    }
  }
}

// With neither a view nor an element, an inch is still 96 pixels.
TEST(ElementPixels, WithoutAViewTheDefaultResolution) {
  html::pixels p(nullptr, nullptr);
  p.value = css_length(u"1in");
  EXPECT_EQ(p.width(), 96);
}

TEST(ElementPixels, ImagePositionsAndDips) {
  value_view view;
  // The last two arguments are the image's size. A percentage is taken of the space the image
  // leaves free: 100% across is 300 - 100 = 200, and down 150 - 50 = 100.
  html::image_position_pixels p(&view, nullptr, 100, 50);
  p.reference_width = 300, p.reference_height = 150;
  p.value = css_length(u"100%");
  EXPECT_EQ(p.width(), 200);
  EXPECT_EQ(p.height(), 100);
  view.set_dpi(192);
  // Results are independent of the resolution: an inch is 192 device pixels on this view, yet 96
  // dips.
  html::dips d(&view, nullptr);
  d.value = css_length(u"1in");
  EXPECT_EQ(d.width(), 96);
}

// A length fills either flex or pixels, and the other field holds INT32_MIN as the mark of no
// value. Flex counts thousandths, so 2* is 2000. Pixels are whole: 25% of 50 is 12.5, which
// becomes 13.
TEST(ElementPixels, WidthOrFlex) {
  value_view view;
  html::width_or_flex flex = html::to_width_or_flex(css_length(u"2*"), &view, nullptr, {100, 100});
  EXPECT_EQ(flex.flex, 2000);
  EXPECT_EQ(flex.pixels, INT32_MIN);
  html::width_or_flex px = html::to_height_or_flex(css_length(u"25%"), &view, nullptr, {100, 50});
  EXPECT_EQ(px.pixels, 13);
  EXPECT_EQ(px.flex, INT32_MIN);
  // An undefined length gives no pixels either.
  EXPECT_EQ(html::to_width_or_flex(length(), &view, nullptr, {}).pixels, INT32_MIN);
}

TEST(ElementPixels, HugeLengthsStayFinite) {
  pixels_scene s;
  // The largest font size a length can store, so that the em cases multiply two huge numbers.
  s.child->used_style->font_size = length(INT32_MAX, length::pt);
  for (const char16_t* text : {u"2147483647em", u"2147483647vw", u"99999999999in", u"-99999999999cm"}) {
    float w = s.convert(css_length(text), true);
    EXPECT_FALSE(std::isnan(w)) << pixels_name(text);
  }
  // Results beyond the int range are held at its ends, with the sign kept, instead of wrapping
  // round.
  EXPECT_EQ(html::to_width_or_flex(css_length(u"2147483em"), &s.view, s.child.ptr(), {}).pixels, INT32_MAX);
  EXPECT_EQ(html::to_width_or_flex(css_length(u"-2147483em"), &s.view, s.child.ptr(), {}).pixels, INT32_MIN);
}

// The result keeps a unit that both ends share; flex and percentages win over the other side,
// which counts as zero of that unit. Other mixed pairs are converted to device pixels, so 1in to
// 4px ends as 4ppx, not 4px, even at t = 1.
TEST(LengthInterpolation, UnitsMeetAsTheRulesSay) {
  value_view view;
  struct row {
    const char16_t *from, *to;
    double t;
    const char16_t* expected;
  } rows[] = {
      {u"10px", u"20px", 0.5, u"15px"},
      {u"10px", u"20px", 0.25, u"12.5px"},
      {u"2*", u"10px", 0.5, u"1*"},      // to becomes 0*
      {u"10px", u"4*", 0.5, u"2*"},      // from becomes 0*
      {u"50%", u"10px", 0.5, u"25%"},    // the side that is not a percentage is 0%
      {u"1in", u"4px", 0.5, u"50ppx"},   // 96 and 4 device pixels
      {u"1in", u"4px", 1, u"4ppx"},
  };
  for (const row& r : rows) {
    // Starts undefined for each row, so every result is a change and the call returns true.
    length out;
    EXPECT_TRUE(html::interpolate_length(out, &view, nullptr, css_length(r.from), css_length(r.to), r.t)) << pixels_name(r.from);
    EXPECT_EQ(pixels_name(out.to_string().c_str()), pixels_name(r.expected)) << pixels_name(r.from) << " to " << pixels_name(r.to);
  }
  // Already holds the midpoint of 10px and 20px: the return value tells whether out changed, not
  // whether the blend succeeded.
  length out = css_length(u"15px");
  EXPECT_FALSE(html::interpolate_length(out, &view, nullptr, css_length(u"10px"), css_length(u"20px"), 0.5)) << "unchanged";
  // In thousandths the ends are -2000000000 and 2000000000, each within 32 bits, but their
  // difference is not, and t lies far outside 0 to 1. Only the reported change is checked.
  EXPECT_TRUE(html::interpolate_length(out, &view, nullptr, css_length(u"-2000000px"), css_length(u"2000000px"), 1e300));
}

}  // namespace
