// Event routing through the tree: who sees a key, command, behavior or mouse event and in
// which order (view, window-level behaviors, sinking ancestors, target, bubbling ancestors),
// the modal root, disabled retargeting, subscription masks, the first handler recorded, menu
// item states, and a document far deeper than a recursive walk survives on a small stack.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/menu_commands.h"
#include "request_fixture.h"
#include "support/small_stack.h"

namespace {

using html::element;
using html::event;

// Appends "<name><phase>" to a log: "v" while sinking, "^" while bubbling; answers true for
// the names listed in takes.
struct dispatch_log {
  std::string text;
  // Names are written between bars, as in "|c|a|win|". The bars keep "b" from matching inside
  // "body". While this is empty no name matches, so the handlers that only log answer false.
  std::string takes;
  // Logs before it decides, so a handler that takes the event still shows up in the route. The
  // answer does not depend on the phase: a name in takes answers true while sinking and again
  // while bubbling.
  bool note(const std::string& name, const event& e) {
    if (!text.empty()) text += ' ';
    text += name + (e.is_sinking() ? "v" : "^");
    return takes.find("|" + name + "|") != std::string::npos;
  }
};

// Gives one log entry per call, whichever handler the event arrives through. The log is held by
// reference and belongs to the view, so the view has to outlive the behaviors attached inside it.
class logging_behavior : public html::ctl {
public:
  logging_behavior(dispatch_log& log, std::string name, uint32_t mask) : log(log), name(std::move(name)) {
    subscriptions = mask;
  }
  bool on_key(html::view*, element*, event& e) override { return log.note(name, e); }
  bool on_event(html::view*, element*, event& e) override { return log.note(name, e); }
  bool on_mouse(html::view*, element*, event& e) override { return log.note(name, e); }
  // Answers two commands by name and leaves the others unanswered. "both" gets the result 3, which
  // the menu test sees as disabled and checked together. "gone" gets the result 0 plus the
  // not_available bit in the code, seen there as disabled and unchecked. Any result that is set
  // makes the answer true, even when takes does not list the name.
  bool on_command(html::view*, element*, event& e) override {
    if (e.get_command_name() == tool::ustring(u"both")) e.set_result(tool::value::make_int(3));
    if (e.get_command_name() == tool::ustring(u"gone")) {
      e.set_result(tool::value::make_int(0));
      e.code |= event::not_available;
    }
    return log.note(name, e) || !e.get_result().is_undefined();
  }
  dispatch_log& log;
  std::string name;
};

// The mask is an OR of group numbers: 0x1 mouse, 0x2 key, 0x100 behavior, 0x8000 command. Scroll
// events, group 8, are left out.
constexpr uint32_t all_groups = 0x1 | 0x2 | 0x100 | 0x8000;

class logging_view : public request_test::test_view {
public:
  logging_view() : test_view("file:///dispatch.htm") {}
  using test_view::on_key;
  bool on_key(html::view*, element*, event& e) override { return log.note("view", e); }
  bool on_event(html::view*, element*, event& e) override { return log.note("view", e); }
  bool on_command(html::view*, element*, event& e) override { return log.note("view", e); }
  // Shared by the view and the behaviors of a tree, so the order of its entries is the order of
  // the calls across all of them.
  dispatch_log log;
};

// body(a(b(c)) x), each with a logging behavior named by its id, and one window-level
// behavior "win" subscribed to every group.
struct dispatch_tree {
  // The body goes under the document before the behaviors are attached, so each attach_behavior
  // call works on an element that is already in the view's tree. An element's id doubles as its
  // log name, which is why the expected routes can be read against the markup.
  dispatch_tree() : v(new logging_view()) {
    root = dom_test::build_element("body#body(div#a(div#b(div#c)) div#x)");
    v->doc->append_child(root, v.ptr());
    for (const char* id : {"body", "a", "b", "c", "x"}) by_id(id)->attach_behavior(v.ptr(), new logging_behavior(v->log, id, all_groups));
    v->window_behaviors = new logging_behavior(v->log, "win", all_groups);
  }
  // The destructor body runs before the members go, so the view and its log still exist while the
  // document is taken apart.
  ~dispatch_tree() { v->doc->dispose_node(v.ptr()); }
  element* by_id(const char* id) { return dom_test::by_id(root.ptr(), id); }

  tool::handle<logging_view> v;
  html::element_handle root;
};

// Sinking runs from the outside in and bubbling from the inside out, with the target called once
// in each pass, hence "cv c^" in the middle. The sibling x is not on the path and is absent.
const char* const full_route_to_c = "viewv winv bodyv av bv cv c^ b^ a^ body^ win^ view^";

TEST(EventDispatch, RoutingOrderTable) {
  struct routing_case {
    const char* name;
    const char* target;  // null: no target
    int behavior_code;   // -1: a key event
    const char* disabled;
    const char* expected;
    // False in each row, because takes stays empty in this test and nobody claims the event.
    bool expected_result;
  } cases[] = {
      {"key event to the deepest", "c", -1, nullptr, full_route_to_c, false},
      {"behavior event that propagates", "c", 1, nullptr, full_route_to_c, false},
      {"image load stays at its target", "c", 30, nullptr, "viewv winv cv c^ win^ view^", false},
      {"no target", nullptr, -1, nullptr, "viewv winv win^ view^", false},
      {"inside a disabled element", "c", -1, "b", "viewv winv bodyv av a^ body^ win^ view^", false},
      {"disabled root", "c", -1, "body", "", false},
  };
  for (const routing_case& rc : cases) {
    dispatch_tree t;
    // Written straight into the state bits, so none of the work of set_state runs. With b
    // disabled, an event aimed at c moves up past b to a, the nearest element outside the disabled
    // part. That is why the row ends its sinking at "av".
    if (rc.disabled) t.by_id(rc.disabled)->state |= html::state::disabled;
    // This row needs the document disabled as well as the body, so that no enabled element is left
    // to retarget to. The log then stays empty: even the view is not asked.
    if (std::string(rc.name) == "disabled root") t.v->doc->state |= html::state::disabled;
    element* target = rc.target ? t.by_id(rc.target) : nullptr;
    html::dispatch_context ctx(t.v.ptr());
    bool result;
    if (rc.behavior_code < 0) {
      html::event_key e(target, 0);
      result = ctx.dispatch_key_event(target, e);
      // Holds for the refused event of the last row too: whatever the route, the event comes back
      // without its sinking mark.
      EXPECT_FALSE(e.is_sinking()) << rc.name;
    } else {
      html::event_behavior e(target, rc.behavior_code);
      result = ctx.dispatch_behavior_event(target, e, false);
    }
    EXPECT_EQ(t.v->log.text, rc.expected) << rc.name;
    EXPECT_EQ(result, rc.expected_result) << rc.name;
  }
}

TEST(EventDispatch, HandledDoesNotStopTheRouteAndTheFirstElementIsRecorded) {
  dispatch_tree t;
  // Three handlers take the event in both passes, and the route must still be the full one.
  t.v->log.takes = "|c|a|win|";
  html::dispatch_context ctx(t.v.ptr());
  html::event_key e(t.by_id("c"), 0);
  EXPECT_TRUE(ctx.dispatch_key_event(t.by_id("c"), e));
  EXPECT_EQ(t.v->log.text, full_route_to_c);
  // "win" took the event earlier still, but it is a window-level behavior and not an element. The
  // first element to take it was a, on the way down, ahead of c.
  EXPECT_EQ(ctx.handled_by.ptr(), t.by_id("a")) << "sinking ancestors come before the target";
}

TEST(EventDispatch, ModalRootTakesEventsAimedOutsideIt) {
  dispatch_tree t;
  // The modal root is a, so c lies inside it and x outside.
  t.v->set_modal_root(t.by_id("a"));
  {
    html::dispatch_context ctx(t.v.ptr());
    html::event_key e(t.by_id("x"), 0);
    ctx.dispatch_key_event(t.by_id("x"), e);
    // Two complete routes follow each other, the first ending at a and the second at x. View and
    // window behavior are therefore asked four times each.
    EXPECT_EQ(t.v->log.text, "viewv winv bodyv av a^ body^ win^ view^ viewv winv bodyv xv x^ body^ win^ view^")
        << "nobody took it at the modal root, so the target gets it after";
  }
  t.v->log.text.clear();
  // Now a takes the event, so the first route settles it and x is not called.
  t.v->log.takes = "|a|";
  {
    html::dispatch_context ctx(t.v.ptr());
    html::event_key e(t.by_id("x"), 0);
    EXPECT_TRUE(ctx.dispatch_key_event(t.by_id("x"), e));
    EXPECT_EQ(t.v->log.text, "viewv winv bodyv av a^ body^ win^ view^");
  }
  // Only the log is cleared; takes still lists a. Since c is inside the modal root there is one
  // route, and a taking the event does not shorten it.
  t.v->log.text.clear();
  {
    html::dispatch_context ctx(t.v.ptr());
    html::event_key e(t.by_id("c"), 0);
    ctx.dispatch_key_event(t.by_id("c"), e);
    EXPECT_EQ(t.v->log.text, full_route_to_c) << "inside the modal root it goes straight to the target";
  }
}

TEST(EventDispatch, WindowBehaviorsSeeOnlyTheGroupsTheySubscribeTo) {
  dispatch_tree t;
  // Replaces the "win" behavior from the tree, so that name is missing from the expected log. Two
  // behaviors are chained through next, one with the key group 0x2 and one with the behavior group
  // 0x100.
  t.v->window_behaviors = new logging_behavior(t.v->log, "keys", 0x2);
  t.v->window_behaviors->next = new logging_behavior(t.v->log, "events", 0x100);
  html::dispatch_context ctx(t.v.ptr());
  // Without a target the route has no elements in it, which leaves just the view and the
  // window-level behaviors in the log.
  html::event_key k(nullptr, 0);
  ctx.dispatch_key_event(nullptr, k);
  html::event_behavior b(nullptr, 1);
  ctx.dispatch_behavior_event(nullptr, b, false);
  EXPECT_EQ(t.v->log.text, "viewv keysv keys^ view^ viewv eventsv events^ view^");
}

// A behavior that removes an element when it is asked during the sinking pass.
class removing_behavior : public html::ctl {
public:
  // The victim is a plain pointer and does not keep the element alive. The caller decides whether
  // somebody else holds it during the dispatch.
  removing_behavior(dispatch_log& log, element* victim, bool when_sinking = true)
      : log(log), victim(victim), when_sinking(when_sinking) {
    subscriptions = 0x2;
  }
  bool on_key(html::view* v, element*, event& e) override {
    // Logged before the removal, because removing the element that carries this behavior may
    // destroy the behavior as well.
    log.note("remover", e);
    // The exchange empties the member before the call is made, so the removal happens at most once
    // even though on_key is called in both passes. Nothing after the call reads a member, which
    // matters when the victim owns this behavior.
    if (e.is_sinking() == when_sinking && victim) std::exchange(victim, nullptr)->remove_from_parent(false, v);
    return false;
  }
  dispatch_log& log;
  element* victim;
  bool when_sinking;
};

TEST(EventDispatch, AnElementRemovedDuringTheRouteEndsThePassesThere) {
  dispatch_tree t;
  // Holds b, and through it c, while they are out of the tree, so the event's target stays valid
  // until the dispatch is over.
  html::element_handle b(t.by_id("b"));
  // Takes the place of the logging behavior of a, so "removerv" stands where "av" would be.
  t.by_id("a")->behaviors = new removing_behavior(t.v->log, b.ptr());
  html::dispatch_context ctx(t.v.ptr());
  html::event_key e(t.by_id("c"), 0);
  ctx.dispatch_key_event(t.by_id("c"), e);
  EXPECT_EQ(t.v->log.text, "viewv winv bodyv removerv win^ view^")
      << "b and c left the view with b, so neither is called and bubbling ends at once";
}

TEST(EventDispatch, RemovalsDuringThePassesEndTheWalkOrLetItGoOn) {
  struct removal_case {
    // Victim b is on the route and x is not. Losing b while bubbling cuts off a and body, since b
    // no longer has them above it. Losing x leaves the rest of the walk unchanged in either pass.
    const char* victim;
    bool when_sinking;
    const char* log;
  };
  // Nothing but the tree holds the victims: an element that removes itself is gone at once.
  const removal_case cases[] = {
      {"b", false, "viewv winv bodyv av removerv cv c^ remover^ win^ view^"},
      {"x", false, "viewv winv bodyv av removerv cv c^ remover^ a^ body^ win^ view^"},
      {"x", true, "viewv winv bodyv av removerv cv c^ remover^ a^ body^ win^ view^"},
  };
  for (const removal_case& c : cases) {
    dispatch_tree t;
    // The remover replaces the behavior of b, so in the rows with victim "b" the element removes
    // itself from inside its own handler.
    t.by_id("b")->behaviors = new removing_behavior(t.v->log, t.by_id(c.victim), c.when_sinking);
    html::dispatch_context ctx(t.v.ptr());
    html::event_key e(t.by_id("c"), 0);
    ctx.dispatch_key_event(t.by_id("c"), e);
    EXPECT_EQ(t.v->log.text, c.log) << c.victim << c.when_sinking;
  }
}

TEST(EventDispatch, MousePassesStopBelowTheCommonAncestor) {
  dispatch_tree t;
  html::event_mouse e(t.by_id("c"), 0);
  // Only view_position is filled in here, so the 7 and 9 read from position at the end were put
  // there by the passes.
  e.view_position = {7, 9};
  html::sink_mouse_event(t.v.ptr(), t.by_id("c"), t.by_id("a"), e);
  html::bubble_mouse_event(t.v.ptr(), t.by_id("c"), t.by_id("a"), e);
  // The first two entries come from the sinking pass, b before c, and the last two from the
  // bubbling pass. They all carry "^" because the event is not marked as sinking when these
  // functions are called directly. The common ancestor a is left out of both passes.
  EXPECT_EQ(t.v->log.text, "b^ c^ c^ b^");
  EXPECT_EQ(e.position.x, 7);
  EXPECT_EQ(e.position.y, 9);
}

TEST(EventDispatch, MenuItemsTakeTheirCommandStates) {
  dispatch_tree t;
  // The menu is a tree of its own, outside the document. Its commands are put to the route that
  // leads to c, where the logging behaviors answer them.
  html::element_handle menu = dom_test::build_element("menu(li#both[command=both] li#gone[command=gone] li#mute[command=mute] li#plain)");
  // Both items start out checked, to show that a command nobody answers, and an item without a
  // command, keep the state they had.
  for (const char* id : {"mute", "plain"}) dom_test::by_id(menu.ptr(), id)->state |= html::state::checked;
  html::update_menu_command_states(t.v.ptr(), menu.ptr(), t.by_id("c"));
  struct expected_state {
    const char* id;
    bool disabled, checked;
  } expected[] = {{"both", true, true}, {"gone", true, false}, {"mute", false, true}, {"plain", false, true}};
  for (const expected_state& x : expected) {
    element* item = dom_test::by_id(menu.ptr(), x.id);
    EXPECT_EQ(item->has_state(html::state::disabled), x.disabled) << x.id;
    EXPECT_EQ(item->has_state(html::state::checked), x.checked) << x.id;
  }
  EXPECT_EQ(t.v->restyle_root.ptr() != nullptr, true) << "items are restyled, answered or not";
}

// Ten thousand levels on 128 KiB: 13 bytes a level, less than any frame of a walk that recursed.
TEST(EventDispatch, TenThousandLevelsAreRoutedAndRestyledOnASmallStack) {
  test_support::run_on_small_stack(
      [] {
        tool::handle<logging_view> v(new logging_view());
        html::element_handle top(new element(html::tag::id_body));
        v->doc->append_child(top, v.ptr());
        element* e = top.ptr();
        // Each parent holds its child, so the plain pointer e stays valid after the child handle
        // ends with its turn of the loop.
        for (int i = 0; i < 10000; ++i) {
          html::element_handle child(new element(html::tag::id_div));
          e->append_child(child, nullptr);
          e = child.ptr();
        }
        // Only the two ends of the chain log, which keeps the expected text short while the walk
        // still has to pass the 10,000 levels between them.
        top->attach_behavior(v.ptr(), new logging_behavior(v->log, "top", all_groups));
        e->attach_behavior(v.ptr(), new logging_behavior(v->log, "leaf", all_groups));
        html::dispatch_context ctx(v.ptr());
        html::event_key k(e, 0);
        ctx.dispatch_key_event(e, k);
        // This view was given no window-level behaviors, so there is no "win" entry.
        EXPECT_EQ(v->log.text, "viewv topv leafv leaf^ top^ view^");
        // The change of resolution and the idle step that follows put the restyling of the whole
        // depth on the small stack too.
        v->on_resolution_change(144, 144);
        v->do_idle();
        // Disposed inside the lambda, so that the teardown of the chain also has to manage with
        // 128 KiB.
        v->doc->dispose_node(v.ptr());
      },
      128 << 10);
}

}  // namespace
