// "box-shadow", "text-shadow" and "transition" from declaration text: shadow chains, property
// transitions and view-transition effects, and the refusals of each.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "html/css/easing_curves.h"
#include "html/markup/css_property_names.h"
#include "html/style/declared_style.h"
#include "html/style/style.h"

namespace html {
namespace {

using testing::narrow_text;
using testing::styled;

length shadow_px(double n) { return length::from_number(n, length::px); }

TEST(ShadowValues, OneShadowAndChains) {
  auto one = styled(u"box-shadow: 2px 2px 4px red");
  ASSERT_TRUE(one->box_shadow);
  const shadow_def& d = *one->box_shadow;
  EXPECT_EQ(d.kind, shadow_def::outset);
  EXPECT_TRUE(d.offset_x.equals(shadow_px(2)) && d.offset_y.equals(shadow_px(2)) && d.blur.equals(shadow_px(4)));
  EXPECT_TRUE(d.spread.is_undefined());
  EXPECT_EQ(d.color, gool::color_ref(gool::make_packed(255, 0, 0)));
  EXPECT_FALSE(d.next);

  auto bare = styled(u"box-shadow: 2 2");
  ASSERT_TRUE(bare->box_shadow);
  EXPECT_TRUE(bare->box_shadow->offset_x.equals(length::from_number(2, length::dip)));
  EXPECT_TRUE(bare->box_shadow->offset_y.equals(length::from_number(2, length::dip)));

  auto chain = styled(u"text-shadow: 1px 1px red, inset 0 0 3px blue");
  ASSERT_TRUE(chain->text_shadow && chain->text_shadow->next);
  EXPECT_EQ(chain->text_shadow->kind, shadow_def::outset);
  EXPECT_EQ(chain->text_shadow->next->kind, shadow_def::inset);
  EXPECT_EQ(chain->text_shadow->next->color, gool::color_ref(gool::make_packed(0, 0, 255)));
  EXPECT_TRUE(chain->text_shadow->next->blur.equals(shadow_px(3)));
  EXPECT_NE(testing::read_back(*chain, "text-shadow"), "undefined");

  auto twice = styled(u"box-shadow: 1px 1px red, 2px 2px blue; box-shadow: 3px 3px green");
  ASSERT_TRUE(twice->box_shadow);
  EXPECT_FALSE(twice->box_shadow->next) << "the second declaration replaces the whole list";
}

TEST(ShadowValues, RefusedShadowsClearTheTarget) {
  for (const char16_t* bad : {u"1px 2px 3px 4px 5px", u"1px 1px red blue", u"outset 1px 1px", u"inset inset 1px 1px", u"none",
                              u"1px 1px red, 1px 1px red blue", u"1px 1px, none"}) {
    std::u16string text = std::u16string(u"box-shadow: 9px 9px; box-shadow: ") + bad;
    auto s = styled(text.c_str());
    EXPECT_FALSE(s->box_shadow) << narrow_text(bad);
  }
}

const transition_item* transition_of(const style& s, const char* property) {
  return s.transition ? s.transition->find(uint32_t(css_property_id_scan(property))) : nullptr;
}

TEST(TransitionValues, PropertyTransitions) {
  auto s = styled(u"transition: opacity 200ms 50ms");
  const transition_item* t = transition_of(*s, "opacity");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->forward_duration, 200);
  EXPECT_EQ(t->forward_delay, 50);
  EXPECT_EQ(t->forward_easing.curve, ease::curve_by_name(u"quad-out", 8));
  EXPECT_FALSE(s->effect);

  auto list = styled(u"transition: opacity 1s linear, color, direction 2s");
  ASSERT_TRUE(transition_of(*list, "opacity"));
  EXPECT_EQ(transition_of(*list, "opacity")->forward_duration, 1000);
  ASSERT_TRUE(transition_of(*list, "color")) << "a group of one word is a transition of that word";
  EXPECT_EQ(transition_of(*list, "color")->forward_duration, 0);
  ASSERT_TRUE(transition_of(*list, "direction")) << "the first property can be transitioned";

  auto partial = styled(u"transition: opacity 1s, bogus-name 1s, color 2s");
  EXPECT_TRUE(transition_of(*partial, "opacity") && transition_of(*partial, "color"));
  EXPECT_EQ(partial->transition->entries.size(), 2u) << "an unknown name is refused";

  auto huge = styled(u"transition: opacity 1e30s -1e30s");
  ASSERT_TRUE(transition_of(*huge, "opacity"));
  EXPECT_EQ(transition_of(*huge, "opacity")->forward_duration, INT32_MAX);
  EXPECT_EQ(transition_of(*huge, "opacity")->forward_delay, INT32_MIN);
}

TEST(TransitionValues, EffectsNoneAndRefusals) {
  auto blend = styled(u"transition: blend 300ms");
  ASSERT_TRUE(blend->effect);
  EXPECT_EQ(blend->effect->effect_code, 1);
  EXPECT_EQ(blend->effect->item.forward_duration, 300);
  EXPECT_EQ(blend->effect->item.backward_duration, 300);
  EXPECT_FALSE(blend->transition) << "an effect adds no property transition";
  auto again = styled(u"transition: blend 300ms");
  EXPECT_EQ(again->effect, blend->effect) << "equal effects share the pooled one";
  EXPECT_TRUE(style::equals(*again, *blend));
  EXPECT_EQ(again->hash(), blend->hash());
  EXPECT_FALSE(style::equals(*styled(u"transition: slide-left 300ms"), *blend));

  auto in_list = styled(u"transition: blend 300ms, opacity 1s");
  EXPECT_FALSE(in_list->effect) << "inside a list the words name a property";
  EXPECT_EQ(in_list->transition->entries.size(), 1u);

  auto none = styled(u"transition: blend 1s; transition: none");
  EXPECT_EQ(none->transition.ptr(), transition_def::none());
  EXPECT_FALSE(none->effect);

  for (const char16_t* bad : {u"transition 1s", u"opacity 1s bogus", u"12px 1s", u"bogus-name 1s"}) {
    std::u16string text = std::u16string(u"transition: ") + bad;
    auto s = styled(text.c_str());
    EXPECT_TRUE(!s->transition || s->transition->entries.size() == 0) << narrow_text(bad);
    EXPECT_FALSE(s->effect) << narrow_text(bad);
  }
  tool::handle<style> merged(new style());
  style::merge_defined(merged.ptr(), blend.ptr(), style::merge_transition);
  EXPECT_EQ(merged->effect, blend->effect);
  tool::handle<style> copy(new style(*blend));
  EXPECT_EQ(copy->effect, blend->effect);
}

TEST(TransitionValues, EffectPoolSharedByThreads) {
  std::vector<std::thread> threads;
  std::vector<tool::handle<animated_effect>> seen(4);
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 150; ++i) {
        // Many distinct effects make the pool sweep while the others intern.
        std::string ms = std::to_string(i % 120);
        std::u16string text = u"transition: slide-left " + std::u16string(ms.begin(), ms.end()) + u"ms";
        auto s = styled(text.c_str());
        ASSERT_TRUE(s->effect);
        ASSERT_EQ(s->effect->item.forward_duration, i % 120);
        if (i == 149) seen[t] = s->effect;
      }
    });
  for (std::thread& th : threads) th.join();
  for (const auto& e : seen) EXPECT_EQ(e.ptr(), seen[0].ptr());
}

TEST(BorderShapeRow, PathTextAndRadiusRelease) {
  auto shaped = styled(u"border-shape: path(M0 0 L10 10 Z)");
  ASSERT_TRUE(shaped->border_shape);
  EXPECT_EQ(std::string(shaped->border_shape->source.c_str()), "M0 0 L10 10 Z");
  EXPECT_EQ(testing::read_back(*shaped, "border-shape"), "path(M0 0 L10 10 Z)");
  auto kept = styled(u"border-shape: path(M0 0 Z); border-shape: 12px");
  ASSERT_TRUE(kept->border_shape) << "a refused value changes nothing";
  auto released = styled(u"border-shape: path(M0 0 Z); border-radius: 3px");
  EXPECT_FALSE(released->border_shape) << "a radius drops the shape";
}

TEST(FlowRow, KeywordsAndTemplates) {
  auto plain = styled(u"flow: horizontal");
  EXPECT_EQ(plain->flow, 2);
  EXPECT_TRUE(plain->flow_template.is_undefined());
  EXPECT_EQ(testing::read_back(*plain, "flow"), "horizontal");
  auto grid = styled(u"flow: grid(1 2, 3 4)");
  EXPECT_EQ(grid->flow, 5);
  EXPECT_TRUE(grid->flow_template.is_function());
  EXPECT_FALSE(style::equals(*grid, *styled(u"flow: grid(1 2, 3 5)"))) << "templates compare";
  EXPECT_TRUE(style::equals(*grid, *styled(u"flow: grid(1 2, 3 4)")));
  auto refused = styled(u"flow: vertical; flow: sideways");
  EXPECT_EQ(refused->flow, 1) << "a refused word keeps the old flow";
  tool::handle<style> merged(new style());
  merged->flow_template = grid->flow_template;
  style::merge_defined(merged.ptr(), plain.ptr(), style::merge_box);
  EXPECT_TRUE(merged->flow_template.is_undefined()) << "a set flow brings its lack of a template";
}

}  // namespace
}  // namespace html
