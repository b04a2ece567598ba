// The style bag: a STYLE element's rules are in its document once; a new text replaces them;
// "deactivate" and "activate", disabling and enabling take them out and put them back; an
// element of another view is left alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls_page.h"
#include "html/behaviors/style_bag_ctl.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/view/event_behavior.h"

namespace {

using controls_test::controls_page;

// The rules the element's block holds in its document's bag.
int bag_rules_of(html::element* e) {
  // Rules are matched to the element by an owner key that starts with its sequential id. An empty
  // id is a prefix of every key, so it is made to count nothing rather than all the rules.
  tool::string key = e->get_sequential_id();
  int n = 0;
  for (const auto& rule : e->get_owner_document()->get_style_bag().rules())
    n += !key.is_empty() && rule->owner_key.to_slice().starts_with(key.to_slice());
  return n;
}

// Settles first, so that the box measured reflects the styles as they are now.
int bag_width_of(controls_page& p, const char16_t* id) {
  p.settle();
  gool::rect r = p.at(id)->border_box(p.v(), 4);
  return r.right - r.left;
}

// True only if the behavior took the call; the value it returns is dropped. The element must have
// the behavior, which the test asserts before any case acts.
bool bag_call(controls_page& p, const char* name) {
  tool::value out;
  return p.at(u"s")->find_behavior("style-bag")->call_method_by_name(p.v(), p.at(u"s"), tool::chars(name), nullptr, 0, out);
}

// The state changes before the event goes out, so that a handler reading the element finds the new
// state.
void bag_set_disabled(controls_page& p, bool on) {
  html::element* s = p.at(u"s");
  on ? s->set_state(p.v(), html::state::disabled) : s->clear_state(p.v(), html::state::disabled);
  html::event_behavior changed(s, 18);
  changed.set_source(s);
  p.v()->send_event(changed);
}

TEST(StyleBagControl, Cases) {
  const std::string page = "<style id=s>#t { width: 77px }</style><div id=t>t</div>";
  struct bag_case {
    const char* name;
    std::function<void(controls_page&)> act;
    // Zero means that no width rule applies. The block then takes its width from the page, so the
    // test checks only that it is not 77.
    int width;
    int rules;
  } cases[] = {
      {"a style element's rules are there once", [](controls_page&) {}, 77, 1},
      {"a new text replaces the rules", [](controls_page& p) {
         html::ctl* bag = p.at(u"s")->find_behavior("style-bag");
         // Two rules replace one, so a count of 2 shows that the old rule is gone; had it stayed,
         // there would be 3.
         ASSERT_TRUE(bag->set_text(p.v(), p.at(u"s"), u"#t { width: 55px } #t { height: 9px }"));
         tool::ustring back;
         ASSERT_TRUE(bag->get_text(p.v(), p.at(u"s"), back));
         EXPECT_EQ(back, tool::ustring(u"#t { width: 55px } #t { height: 9px }"));
       }, 55, 2},
      {"deactivate takes the rules out", [](controls_page& p) { ASSERT_TRUE(bag_call(p, "deactivate")); }, 0, 0},
      {"activate puts them back", [](controls_page& p) {
         // A failed assertion in these functions leaves only the function, so the width and the
         // count are still checked afterwards.
         ASSERT_TRUE(bag_call(p, "deactivate"));
         ASSERT_TRUE(bag_call(p, "activate"));
       }, 77, 1},
      {"activating twice keeps one copy", [](controls_page& p) {
         // The rules are already in after loading, as the first case shows, so both calls repeat
         // an activation and the count must stay 1.
         ASSERT_TRUE(bag_call(p, "activate"));
         ASSERT_TRUE(bag_call(p, "activate"));
       }, 77, 1},
      {"other names and arguments are not the bag's", [](controls_page& p) {
         // Both an unknown name and a known name with an argument it does not take are refused,
         // and the rules stay as they were.
         EXPECT_FALSE(bag_call(p, "toggle"));
         tool::value out, argument = tool::value::make_int(1);
         EXPECT_FALSE(p.at(u"s")->find_behavior("style-bag")->call_method_by_name(p.v(), p.at(u"s"), "activate", &argument, 1, out));
       }, 77, 1},
      {"disabling takes the rules out", [](controls_page& p) { bag_set_disabled(p, true); }, 0, 0},
      {"enabling puts them back", [](controls_page& p) {
         bag_set_disabled(p, true);
         bag_set_disabled(p, false);
       }, 77, 1},
      {"detaching takes them out", [](controls_page& p) {
         html::ctl* bag = p.at(u"s")->find_behavior("style-bag");
         bag->detach(p.v(), p.at(u"s"));
       }, 0, 0},
      {"another view's attach and detach leave the element alone", [](controls_page& p) {
         // A view the element does not belong to; neither call may remove the rule or add a second
         // one.
         tool::handle<html::view> other(new html::view());
         html::ctl* bag = p.at(u"s")->find_behavior("style-bag");
         bag->detach(other.ptr(), p.at(u"s"));
         bag->attach(other.ptr(), p.at(u"s"));
       }, 77, 1},
  };
  // Each case gets a fresh page, so no change to the bag carries over.
  for (const bag_case& c : cases) {
    controls_page p(page);
    ASSERT_TRUE(p.at(u"s")->find_behavior("style-bag")) << c.name;
    c.act(p);
    // Restyles before measuring, so that the width follows the rules the case left in the bag.
    p.at(u"t")->get_owner_document()->request_restyle(p.v());
    int width = bag_width_of(p, u"t");
    if (c.width) EXPECT_EQ(width, c.width) << c.name;
    else EXPECT_NE(width, 77) << c.name;
    EXPECT_EQ(bag_rules_of(p.at(u"s")), c.rules) << c.name;
  }
}

}  // namespace
