// Filter lists from declaration text to effect chains: the arguments each builder operation
// receives, refused and failing chains, and filtered content in pixels on a Direct2D surface.
#include "html/paint/filter_graph.h"

#include <cmath>
#include <string>

#include "html/css/call_value.h"
#include "html/markup/tags.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

// Writes each call as text, numbers rounded to thousandths; `refuse` names an operation that fails.
class recording_builder final : public gool::filter_graph_builder {
public:
  // The log grows over the builder's whole life, so each chain needs a fresh builder. The refused
  // name is the bare operation name, without arguments; left unset, it matches no operation.
  std::string calls, refuse;

  bool blur(float d) override { return add("blur", {d}); }
  bool brightness(float a) override { return add("brightness", {a}); }
  bool contrast(float a) override { return add("contrast", {a}); }
  bool grayscale(float a) override { return add("grayscale", {a}); }
  bool hue_rotate(float r) override { return add("hue_rotate", {r}); }
  bool invert(float a) override { return add("invert", {a}); }
  bool opacity(float a) override { return add("opacity", {a}); }
  bool saturate(float a) override { return add("saturate", {a}); }
  bool sepia(float a) override { return add("sepia", {a}); }
  // The packed colour is logged as four numbers in the order alpha, red, green, blue, after the
  // offsets, blur and spread. Opaque red therefore ends the call with 255.0,255.0,0.000,0.000.
  bool drop_shadow(float dx, float dy, float b, float s, gool::argb c) override {
    return add("drop_shadow", {dx, dy, b, s, float(c >> 24), float(c >> 16 & 0xFF), float(c >> 8 & 0xFF), float(c & 0xFF)});
  }

private:
  // The call is written down before the answer is given, so a refused operation still appears as
  // the last entry in the log.
  bool add(const char* name, std::initializer_list<float> args) {
    calls += calls.empty() ? "" : " ";
    calls += name;
    const char* sep = "(";
    for (float a : args) {
      // to_string writes six decimals and the cut keeps five characters, so 1.5 becomes 1.500 but
      // 255 becomes 255.0. Rounding comes first so that the cut doesn't truncate: pi / 2 gives
      // 1.571, not 1.570. A minus sign would use up one of the five characters.
      calls += sep + std::to_string(std::lround(a * 1000) / 1000.0).substr(0, 5);
      sep = ",";
    }
    calls += ")";
    return refuse != name;
  }
};

// Gives a null handle when the declaration yields no style, so tests that read the items assert
// the result first.
tool::handle<html::filter_v::list_t> filter_list(const char16_t* declaration) {
  tool::handle<html::style> s = html::testing::styled(declaration);
  return s ? s->filter : nullptr;
}

TEST(FilterGraph, EachFunctionCallsItsOperation) {
  // Percentages arrive as fractions, 150% as 1.5, and angles in radians. A shadow's missing blur
  // and spread arrive as 0, and with no element to take a colour from, its missing colour is
  // opaque black. The keyword none still gives a list, but one that calls nothing and succeeds.
  struct row {
    const char16_t* declaration;
    const char* calls;
  } rows[] = {
      {u"filter: brightness(150%)", "brightness(1.500)"},
      {u"filter: brightness(0.5)", "brightness(0.500)"},
      {u"filter: brightness(2) opacity(1)", "brightness(2.000) opacity(1.000)"},  // integers are numbers
      {u"filter: contrast(20%) grayscale(1) saturate(300%) sepia(0)",
       "contrast(0.200) grayscale(1.000) saturate(3.000) sepia(0.000)"},
      {u"filter: hue-rotate(0.5rad)", "hue_rotate(0.500)"},
      {u"filter: invert(0)", "invert(1.000)"},  // the argument is not read
      {u"filter: blur(3px)", "blur(3.000)"},
      {u"filter: drop-shadow(2px, 3px, red)", "drop_shadow(2.000,3.000,0.000,0.000,255.0,255.0,0.000,0.000)"},
      {u"filter: drop-shadow(2px, 3px, 4px, 5px)", "drop_shadow(2.000,3.000,4.000,5.000,255.0,0.000,0.000,0.000)"},
      {u"filter: none", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(r.declaration)));
    tool::handle<html::filter_v::list_t> list = filter_list(r.declaration);
    ASSERT_TRUE(list);
    recording_builder b;
    EXPECT_TRUE(html::build_filter_graph(nullptr, nullptr, list->items.to_slice(), b, true));
    EXPECT_EQ(b.calls, r.calls);
  }
}

TEST(FilterGraph, ListsTheParserDoesNotMake) {
  recording_builder b;
  // A missing amount is 1; a plain number of degrees becomes radians; unknown names are skipped.
  tool::array<tool::value> list;
  // Five items go in and three calls come out: the unknown name and the bare integer are passed
  // over without failing the list. The angle 90 has no unit and becomes pi / 2, logged as 1.571.
  for (const tool::value& item : {html::make_call_value(u"opacity", {}), html::make_call_value(u"hue-rotate", {tool::value::make_int(90)}),
                                  html::make_call_value(u"bogus", {}), tool::value::make_int(3),
                                  html::make_call_value(u"sepia", {tool::value::make_float(0.25)})})
    list.push(item);
  EXPECT_TRUE(html::build_filter_graph(nullptr, nullptr, list.to_slice(), b, false));
  EXPECT_EQ(b.calls, "opacity(1.000) hue_rotate(1.571) sepia(0.250)");

  recording_builder url;
  // A known function with unusable arguments is treated differently from an unknown name: a shadow
  // with one length followed by a string fails the whole list, and the builder receives no call
  // for it.
  tool::value shadow = html::make_call_value(
      u"drop-shadow", {tool::value::make_length(1, tool::value::unit_px), tool::value::make_string(u"url(x.png)")});
  // The array is reused, so the earlier items must go; otherwise their calls would appear in the
  // second log.
  list.clear();
  list.push(shadow);
  EXPECT_FALSE(html::build_filter_graph(nullptr, nullptr, list.to_slice(), url, true));
  EXPECT_EQ(url.calls, "");
}

TEST(FilterGraph, AFailingOperationFailsTheChain) {
  tool::handle<html::filter_v::list_t> list = filter_list(u"filter: blur(2px) sepia(1) invert()");
  ASSERT_TRUE(list);
  recording_builder b;
  // Blur is accepted, sepia is logged and then refused, and the build stops there: invert, though
  // valid, never reaches the builder.
  b.refuse = "sepia";
  EXPECT_FALSE(html::build_filter_graph(nullptr, nullptr, list->items.to_slice(), b, true));
  EXPECT_EQ(b.calls, "blur(2.000) sepia(1.000)");
}

TEST(FilterGraph, ShadowsTakeTheElementsColour) {
  html::element_handle e(new html::element(html::tag::id_div));
  // The colour comes from the element's used style, so it must be set before the chain is built.
  // An omitted colour and currentcolor must both log opaque green, 255.0,0.000,255.0,0.000.
  e->used_style = html::testing::styled(u"color: #00FF00");
  for (const char16_t* declaration : {u"filter: drop-shadow(1px, 1px)", u"filter: drop-shadow(1px, 1px, currentcolor)"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(declaration)));
    tool::handle<html::filter_v::list_t> list = filter_list(declaration);
    ASSERT_TRUE(list);
    recording_builder b;
    EXPECT_TRUE(html::build_filter_graph(nullptr, e.ptr(), list->items.to_slice(), b, true));
    EXPECT_EQ(b.calls, "drop_shadow(1.000,1.000,0.000,0.000,255.0,0.000,255.0,0.000)");
  }
}

// On Direct2D alone: GDI+ draws no filter effects.
class FilterGraphPixels : public Direct2DSurfaceFixture {
protected:
  // A red square (40, 20)-(80, 50) drawn through the list on white.
  tool::handle<gool::bitmap> filtered(const char16_t* declaration) {
    // The lambda passes the filter as a raw pointer, so this local handle has to stay alive until
    // draw has returned.
    tool::handle<html::element_layer_filter> f(new html::element_layer_filter(nullptr, nullptr, filter_list(declaration).ptr()));
    return draw(120, 70, white, [&](d2d::graphics& g) {
      // The filter acts on what is drawn between the push and the pop, so the fill must stay
      // between them. The layer's rectangle leaves room around the square, 10 pixels at the bottom
      // and 30 at the right, for a shadow to show.
      g.push_filter_layer({10, 10, 110, 60}, f.ptr());
      g.fill_rect_color({40, 20, 80, 50}, red);
      g.pop_layer();
    });
  }
};

TEST_F(FilterGraphPixels, FilteredContent) {
  ASSERT_NE(app(), nullptr);
  // The second point lies just outside the square's corner at (80, 50). A shadow moved by (3, 3)
  // reaches (83, 53) and covers it; the other rows must leave it white. Grayscale turns red into
  // 0.299 * 255, about 76 or 0x4C in each channel.
  struct row {
    const char16_t* declaration;
    gool::argb inside, beside;  // at (60, 35) and (82, 52)
  } rows[] = {
      {u"filter: opacity(1) saturate(1)", red, white},  // integer amounts keep the content
      {u"filter: invert(0)", 0xFF00FFFF, white},
      {u"filter: grayscale(100%)", 0xFF4C4C4C, white},
      {u"filter: opacity(0)", white, white},
      {u"filter: drop-shadow(3px, 3px, blue)", red, blue},
      {u"filter: none", red, white},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(r.declaration)));
    tool::handle<gool::bitmap> b = filtered(r.declaration);
    EXPECT_TRUE(near(at(b.ptr(), 60, 35), r.inside, 3)) << std::hex << at(b.ptr(), 60, 35);
    EXPECT_TRUE(near(at(b.ptr(), 82, 52), r.beside, 3)) << std::hex << at(b.ptr(), 82, 52);
  }
}

}  // namespace
}  // namespace mswin::testing
