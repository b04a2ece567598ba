// The defaults around an element's controls: context menus named by the style, the remembered
// emptiness of a changing value, live-region announcements, deferred focus, element timers
// (scrollbar fades and subscribed controls), the element's value, and the behavior records a
// disabled element's controls still see.
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "input_fixture.h"

namespace {

using input_test::input_page;

// Loads one small page per test and checks what the view does by itself around an element and its
// attached controls. Records are sent through the view or handed straight to an element, and the
// outcome is read from return values, from the record or from the page's log. A log entry joins
// the element's id, a group letter, the decimal code and the pass, v for sinking and ^ for
// bubbling; take returns the entries and starts afresh. The tests find elements by the ids in this
// markup, so a changed id or attribute affects several of them.
const char* control_defaults_markup =
    "<html><head><style>body { margin: 0 } div, p, menu { display: block; height: 20px }"
    "#none { context-menu: none } #named { context-menu: \"#menu\" }"
    "#missing { context-menu: \"#nowhere\" }</style></head>"
    "<body><div id=none></div><div id=named></div><div id=missing></div><div id=plain></div>"
    "<menu id=menu></menu><p id=text> </p><p id=live aria-live=polite></p>"
    "<div id=focusable tabindex=0></div><input id=field value=typed></body></html>";

// Sends a behavior record from the target to itself.
bool control_defaults_send(html::view* v, html::element* target, int code) {
  html::event_behavior e(target, code);
  e.set_source(target);
  return v->send_event(e);
}

TEST(ViewControlDefaults, ContextMenusFollowTheStyle) {
  input_page p(control_defaults_markup);
  p.log.groups = "";
  struct row {
    const char16_t* id;
    bool handled;
    const char16_t* menu;
  } rows[] = {
      {u"none", true, nullptr},
      {u"named", true, u"menu"},
      {u"missing", false, nullptr},
      {u"plain", false, nullptr},
  };
  for (const row& r : rows) {
    html::element* e = p.at(r.id);
    html::event_behavior rec(e, 0x10);
    EXPECT_EQ(p.v()->send_event(rec), r.handled) << "row " << (&r - rows);
    // The menu that was found comes back through the record's source. An element styled none is
    // handled with a null source, which sets it apart from missing and plain, where the record
    // stays unhandled.
    EXPECT_EQ(rec.get_source(), r.menu ? p.at(r.menu) : nullptr);
    if (r.handled) {
      // Handling sets a bit in the record's own code, so comparing it with a bare 0x10 would fail
      // here.
      EXPECT_EQ(rec.code, 0x10 | html::event::handled);
    }
  }
}

TEST(ViewControlDefaults, ChangesRestyleOnlyWhenTheValueTurnsEmptyOrFilled) {
  input_page p(control_defaults_markup);
  p.log.groups = "";
  html::element* text = p.at(u"text");
  auto change = [&] {
    // Idle work settles restyles left by earlier steps, so restyle_root speaks for this change
    // alone.
    p.v()->on_idle();
    control_defaults_send(p.v(), text, html::event_behavior::type_change);
    return p.v()->restyle_root.ptr() != nullptr;
  };
  EXPECT_TRUE(change()) << "the first change learns the emptiness";
  EXPECT_FALSE(change()) << "still empty";
  text->append_child(html::node_handle(new html::text(u"filled")), p.v());
  // Settles what the insertion itself set off, leaving the change record as the cause of the next
  // restyle.
  p.v()->on_idle();
  EXPECT_TRUE(change()) << "now filled";
  EXPECT_FALSE(change());
}

TEST(ViewControlDefaults, LiveRegionsAnnounceContentChanges) {
  input_page p(control_defaults_markup);
  p.log.groups = "b";
  p.log.codes = {html::event_behavior::type_live_announcement};
  // The first id has no aria-live and must stay silent. The other changes twice before the idle
  // pass, and the log then shows a single announcement in its two passes.
  for (const char16_t* id : {u"text", u"live", u"live"})
    control_defaults_send(p.v(), p.at(id), html::event_behavior::type_content_change);
  p.v()->on_idle();
  EXPECT_EQ(p.log.take(), "live:b28v live:b28^") << "one announcement for two changes of the live region only";
}

TEST(ViewControlDefaults, DirectDeliveryFocusesFocusableElements) {
  input_page p(control_defaults_markup);
  p.log.groups = "";
  html::event_behavior plain(p.at(u"plain"), 2);
  EXPECT_FALSE(p.at(u"plain")->handle_size_event(p.v(), plain));
  // Code 2 gives the focus to an element that can take it: tabindex lets this one accept, while
  // plain above declines. Code 3 below is declined even by the element that now has the focus.
  html::event_behavior focus(p.at(u"focusable"), 2);
  EXPECT_TRUE(p.at(u"focusable")->handle_size_event(p.v(), focus));
  EXPECT_EQ(p.focused(), "focusable");
  html::event_behavior other(p.at(u"focusable"), 3);
  EXPECT_FALSE(p.at(u"focusable")->handle_size_event(p.v(), other));
}

// A control that answers timers and values as told, counting what it was asked.
class control_defaults_ctl : public html::ctl {
public:
  // The mask selects what the control is offered, and answer fixes its reply to whatever it is
  // asked.
  control_defaults_ctl(uint32_t mask, bool answer) : answer(answer) { subscriptions = mask; }
  bool on_timer(html::view*, html::element*, uint64_t, uint32_t) override {
    // Counted before replying, so ticks shows that the control was asked, not that it accepted.
    ++ticks;
    return answer;
  }
  bool get_value(html::view*, html::element*, tool::value& out) override {
    // A refusal leaves out untouched, so the value has to come from elsewhere.
    if (!answer) return false;
    out = tool::value::make_string(u"from control");
    return true;
  }
  bool set_value(html::view*, html::element*, const tool::value& v) override {
    // Stays at its default on refusal, so a filled value proves that it was both offered and
    // accepted.
    if (answer) taken = v.get_string();
    return answer;
  }
  bool answer;
  int ticks = 0;
  tool::ustring taken;
};

TEST(ViewControlDefaults, TimersReachSubscribedControlsUntilOneAnswers) {
  input_page p(control_defaults_markup);
  html::element* e = p.at(u"plain");
  // The unsubscribed control would answer true as well, so a tick on it would show that its mask
  // was ignored.
  tool::handle<control_defaults_ctl> unsubscribed(new control_defaults_ctl(0, true)), first(new control_defaults_ctl(html::ctl::subscription_timer, true)),
      second(new control_defaults_ctl(html::ctl::subscription_timer, true));
  e->attach_behavior(p.v(), unsubscribed.ptr());
  e->attach_behavior(p.v(), first.ptr());
  e->attach_behavior(p.v(), second.ptr());
  EXPECT_TRUE(e->handle_timer_event(p.v(), 100, 1));
  // Both subscribed controls answer true, so the first one asked ends the round: the counts add up
  // to 1, not 2. Which of the two is asked first is left open.
  EXPECT_EQ(unsubscribed->ticks + first->ticks + second->ticks, 1);
  EXPECT_EQ(unsubscribed->ticks, 0);
  // The scrollbars' fade timers go to the bars, never to the controls.
  EXPECT_FALSE(e->handle_timer_event(p.v(), html::scrollbar_indicator::hide_timer, 1));
  EXPECT_EQ(first->ticks + second->ticks, 1);
}

TEST(ViewControlDefaults, ValuesComeFromControlsThenInputsThenTheElement) {
  input_page p(control_defaults_markup);
  struct row {
    const char16_t* id;
    bool control_answers;
    const char16_t* value;
    bool set_taken;
  } rows[] = {
      {u"plain", true, u"from control", true},
      // The input's own editor, behind the test's control, keeps its text.
      {u"field", false, u"typed", true},
      {u"named", false, u"", false},
  };
  for (const row& r : rows) {
    html::element* e = p.at(r.id);
    // The mask is 0, yet the control is still asked: value calls do not depend on subscriptions,
    // unlike timers.
    tool::handle<control_defaults_ctl> c(new control_defaults_ctl(0, r.control_answers));
    e->attach_behavior(p.v(), c.ptr());
    tool::value got;
    // Reading succeeds in every row, even when the control refuses. Writing can fail: named is a
    // plain div whose control declines, so nothing takes the new value.
    ASSERT_TRUE(p.v()->get_element_value(e, got));
    EXPECT_EQ(got.get_string(), tool::ustring(r.value));
    bool set = p.v()->set_element_value(e, tool::value::make_string(u"new"));
    EXPECT_EQ(set, r.set_taken);
    if (r.control_answers) {
      EXPECT_EQ(c->taken, tool::ustring(u"new"));
    }
  }
}

TEST(ViewControlDefaults, DisabledElementsControlsSeeBehaviorRecordsOnly) {
  input_page p(control_defaults_markup);
  html::element* e = p.at(u"plain");
  e->set_state(p.v(), html::state::disabled);
  p.log.groups = "mb";
  // Drops whatever was logged so far, so the last check sees the two records below alone.
  p.log.take();
  html::event_mouse mouse(e, 2);
  p.v()->on_element_event(e, mouse);
  // 0x50 is the 80 in the expected entry. The mouse record went to the same element through the
  // same call and must leave no entry.
  html::event_behavior custom(e, 0x50);
  p.v()->on_element_event(e, custom);
  EXPECT_EQ(p.log.take(), "plain:b80^");
}

}  // namespace
