// Listener registrations: which events reach a listener, which element a delegated listener is
// given, and which listeners a removal by name takes away.
#include "html/view/subscription.h"

#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_mouse.h"

namespace {

using html::element;
using html::element_handle;
using tool::handle;

// Builds listeners from textual names such as click.a.b and checks them against events, delegation
// selectors, removal patterns and namespace sets, without a view. Events are made directly from
// their codes, with the phase and the handled mark as bits OR-ed in. Matching is asked of the
// listener or the event itself, while removal goes through an element's listener list, filled by
// add_subscriptions and read back after remove_subscriptions. This helper stores ns as the
// record's name, which a listener's namespaces are compared with, and reason separates events that
// share one code.
handle<html::event> subscription_behavior_record(element* target, int code, int64_t reason, const char16_t* ns) {
  handle<html::event_behavior> e(new html::event_behavior(target, code));
  e->set_reason(reason);
  e->name = ns;
  return e;
}

TEST(Subscription, WhichEventsReachAListener) {
  element_handle target = dom_test::build_element("div");
  element* t = target.ptr();
  // One listener name covers several codes: click must hear this mouse record with 0xFF as well as
  // the behavior records with 0, 0x80 and 0x0B, but not the mouse record with 4.
  handle<html::event> mouse_click(new html::event_mouse(t, 0xFF));
  handle<html::event> mouse_down(new html::event_mouse(t, 4));
  // Phase and handled mark travel inside the code, so they decide acceptance along with the kind
  // of event. A plain name refuses a sinking record, a name with ~ hears it and refuses the other
  // phase, and mousedown refuses a record already marked handled.
  handle<html::event> sinking_down(new html::event_mouse(t, 4 | html::event::sinking));
  handle<html::event> handled_down(new html::event_mouse(t, 4 | html::event::handled));
  handle<html::event> button_click = subscription_behavior_record(t, 0, 0, u"");
  handle<html::event> click_80 = subscription_behavior_record(t, 0x80, 0, u"");
  handle<html::event> click_0b = subscription_behavior_record(t, 0x0B, 0, u"");
  handle<html::event> sinking_click = subscription_behavior_record(t, html::event::sinking, 0, u"");
  handle<html::event> click_a = subscription_behavior_record(t, 0, 0, u"a");
  handle<html::event> click_b = subscription_behavior_record(t, 0, 0, u"b");
  // The record's components must all lie in the listener's set, whatever their order: b.a passes
  // click.a.b, but a.c below fails because c is not in it. A listener that names no namespace
  // hears a.c too.
  handle<html::event> click_ba = subscription_behavior_record(t, 0, 0, u"b.a");
  handle<html::event> click_ac = subscription_behavior_record(t, 0, 0, u"a.c");
  // Start and end share the code 0xA0 and differ by reason: 1 is a start, while 0 and the unset -1
  // both count as an end.
  handle<html::event> anim_start = subscription_behavior_record(t, 0xA0, 1, u"");
  handle<html::event> anim_end = subscription_behavior_record(t, 0xA0, 0, u"");
  handle<html::event> anim_unset = subscription_behavior_record(t, 0xA0, -1, u"");
  handle<html::event_behavior> custom(new html::event_behavior(t, html::event_behavior::type_custom));
  custom->behavior_name = u"my-event";
  handle<html::event_behavior> other_custom(new html::event_behavior(t, html::event_behavior::type_custom));
  other_custom->behavior_name = u"other";
  handle<html::event_command> save(new html::event_command(t, 1));
  save->command_name = u"save";

  struct {
    const char16_t* listener;
    // Borrowed: the handles above own the records and outlive the table.
    html::event* e;
    bool heard;
  } cases[] = {
      {u"click", mouse_click.ptr(), true},    {u"click", button_click.ptr(), true},
      {u"click", click_80.ptr(), true},       {u"click", click_0b.ptr(), true},
      {u"click", mouse_down.ptr(), false},    {u"click", sinking_click.ptr(), false},
      {u"mousedown", mouse_down.ptr(), true}, {u"mousedown", mouse_click.ptr(), false},
      {u"mousedown", handled_down.ptr(), false},
      {u"mousedown", sinking_down.ptr(), false}, {u"~mousedown", sinking_down.ptr(), true},
      {u"~mousedown", mouse_down.ptr(), false}, {u"~click", sinking_click.ptr(), true},
      {u"click.a.b", click_a.ptr(), true},    {u"click.a.b", click_b.ptr(), true},
      {u"click.a.b", click_ba.ptr(), true},   {u"click.a.b", button_click.ptr(), true},
      {u"click.a.b", click_ac.ptr(), false},  {u"click", click_ac.ptr(), true},
      {u"animationstart", anim_start.ptr(), true}, {u"animationstart", anim_end.ptr(), false},
      {u"animationend", anim_end.ptr(), true}, {u"animationend", anim_unset.ptr(), true},
      {u"my-event", custom.ptr(), true},      {u"my-event", other_custom.ptr(), false},
      {u"exec:save", save.ptr(), true},       {u"exec:open", save.ptr(), false},
  };
  for (const auto& c : cases) {
    // Built without a selector, so accepts judges by the name alone.
    html::subscription s(tool::value(), tool::wchars(c.listener), tool::wchars());
    EXPECT_EQ(s.accepts(*c.e), c.heard) << dom_test::utf8(tool::wchars(c.listener)) << " code " << c.e->code;
  }
  // The capture option listens in the sinking pass as the phase mark does.
  handle<html::document> doc(new html::document(tool::wchars(u"about:blank"), html::tag::id_html));
  // One string may register several names parted by spaces, and the result counts them. The final
  // 1 is the capture option: click carries no phase mark here, so its hearing only the sinking
  // record below comes from this argument.
  int added = html::add_subscriptions(*doc, doc.ptr(), tool::value(), tool::wchars(u"click sizechange"), tool::wchars(), 1);
  EXPECT_EQ(added, 2);
  // Records are listed in the order of the names, so index 0 is click.
  auto* captured = static_cast<html::subscription*>(doc->listeners()[0].ptr());
  EXPECT_TRUE(captured->accepts(*sinking_click));
  EXPECT_FALSE(captured->accepts(*button_click));
  EXPECT_TRUE(doc->has_listener_flag(element::size_change_listener));
}

TEST(Subscription, DelegatedListenerIsGivenTheMatchingElement) {
  handle<html::document> doc(new html::document(tool::wchars(u"about:blank"), html::tag::id_html));
  // One span lies inside an li and one beside it, so the same selector succeeds from inner and
  // fails from outside.
  element_handle list = dom_test::build_element("ul(li#item(span#inner) span#outside)");
  doc->append_child(list, nullptr);
  element* inner = dom_test::by_id(list.ptr(), "inner");
  element* outside = dom_test::by_id(list.ptr(), "outside");
  html::subscription delegated(tool::value(), tool::wchars(u"click"), tool::wchars(u"li"));
  html::subscription plain(tool::value(), tool::wchars(u"click"), tool::wchars());

  element_handle given;
  html::event_behavior on_inner(inner, 0);
  // The search climbs from the event's target to an element that matches the selector and hands it
  // back through given: from span#inner it reaches li#item. The root bounds the climb and is no
  // candidate itself, as the same search fails below when item is passed as the root.
  EXPECT_TRUE(on_inner.find_subscriber_target(delegated, given, list.ptr()));
  EXPECT_EQ(given.ptr(), dom_test::by_id(list.ptr(), "item"));
  EXPECT_TRUE(on_inner.find_subscriber_target(plain, given, nullptr));
  EXPECT_EQ(given.ptr(), inner);
  html::event_behavior on_outside(outside, 0);
  EXPECT_FALSE(on_outside.find_subscriber_target(delegated, given, nullptr));
  // Within the root: an li above it does not count.
  EXPECT_FALSE(on_inner.find_subscriber_target(delegated, given, dom_test::by_id(list.ptr(), "item")));
  html::event_behavior no_target(nullptr, 0);
  EXPECT_FALSE(no_target.find_subscriber_target(delegated, given, nullptr));
  // Without a selector the target itself is given, even when it is null, so a true result does not
  // promise that given holds an element.
  EXPECT_TRUE(no_target.find_subscriber_target(plain, given, nullptr));
  EXPECT_EQ(given.ptr(), nullptr);
}

TEST(Subscription, RemovalByNamePattern) {
  struct {
    const char16_t* pattern;
    // The survivors in registration order. For .a, click.a and animationend.a drop out of the six
    // registered names.
    const char* left;
  } cases[] = {
      // Namespace only: every listener in it, except commands and reasons other than 0.
      {u".a", "exec:save.a animationstart.a click.b ^click.c"},
      {u"click", "exec:save.a animationstart.a animationend.a"},
      {u"animationend", "click.a exec:save.a animationstart.a click.b ^click.c"},
      {u"click.b", "click.a exec:save.a animationstart.a animationend.a ^click.c"},
      {u"exec:save", "click.a animationstart.a animationend.a click.b ^click.c"},
      // A pattern of the sinking phase selects capture listeners only.
      {u"^click", "click.a exec:save.a animationstart.a animationend.a click.b"},
  };
  // Mixes three namespaces, a command, two animation listeners that differ only in reason, and a
  // capture listener marked ^. A pattern without a phase mark ignores the phase: click must remove
  // ^click.c along with click.a and click.b.
  const char16_t* registered = u"click.a exec:save.a animationstart.a animationend.a click.b ^click.c";
  for (const auto& c : cases) {
    // Removal changes the list, so each row starts from a new element with all six records.
    element_handle e = dom_test::build_element("div");
    html::add_subscriptions(*e, e.ptr(), tool::value(), tool::wchars(registered), tool::wchars(), 0);
    html::remove_subscriptions(*e, tool::wchars(c.pattern));
    // The names left, rebuilt from the records.
    std::string left;
    for (auto& r : e->listeners()) {
      auto* s = static_cast<html::subscription*>(r.ptr());
      // The last branch says click because nothing else is registered; another kind of name in the
      // registered string needs a branch of its own here.
      std::string name = !s->command_name.is_empty() ? "exec:" + dom_test::utf8(s->command_name.to_slice())
                         : s->code == 0xA0 ? (s->reason == 1 ? "animationstart" : "animationend")
                                           : "click";
      left += std::string(left.empty() ? "" : " ") + (s->capture ? "^" : "") + name + "." + dom_test::utf8(s->name_space.to_slice());
    }
    EXPECT_EQ(left, c.left) << dom_test::utf8(tool::wchars(c.pattern));
  }
}

TEST(Subscription, NamespaceContainment) {
  struct {
    // Components are compared whole, so ab is not found in a.b, and the gap between the two dots
    // of a..b is skipped.
    const char16_t* components;
    const char16_t* set;
    bool contained;
  } cases[] = {
      {u"a", u"a.b", true}, {u"b.a", u"a.b", true}, {u"", u"a", true},       {u"a..b", u"b.a", true},
      {u"a.c", u"a.b", false}, {u"a", u"", false}, {u"ab", u"a.b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html::namespace_contains(tool::wchars(c.components), tool::wchars(c.set)), c.contained)
        << dom_test::utf8(tool::wchars(c.components)) << " in " << dom_test::utf8(tool::wchars(c.set));
}

}  // namespace
