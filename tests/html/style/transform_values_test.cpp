// The "transform" row from declaration text: each call's transform, argument unpacking, the
// bare item that ends the list, and the refusals that leave no transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::narrow_text;
using testing::styled;

// Parses transform declarations into styles and inspects the typed objects in the resulting list.
// Accepted calls are checked argument by argument after a cast to the class that the function name
// should produce. Refused values are declared after a valid scale(3), so an absent list proves
// that the failure cleared the earlier value. The last part applies one parsed declaration to two
// styles, because applying must not alter the shared value.
length transform_px(double n) { return length::from_number(n, length::px); }

TEST(TransformCalls, CallsBecomeTransforms) {
  // none yields a list that exists but is empty, unlike a refused value, which leaves no list at
  // all.
  auto none = styled(u"transform: none");
  ASSERT_TRUE(none->transforms);
  EXPECT_EQ(none->transforms->items.length(), 0u);

  auto moved = styled(u"transform: translate(10px)");
  auto* t = static_cast<const x_translation*>(moved->transforms->at(0).ptr());
  EXPECT_TRUE(t->x.equals(transform_px(10)) && t->y.equals(length::make_ppx(0)));
  // Without a comma, 10px 20px arrives as one argument holding two values, which must be unpacked
  // into x and y.
  auto unpacked = styled(u"transform: translate(10px 20px)");
  t = static_cast<const x_translation*>(unpacked->transforms->at(0).ptr());
  EXPECT_TRUE(t->x.equals(transform_px(10)) && t->y.equals(transform_px(20)));

  struct scale_row {
    const char16_t* text;
    float sx, sy;
  } scales[] = {{u"transform: scale(2)", 2, 2}, {u"transform: scale(2, 3)", 2, 3}};
  for (const scale_row& r : scales) {
    auto st = styled(r.text);
    auto* s = static_cast<const x_scaling*>(st->transforms->at(0).ptr());
    EXPECT_EQ(s->sx, r.sx) << narrow_text(r.text);
    EXPECT_EQ(s->sy, r.sy) << narrow_text(r.text);
  }
  // A bare number counts as degrees: 90 * 0.0174533 is about 1.570797, within the 1e-5 tolerance
  // of a quarter turn. Without an origin, origin_x stays a default length.
  struct angle_row {
    const char16_t* text;
    float angle;
    length origin_x;
  } angles[] = {
      {u"transform: rotate(90)", 90 * 0.0174533f, {}},
      {u"transform: rotate(45deg)", float(std::numbers::pi / 4), {}},
      {u"transform: rotate(30deg, 10px, 20px)", float(std::numbers::pi / 6), transform_px(10)},
  };
  for (const angle_row& r : angles) {
    auto st = styled(r.text);
    auto* rot = static_cast<const x_rotation*>(st->transforms->at(0).ptr());
    EXPECT_NEAR(rot->angle, r.angle, 1e-5) << narrow_text(r.text);
    EXPECT_TRUE(rot->origin_x.equals(r.origin_x)) << narrow_text(r.text);
  }
  // A colour is no angle, yet skew keeps its transform with both angles at zero.
  auto skewed = styled(u"transform: skew(red)");
  auto* skew = static_cast<const x_skew*>(skewed->transforms->at(0).ptr());
  EXPECT_EQ(skew->ax, 0);
  EXPECT_EQ(skew->ay, 0);
  auto matrixed = styled(u"transform: matrix(1, 0, 0, 1, 5, 6)");
  auto* m = static_cast<const x_matrix*>(matrixed->transforms->at(0).ptr());
  EXPECT_EQ(m->values, (gool::affine_matrix{1, 0, 0, 1, 5, 6}));
  auto ended = styled(u"transform: translate(1px) 5 scale(2)");
  EXPECT_EQ(ended->transforms->items.length(), 1u) << "a bare number ends the list";
  EXPECT_FALSE(get_style_property_by_name(*ended, tool::chars("transform")).is_undefined());
}

TEST(TransformCalls, RefusedValuesRemoveTheTransforms) {
  // A length as scale factor, an origin lacking its y, five matrix values and an unknown function
  // each refuse the whole list, even after a valid translate.
  for (const char16_t* bad : {u"scale(2px)", u"rotate(30deg, 10px)", u"matrix(1, 0, 0, 1, 5)", u"translate(1px) spin(3)", u"12px"}) {
    std::u16string text = std::u16string(u"transform: scale(3); transform: ") + bad;
    auto s = styled(text.c_str());
    EXPECT_FALSE(s->transforms) << narrow_text(bad);
  }
  // The shared declaration keeps its packed argument for the next element.
  auto list = testing::declared(u"transform: translate(10px 20px)");
  // Unpacking in place during the first application would leave two arguments in the declaration,
  // so the size must still be 1 after both.
  tool::handle<style> a(new style()), b(new style());
  list->apply_to(nullptr, a.ptr(), style::merge_all, false);
  list->apply_to(nullptr, b.ptr(), style::merge_all, false);
  EXPECT_TRUE(a->transforms->at(0)->equals(*b->transforms->at(0)));
  const tool::value& declared_value = list->properties[0].value;
  ASSERT_TRUE(declared_value.is_function());
  EXPECT_EQ(declared_value.get_function()->items.size(), 1u);
}

}  // namespace
}  // namespace html
