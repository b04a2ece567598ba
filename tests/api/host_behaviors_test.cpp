// Behaviors implemented by the C host: made by name through the host callback, attached to the
// window level through the table, and forwarding the engine's events with the host's answers.
#include <gtest/gtest.h>

#include "api/ext_ctl.h"
#include "c_host_fixture.h"
#include "gool/cursor.h"
#include "html/behaviors/ctl_factory.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "winapi_testing.h"

namespace api_test {
namespace {

// The behavior of that name in the element's chain, or null.
html::ctl* behavior_named(html::element* e, const char* name) {
  // Stays null unless a name in the chain compares equal, so callers must check the result before
  // using it.
  html::ctl* found = nullptr;
  html::visit_behaviors(e->behaviors, [&](html::ctl* b) {
    if (b->get_name() == tool::chars(name)) found = b;
    return found != nullptr;
  });
  return found;
}

// A plain behavior of a factory registered under a test name.
class plain_factory : public html::ctl_factory {
public:
  // Each call makes a fresh behavior and ignores the element, so the same factory can serve every
  // element that asks for its name.
  tool::handle<html::ctl> create(html::element*) override { return tool::handle<html::ctl>(new html::ctl()); }
};

using HostBehaviors = CHostFixture;

TEST_F(HostBehaviors, TheHostSuppliesBehaviorsByNameAndAnswersItsSubscription) {
  struct {
    const char* name;
    uint32_t subscription_answer, subscription_groups;
    uint32_t mask;
    bool focusable;
  } cases[] = {
      {"no answer keeps every group", 0, 0, 0xFFFF, true},
      {"keys only", 1, TROVEX_GROUP_KEY, TROVEX_GROUP_KEY, false},
  };
  for (const auto& c : cases) {
    // The host's record is emptied for each case because the checks below read groups[0] and
    // groups[1] as the first calls of this case. The name and the subscription answer must be set
    // before the markup is loaded, since loading is what makes the behavior.
    SCOPED_TRACE(c.name);
    c_host_reset(&host);
    open_hosted_window();
    host.behavior_name = "host-thing";
    host.subscription_answer = c.subscription_answer;
    host.subscription_groups = c.subscription_groups;
    load_markup("<html><body><div id=h style='behavior: host-thing'>x</div><div id=n style='behavior: nobody'>y"
                "</div></body></html>");
    html::element* e = element("h");
    ASSERT_NE(e, nullptr);
    // The cast gives null both when no behavior has the name and when the one found is of another
    // type, so the single assertion after it covers both.
    auto* made = dynamic_cast<engine_api::ext_ctl*>(behavior_named(e, "host-thing"));
    ASSERT_NE(made, nullptr);
    // The host's groups count only with a non-zero answer: in the first case it answers 0 with
    // groups 0, and the mask is still 0xFFFF rather than 0.
    EXPECT_EQ(made->subscriptions, c.mask);
    EXPECT_EQ(made->is_focusable(e), c.focusable);
    EXPECT_EQ(made->tag(), &host);
    ASSERT_GE(host.group_count, 2u);
    EXPECT_EQ(host.groups[0], TROVEX_GROUP_SUBSCRIPTION);
    EXPECT_EQ(host.groups[1], uint32_t(TROVEX_GROUP_INITIALIZATION));
    EXPECT_EQ(element("n")->behaviors, nullptr) << "a name the host leaves gets no behavior";
    // The draw calls so far are the baseline. UpdateWindow paints the invalidated window before it
    // returns, so no message pump is needed, and the count must grow exactly when the case's mask
    // has the draw bit.
    uint32_t draws = c_host_group_calls(&host, TROVEX_GROUP_DRAW, nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(c_host_group_calls(&host, TROVEX_GROUP_DRAW, nullptr) > draws, (c.mask & TROVEX_GROUP_DRAW) != 0);
  }
}

TEST_F(HostBehaviors, BuiltInFactoriesWinOverTheHostAndTheHostOverParentViews) {
  tool::handle<plain_factory> factory(new plain_factory());
  html::register_ctl_factory("test-built-in", factory.ptr());
  // The host offers the very name the factory is registered under, so the count of zero attach
  // requests below shows that the factory is consulted first.
  host.behavior_name = "test-built-in";
  load_markup("<html><body><div id=e>x</div></body></html>");
  html::element* e = element("e");
  tool::handle<html::ctl> built_in = html::create_behavior(window.ptr(), e, "test-built-in");
  ASSERT_NE(built_in, nullptr);
  EXPECT_FALSE(built_in->is_secondary());
  EXPECT_EQ(c_host_code_calls(&host, TROVEX_ATTACH_BEHAVIOR), 0u) << "the host is not asked";
  // The registry is reached through free functions, not through the fixture, so the name is set
  // back to null rather than left pointing at this test's factory.
  html::register_ctl_factory("test-built-in", nullptr);

  // A child view's host first, then its parent's.
  tool::handle<d2d::frame_window> parent = window;
  c_host parent_host;
  c_host_reset(&parent_host);
  parent_host.behavior_name = "shared";
  api->set_host_callback(parent->get_hwnd(), c_host_callback, &parent_host);
  // The first window is kept in parent before this call, because from here on window is the child.
  HWND child = open_window(100, 100);
  window->set_parent_view(parent.ptr());
  host.behavior_name = "shared";
  struct {
    const char* name;
    bool child_host;
    c_host* expected;
  } cases[] = {{"the child's host", true, &host}, {"the parent's host", false, &parent_host}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both hosts share one callback and offer the same name, so only the tag tells which of them
    // made the behavior. In the second case the child's callback is null and the request has to
    // climb to the parent view.
    api->set_host_callback(child, c.child_host ? c_host_callback : nullptr, &host);
    auto made = html::create_behavior(window.ptr(), e, "shared");
    auto* host_made = dynamic_cast<engine_api::ext_ctl*>(made.ptr());
    ASSERT_NE(host_made, nullptr);
    EXPECT_EQ(host_made->tag(), c.expected);
  }
  // parent_host lives on this test's stack, so the window must stop calling it before the test
  // returns. The last case already left the child without a callback, so now no host is left to
  // answer and the result is null.
  api->set_host_callback(parent->get_hwnd(), nullptr, nullptr);
  EXPECT_EQ(html::create_behavior(window.ptr(), e, "shared"), nullptr);
  window->set_parent_view(nullptr);
}

TEST_F(HostBehaviors, WindowLevelHandlersSeeEventsBeforeTheElementTree) {
  host.behavior_name = "host-thing";
  // With an answer of 0 the window level does not consume the click, so the element's behavior
  // gets its mouse calls as well.
  host.default_answer = 0;
  load_markup("<html><body style='margin:0'><div id=h style='behavior: host-thing; width:100px; height:50px'>x"
              "</div></body></html>");
  EXPECT_EQ(api->window_add_host_handler(hwnd, c_host_other_proc, &host, TROVEX_GROUP_MOUSE), 0);
  winapi_testing::click({60, 50});
  pump();
  const void* window_level = reinterpret_cast<const void*>(c_host_other_proc);
  const void* element_level = reinterpret_cast<const void*>(c_host_element_proc);
  ASSERT_GT(c_host_group_calls(&host, TROVEX_GROUP_MOUSE, window_level), 0u);
  ASSERT_GT(c_host_group_calls(&host, TROVEX_GROUP_MOUSE, element_level), 0u);
  // Calls are recorded in order of arrival and tags holds the procedure that took each one. Only
  // the first mouse record matters, hence the break: later ones may come from either level.
  for (uint32_t i = 0; i < host.group_count; ++i)
    if (host.groups[i] == TROVEX_GROUP_MOUSE) {
      EXPECT_EQ(host.tags[i], window_level) << "the first mouse call";
      break;
    }

  EXPECT_EQ(api->window_remove_host_handler(hwnd, c_host_other_proc, &host), 0);
  // Detaching itself makes a last call to the handler, so the newest record is checked before
  // another click adds more.
  EXPECT_EQ(host.groups[host.group_count - 1], uint32_t(TROVEX_GROUP_INITIALIZATION)) << "told of the detach";
  uint32_t window_calls = c_host_group_calls(&host, TROVEX_GROUP_MOUSE, window_level);
  winapi_testing::click({60, 50});
  pump();
  EXPECT_EQ(c_host_group_calls(&host, TROVEX_GROUP_MOUSE, window_level), window_calls);

  // The address of a local integer serves as a window handle that the API never issued.
  int stranger = 0;
  auto* not_a_window = reinterpret_cast<trovex_window>(&stranger);
  struct {
    const char* name;
    int32_t answer, expected;
  } answers[] = {
      {"add to an unknown window", api->window_add_host_handler(not_a_window, c_host_other_proc, &host, 1), 1},
      {"add without a procedure", api->window_add_host_handler(hwnd, nullptr, &host, 1), 4},
      {"add without a tag", api->window_add_host_handler(hwnd, c_host_other_proc, nullptr, 1), 4},
      {"remove from an unknown window", api->window_remove_host_handler(not_a_window, c_host_other_proc, &host), 1},
      {"remove without a procedure", api->window_remove_host_handler(hwnd, nullptr, &host), 4},
      {"remove one not attached", api->window_remove_host_handler(hwnd, c_host_other_proc, &host), 0},
  };
  // The answers were computed in row order while the table was initialized. An unknown window
  // gives 1 and a missing procedure or tag gives 4, while removing a handler that was already
  // detached above still gives 0.
  for (const auto& a : answers) EXPECT_EQ(a.answer, a.expected) << a.name;
}

TEST_F(HostBehaviors, EventRecordsCarryTheHostsAnswersBack) {
  load_markup("<html><body><div id=e>x</div></body></html>");
  html::element* e = element("e");
  // The behavior is called directly and never attached to the element, so each result below comes
  // from one known call.
  tool::handle<engine_api::ext_ctl> behavior(new engine_api::ext_ctl("b", c_host_element_proc, &host, 0xFFFF));

  // A key code the host rewrites reaches the engine whatever the answer.
  host.key_rewrite = 'Q';
  html::event_key key(e, 1);
  key.key_code = 'A';
  // The event counts as not handled, yet its key code has changed from A to Q: the rewrite does
  // not depend on the return value.
  EXPECT_FALSE(behavior->on_key(window.ptr(), e, key));
  EXPECT_EQ(key.key_code, 'Q');

  // A cursor counts only with a non-zero answer.
  struct {
    int32_t answer, cursor;
    gool::cursor* expected;
  } mice[] = {{0, 3, nullptr}, {1, 3, gool::cursor::stock(3)}, {1, 40, nullptr}};
  for (const auto& m : mice) {
    host.default_answer = m.answer;
    host.cursor = m.cursor;
    html::event_mouse mouse(e, html::event_mouse::mouse_move);
    EXPECT_EQ(behavior->on_mouse(window.ptr(), e, mouse), m.answer != 0);
    // Cursor 3 is dropped with answer 0 and taken with answer 1, while 40 with answer 1 is handled
    // but sets no cursor. Comparing pointers works because stock(3) gives the same object each
    // time.
    EXPECT_EQ(mouse.mouse_object.ptr(), m.expected) << "answer " << m.answer << " cursor " << m.cursor;
  }

  // A value the host does not give leaves the caller's.
  host.default_answer = 0;
  tool::value kept = tool::value::make_int(7);
  EXPECT_FALSE(behavior->get_value(window.ptr(), e, kept));
  EXPECT_EQ(kept, tool::value::make_int(7));

  // Timers of other kinds, and a behavior without a procedure, never reach the host.
  uint32_t calls = host.group_count;
  EXPECT_FALSE(behavior->on_timer(window.ptr(), e, 5, 1));
  tool::handle<engine_api::ext_ctl> empty(new engine_api::ext_ctl("b", nullptr, &host, 0xFFFF));
  EXPECT_FALSE(empty->on_key(window.ptr(), e, key));
  EXPECT_FALSE(empty->get_value(window.ptr(), e, kept));
  EXPECT_EQ(host.group_count, calls);
}

}  // namespace
}  // namespace api_test
