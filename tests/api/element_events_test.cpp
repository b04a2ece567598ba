// The element event entries driven by the C event host (event_host.c): host handlers and
// element timers, behavior events sent, posted and raised (to every window when the record has
// no target), behavior methods, requests, synthetic input, values and script objects, behavior
// assets, and the bad handles and pointers every entry must answer without crashing.
#include <gtest/gtest.h>

#include "api/ext_ctl.h"
#include "api_fixture.h"
#include "counted_asset.h"
#include "event_host.h"
#include "html/view/view.h"

namespace api_test {
namespace {

// A custom behavior event: the engine gives it no meaning and names it by its name.
constexpr uint32_t test_event = 0xF0;

// Drives the entries on a small page where a contains b, so an event aimed at b can bubble to a.
// The C hosts record the calls they get, and the tests set their fields to choose what they
// answer.
class ElementEvents : public ApiFixture {
protected:
  // The base goes first because the host is given its api. The page's handles are read last, and a
  // missing one stops the test before its body runs.
  void SetUp() override {
    ApiFixture::SetUp();
    event_host_reset(&host, api);
    show("<html><body><div id=a><p id=b>text</p></div><input id=hidden type=hidden></body></html>");
    a = by_id("a");
    b = by_id("b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
  }
  void TearDown() override {
    // The windows go first: their handlers are called until then.
    ApiFixture::TearDown();
    event_host_reset(&host, nullptr);
    event_host_reset(&second_host, nullptr);
  }
  // The number of host handlers of this host on the element.
  size_t host_handlers(const char* id) {
    html::element* e = window->get_document()->find_by_id(
        tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id), strlen(id))));
    // A handler counts only if its tag is this fixture's host, so engine behaviors and handlers of
    // second_host are left out.
    size_t n = 0;
    html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
      auto* h = dynamic_cast<engine_api::ext_ctl*>(c);
      if (h && h->tag() == &host) ++n;
      return false;
    });
    return n;
  }
  // A live handle that names no element: the text node under b.
  trovex_handle text_node() {
    // Goes from the element to its node and then to the first child. The handle is alive, so a
    // refusal shows that the entries check the kind of node and not only whether the handle
    // exists.
    trovex_handle node = 0, child = 0;
    api->node_of_element(b, &node);
    api->node_first_child(node, &child);
    return child;
  }
  // An element made by the host and shown by no view.
  trovex_handle loose_element() {
    // The caller gets its own handle and has to release it.
    trovex_handle made = 0;
    api->new_element("span", nullptr, &made);
    return made;
  }
  // The addresses of these two are passed as handler tags, so they must stay in place while any
  // window can still call a handler. The second is used where two windows have to be told apart.
  event_host host{}, second_host{};
  trovex_handle a = 0, b = 0;
};

TEST_F(ElementEvents, HostHandlersAreAddedPerCallAndRemovedOneAtATime) {
  // Adding does not look for an existing pair, so the same procedure and tag attached twice make
  // two handlers.
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  EXPECT_EQ(host_handlers("a"), 2u);
  EXPECT_EQ(api->element_remove_host_handler(a, event_host_proc, &host), TROVEX_OK);
  EXPECT_EQ(host_handlers("a"), 1u) << "the same pair twice, removed once, leaves one";
  // Both procedure and tag must match. The right procedure with a null tag removes nothing, and
  // that still counts as success.
  EXPECT_EQ(api->element_remove_host_handler(a, event_host_proc, nullptr), TROVEX_OK) << "no match: nothing";
  EXPECT_EQ(host_handlers("a"), 1u);
}

TEST_F(ElementEvents, ElementTimersRunWhileTheHandlerAsksForMore) {
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  EXPECT_EQ(api->element_timer(a, 0, 99), TROVEX_OK) << "stopping a timer never started";
  // The handler is called once and then again for each time it answers 1, so 2 repeats give 3
  // expiries. Stopping must win over a handler that would still ask for 5 more.
  struct {
    const char* name;
    uint32_t repeats;
    bool stop_after_first;
    uint32_t expiries;
  } cases[] = {
      {"answered 0: one expiry", 0, false, 1},
      {"answered 1 twice: three expiries", 2, false, 3},
      {"stopped after the first", 5, true, 1},
  };
  // Raised before use, so the cases run with ids 8, 9 and 10. A new id for each keeps the recorded
  // calls of one case out of the count of the next.
  uint32_t id = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.timer_repeats = c.repeats;
    ASSERT_EQ(api->element_timer(a, 50, ++id), TROVEX_OK);
    advance(50);
    if (c.stop_after_first) {
      // An interval of 0 stops the timer with this id.
      EXPECT_EQ(api->element_timer(a, 0, id), TROVEX_OK);
    }
    // With the advance above this makes six periods of 50. A timer that was not stopped in the
    // third case would show 6 expiries instead of 1.
    for (int i = 0; i < 5; ++i) advance(50);
    EXPECT_EQ(event_host_calls(&host, TROVEX_GROUP_TIMER, id), c.expiries);
  }
}

TEST_F(ElementEvents, BehaviorEventsAreSentQueuedAndRaised) {
  ASSERT_EQ(api->element_add_host_handler(b, event_host_proc, &host), TROVEX_OK);
  // Only an event delivered during the call can report that it was handled. The two posted ones
  // reach the handler later, and the queued entry has no handled result at all, so its last column
  // is not checked.
  struct {
    const char* name;
    int how;  // 0 sent, 1 queued, 2 raised and sent, 3 raised and posted
    trovex_handle target;
    uint32_t handled_groups;
    int32_t handled;
  } cases[] = {
      {"sent, not handled", 0, b, 0, 0},
      {"sent and handled", 0, b, TROVEX_GROUP_BEHAVIOR_EVENT, 1},
      {"queued", 1, b, TROVEX_GROUP_BEHAVIOR_EVENT, 0},
      {"raised, sent and handled", 2, b, TROVEX_GROUP_BEHAVIOR_EVENT, 1},
      {"raised and posted: handled stays 0", 3, b, TROVEX_GROUP_BEHAVIOR_EVENT, 0},
  };
  // Each case gets its own reason, 41 to 45, which tells its record from one left by an earlier
  // case.
  uint64_t reason = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Names the groups that the host answers as handled.
    host.handled_groups = c.handled_groups;
    // -1 is no valid answer, so a 0 below must have been written by the call.
    int32_t handled = -1;
    ++reason;
    switch (c.how) {
      case 0: ASSERT_EQ(api->element_dispatch_behavior_event(a, test_event, c.target, reason, &handled), TROVEX_OK); break;
      case 1: ASSERT_EQ(api->element_queue_behavior_event(a, test_event, c.target, reason), TROVEX_OK); break;
      default:
        ASSERT_EQ(event_host_raise(&host, test_event, c.target, a, reason, 12, "named", c.how == 3, &handled),
                  TROVEX_OK);
    }
    bool posted = c.how == 1 || c.how == 3;
    // The queued entry takes no handled pointer, so there is nothing to compare.
    if (c.how != 1) {
      EXPECT_EQ(handled, c.handled);
    }
    const event_host_call* seen = event_host_last(&host, TROVEX_GROUP_BEHAVIOR_EVENT, test_event);
    // Before the pump the handler must not have seen this reason yet. The record is looked up
    // again afterwards, since the earlier pointer may be null or show an older call.
    if (posted) {
      EXPECT_TRUE(seen == nullptr || seen->reason != reason) << "a posted event waits for the pump";
      advance(10);  // the idle pass that drains posted events
      seen = event_host_last(&host, TROVEX_GROUP_BEHAVIOR_EVENT, test_event);
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->reason, reason);
    EXPECT_EQ(seen->element, b);
    EXPECT_EQ(seen->target, b);
    EXPECT_EQ(seen->source, a);
    // Only a raised record carries data and a name. The dispatch and queue entries have no
    // parameter for them, so the host sees -1 and an empty name.
    EXPECT_EQ(seen->data, c.how >= 2 ? 12 : -1);
    EXPECT_STREQ(seen->name, c.how >= 2 ? "named" : "");
    // Empties the record of calls, so that the next case cannot find this one's event.
    host.count = 0;
  }
}

// A record bubbling to an ancestor's handler names the ancestor as the element called and keeps
// its own target and source.
TEST_F(ElementEvents, AnAncestorsHandlerHearsTheRecordOfItsChild) {
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  // The event is aimed at b both times and only the source changes, so the handler on a must
  // report a different source but the same target.
  for (trovex_handle source : {b, a}) {
    SCOPED_TRACE(source == b ? "from its target" : "from the ancestor");
    host.count = 0;
    int32_t handled = -1;
    ASSERT_EQ(api->element_dispatch_behavior_event(source, test_event, b, 5, &handled), TROVEX_OK);
    size_t heard = 0;
    for (size_t i = 0; i < host.count; ++i) {
      const event_host_call& c = host.calls[i];
      // Other groups are skipped, and the code is compared by its low 12 bits. A call with higher
      // bits set therefore counts too, and the 1 expected below covers them all.
      if (c.group != TROVEX_GROUP_BEHAVIOR_EVENT || (c.code & 0xFFF) != test_event) continue;
      ++heard;
      EXPECT_EQ(c.element, a);
      EXPECT_EQ(c.target, b);
      EXPECT_EQ(c.source, source);
    }
    EXPECT_EQ(heard, 1u);
  }
}

TEST_F(ElementEvents, ASentEventWithoutTargetIsDeliveredAndAnswersZero) {
  // Without a target there is no element whose handlers could be called, so the test listens on
  // the window. The last argument is the group the handler asks for.
  ASSERT_EQ(api->window_add_host_handler(window->get_hwnd(), event_host_proc, &host, TROVEX_GROUP_BEHAVIOR_EVENT),
            TROVEX_OK);
  int32_t handled = -1;
  EXPECT_EQ(api->element_dispatch_behavior_event(a, test_event, 0, 3, &handled), TROVEX_OK);
  EXPECT_EQ(handled, 0);
  const event_host_call* seen = event_host_last(&host, TROVEX_GROUP_BEHAVIOR_EVENT, test_event);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->target, 0u);
}

TEST_F(ElementEvents, RaisingWithoutATargetReachesEveryWindowAndPostsEachOnce) {
  // Keeps the first window alive and reachable, because show() puts the new one in the fixture's
  // window.
  tool::handle<d2d::frame_window> first = window;
  event_host_reset(&second_host, api);
  show("<html><body>second</body></html>");
  tool::handle<d2d::frame_window> second = window;
  ASSERT_EQ(api->window_add_host_handler(first->get_hwnd(), event_host_proc, &host, TROVEX_GROUP_BEHAVIOR_EVENT), 0);
  ASSERT_EQ(api->window_add_host_handler(second->get_hwnd(), event_host_proc, &second_host,
                                         TROVEX_GROUP_BEHAVIOR_EVENT),
            0);
  // Only the first host claims the event. The result is still 1, and the second window hears it
  // too, so one window handling it does not end the round.
  host.handled_groups = TROVEX_GROUP_BEHAVIOR_EVENT;
  int32_t handled = -1;
  ASSERT_EQ(event_host_raise(&host, test_event, 0, 0, 1, 5, "all", 0, &handled), TROVEX_OK);
  EXPECT_EQ(handled, 1) << "one window handled it";
  for (event_host* h : {&host, &second_host}) EXPECT_EQ(event_host_named_calls(h, "all"), 1u);

  // Posted twice before the pump: the second copy takes the place of the first in each view.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(event_host_raise(&host, test_event, 0, 0, 2, 5, "all", 1, &handled), 0);
  EXPECT_EQ(handled, 0);
  advance(10);
  // One call from the sent event and one from the two posted copies make 2 in each window. Without
  // the replacement it would be 3.
  for (event_host* h : {&host, &second_host}) EXPECT_EQ(event_host_named_calls(h, "all"), 2u);
  // A stale target resolves to nothing and goes everywhere too.
  trovex_handle gone = loose_element();
  api->element_release(gone);
  ASSERT_EQ(event_host_raise(&host, test_event, gone, 0, 3, 5, "all", 0, &handled), TROVEX_OK);
  // 3 for the second window: the sent event, the posted one and this one.
  EXPECT_EQ(event_host_named_calls(&second_host, "all"), 3u);
}

TEST_F(ElementEvents, BehaviorMethodsGoToTheFirstBehaviorThatTakesThem) {
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  // The one method code that the host takes. It is asked about the others as well but leaves them.
  host.method_code = 200;
  struct {
    uint32_t code;
    int32_t answer;
    uint32_t is_empty;
  } cases[] = {{200, TROVEX_OK, 1}, {201, TROVEX_NOTHING, 0}, {TROVEX_METHOD_IS_EMPTY, TROVEX_NOTHING, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Starts at a value no case expects, so the 1 or 0 has to come from the call.
    uint32_t is_empty = 9;
    EXPECT_EQ(event_host_method(&host, a, c.code, &is_empty), c.answer);
    EXPECT_EQ(is_empty, c.is_empty) << "the host's own record comes back";
    // The host is asked exactly once for each code, including those it does not take.
    EXPECT_EQ(event_host_calls(&host, TROVEX_GROUP_METHOD_CALL, c.code), 1u);
  }
  EXPECT_EQ(api->element_behavior_method(a, nullptr), TROVEX_INVALID_ARGUMENT);
}

TEST_F(ElementEvents, HttpRequestsCarryTheirMethodAndParametersToTheHost) {
  // The requests are watched through the window's host callback and not through an element
  // handler, because that is where the host decides about a load.
  api->set_host_callback(window->get_hwnd(), event_host_callback, &host);
  const char* pairs[] = {"q", "one", "r", "two"};
  struct {
    const char* name;
    uint32_t type;
    uint32_t load_answer;
    int32_t answer;
    uint32_t loads;
    // Delayed means that the host takes the load over, and discard that it refuses it. The plain
    // types answer OK even when refused, and the reported types pass the refusal on as a failure.
    // An unknown type is rejected before the host is asked, so it makes no load.
    const char* method;
  } cases[] = {
      {"GET", TROVEX_HTTP_GET, TROVEX_LOAD_DELAYED, TROVEX_OK, 1, "GET"},
      {"POST", TROVEX_HTTP_POST, TROVEX_LOAD_DELAYED, TROVEX_OK, 1, "POST"},
      {"POST refused, not reported", TROVEX_HTTP_POST, TROVEX_LOAD_DISCARD, TROVEX_OK, 1, "POST"},
      {"POST refused and reported", TROVEX_HTTP_POST_REPORTED, TROVEX_LOAD_DISCARD, TROVEX_FAILED, 1, "POST"},
      {"GET taken and reported", TROVEX_HTTP_GET_REPORTED, TROVEX_LOAD_DELAYED, TROVEX_OK, 1, "GET"},
      {"unknown type: nothing issued", 4, TROVEX_LOAD_DELAYED, TROVEX_INVALID_ARGUMENT, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the unknown type's zero loads and empty method are not left
    // over from a request before it.
    host.loads = 0;
    host.method[0] = 0;
    host.load_answer = c.load_answer;
    // The 2 counts name and value pairs, not strings: four strings make q=one and r=two.
    EXPECT_EQ(event_host_send_http(&host, a, "http://example.invalid/form", c.type, pairs, 2), c.answer);
    EXPECT_EQ(host.loads, c.loads);
    EXPECT_STREQ(host.method, c.method);
    if (c.loads) {
      EXPECT_EQ(host.parameter_count, 2u);
      EXPECT_STREQ(host.first_parameter, "q=one");
    }
  }
  EXPECT_EQ(api->element_send_http(a, nullptr, 0, 0, nullptr, 0), TROVEX_INVALID_ARGUMENT);
}

TEST_F(ElementEvents, SyntheticInputTakesTheViewsRoutes) {
  ASSERT_EQ(api->element_add_host_handler(b, event_host_proc, &host), TROVEX_OK);
  // The host claims keys but not the mouse, so the two calls below must answer 0 and 1 for the
  // same element and handler.
  host.handled_groups = TROVEX_GROUP_KEY;
  int32_t handled = -1;
  // Kind 1 is the mouse. Its code 2, button 1 and modifier 8 have to arrive unchanged at the
  // handler.
  ASSERT_EQ(event_host_mouse(&host, 1, 2, b, 3, 4, 1, 8, &handled), TROVEX_OK);
  EXPECT_EQ(handled, 0);
  const event_host_call* mouse = event_host_last(&host, TROVEX_GROUP_MOUSE, 2);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->target, b);
  EXPECT_EQ(mouse->buttons, 1u);
  EXPECT_EQ(mouse->modifiers, 8u);

  // Kind 2 is the keyboard: code 0, key 65 and modifier 2.
  ASSERT_EQ(event_host_key(&host, 2, 0, b, 65, 2, &handled), TROVEX_OK);
  EXPECT_EQ(handled, 1);
  const event_host_call* key = event_host_last(&host, TROVEX_GROUP_KEY, 0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->key_code, 65u);
  EXPECT_EQ(key->modifiers, 2u);

  trovex_handle loose = loose_element();
  // One refusal in each row, with the rest of the record usable, so the answer belongs to that
  // fault alone. A live element outside any view is told apart from a bad handle.
  struct {
    const char* name;
    uint32_t kind;
    trovex_handle target;
    bool with_out;
    int32_t answer;
  } refusals[] = {
      {"kind 3", 3, b, true, TROVEX_INVALID_ARGUMENT},
      {"kind 0", 0, b, true, TROVEX_INVALID_ARGUMENT},
      {"no out", 2, b, false, TROVEX_INVALID_ARGUMENT},
      {"text node", 2, text_node(), true, TROVEX_INVALID_HANDLE},
      {"forged", 2, 0x8000000000004001ull, true, TROVEX_INVALID_HANDLE},
      {"not shown", 2, loose, true, TROVEX_NOT_SHOWN},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(event_host_key(&host, c.kind, 0, c.target, 65, 0, c.with_out ? &handled : nullptr), c.answer);
  }
  // A null record is refused like a null result pointer.
  EXPECT_EQ(api->synthesize_input_event(1, nullptr, &handled), TROVEX_INVALID_ARGUMENT);
  api->element_release(loose);
}

TEST_F(ElementEvents, ValuesAndScriptObjectsOfElements) {
  uint32_t kind = 0;
  EXPECT_EQ(api->element_control_kind(by_id("hidden"), &kind), TROVEX_OK);
  EXPECT_EQ(kind, 34u) << "a hidden input";
  // The value goes to the element's behaviors: the host keeps it.
  host.keeps_value = 1;
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  trovex_value v{};
  const trovex_wchar* text = nullptr;
  uint32_t length = 0;
  api->value_make_text(&v, u"changed", 7, 0);
  EXPECT_EQ(api->element_write_value(a, &v), TROVEX_OK);
  // Freed before the value is read back, so what comes back cannot depend on the caller's own
  // value.
  api->value_free(&v);
  ASSERT_EQ(api->element_read_value(a, &v), TROVEX_OK);
  ASSERT_EQ(api->value_text(&v, &text, &length), TROVEX_VALUE_OK);
  // The text is reached through a pointer and a length taken from the value, so it is copied into
  // a string before the value is freed.
  EXPECT_EQ(std::u16string(text, length), u"changed");
  api->value_free(&v);

  ASSERT_EQ(api->element_script_object(a, &v, 0), TROVEX_OK) << "made whatever the creation flag";
  uint32_t value_kind = 0, units = 0;
  api->value_kind(&v, &value_kind, &units);
  EXPECT_EQ(value_kind, 13u);
  EXPECT_EQ(units, 1u);
  // The same v is filled several times, and each filled value is freed before the next use.
  api->value_free(&v);

  // Pointers first, and an element without a view counts as an invalid handle.
  trovex_handle loose = loose_element();
  // The first row is wrong twice, with no pointer and a forged handle, and answers for the
  // pointer: that check comes first. For these four entries an element without a view is an
  // invalid handle, not one that is not shown.
  struct {
    const char* name;
    trovex_handle element;
    bool with_out;
    int32_t answer;
  } cases[] = {
      {"no out", 0x8000000000004001ull, false, TROVEX_INVALID_ARGUMENT},
      {"forged", 0x8000000000004001ull, true, TROVEX_INVALID_HANDLE},
      {"text node", text_node(), true, TROVEX_INVALID_HANDLE},
      {"not shown", loose, true, TROVEX_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All four entries must agree on each row, so a change to the checks of one of them shows up
    // here.
    EXPECT_EQ(api->element_control_kind(c.element, c.with_out ? &kind : nullptr), c.answer);
    EXPECT_EQ(api->element_read_value(c.element, c.with_out ? &v : nullptr), c.answer);
    EXPECT_EQ(api->element_write_value(c.element, c.with_out ? &v : nullptr), c.answer);
    EXPECT_EQ(api->element_script_object(c.element, c.with_out ? &v : nullptr, 1), c.answer);
  }
  api->element_release(loose);
}

TEST_F(ElementEvents, BehaviorAssetsAreFoundByTheAtomOfTheirClass) {
  uint64_t atom = api->atom_intern("EventHostAsset");
  host.asset_name = uint32_t(atom);
  // The host keeps the atom in 32 bits. If the atom did not fit, the host would compare another
  // number and the lookups below would fail for the wrong reason.
  ASSERT_EQ(uint64_t(host.asset_name), atom);
  ASSERT_EQ(api->element_add_host_handler(a, event_host_proc, &host), TROVEX_OK);
  // Starts with one reference, its own, and only counts, so it can be read after each release.
  counted_asset given;
  host.asset = given.as_host();
  trovex_asset* out = nullptr;
  EXPECT_EQ(api->element_behavior_object(a, atom, &out), TROVEX_OK);
  ASSERT_EQ(out, given.as_host()) << "the host's own object";
  // 1 of its own and 1 for the caller. Any reference the engine took for itself during the lookup
  // must already have been given back.
  EXPECT_EQ(given.references, 2) << "with a reference for the caller";
  (*reinterpret_cast<const trovex_asset_operations* const*>(out))->release(out);
  EXPECT_EQ(given.references, 1) << "and none kept by the engine";
  EXPECT_EQ(api->element_behavior_object(a, api->atom_intern("Other"), &out), TROVEX_FAILED);
  // out still held the asset found before, so null here shows that a failed lookup clears it.
  EXPECT_EQ(out, nullptr);
  // The handler sits on a, and the lookup on its child b does not climb to it.
  EXPECT_EQ(api->element_behavior_object(b, atom, &out), TROVEX_FAILED) << "no behavior of that class";
  EXPECT_EQ(api->element_behavior_object(a, atom, nullptr), TROVEX_INVALID_ARGUMENT);
}

// The asset of an engine behavior is the behavior itself: the caller's reference keeps it past
// its element's end, and it is used and let go through the operations of the C header.
TEST_F(ElementEvents, ABehaviorAssetOutlivesItsElementUntilReleased) {
  // The built-in sheet that gives inputs their editor is not part of this program.
  show("<html><body><input id=e type=text style='behavior: edit; white-space: pre'></body></html>");
  trovex_handle input = by_id("e");
  ASSERT_NE(input, 0u);
  trovex_asset* asset = nullptr;
  ASSERT_EQ(api->element_behavior_object(input, api->atom_intern("edit"), &asset), TROVEX_OK);
  ASSERT_NE(asset, nullptr);
  // Destroys the element, then replaces its document and pumps, so nothing on the page can be what
  // keeps the asset alive when it is used below.
  EXPECT_EQ(api->element_destroy(input), TROVEX_OK);
  show("<html><body>another document</body></html>");
  pump();
  // An asset begins with a pointer to its table of operations, so the handle is read as a pointer
  // to that pointer.
  const trovex_asset_operations* operations = *reinterpret_cast<const trovex_asset_operations* const*>(asset);
  trovex_passport* definition = operations->class_definition(asset);
  ASSERT_NE(definition, nullptr);
  // The class is named by its atom, the same number that the lookup was made with.
  EXPECT_EQ(definition->name, api->atom_intern("edit"));
  // Gives back the reference that came with the lookup. Neither the asset nor its definition may
  // be used after this.
  operations->release(asset);
}

// Every element entry of these groups answers a bad handle with 2 and an element no view shows
// with 3, without calling anything.
TEST_F(ElementEvents, BadHandlesGetTheFamilysAnswers) {
  // loose stays alive until the end of the test. stale was a real element too, but its handle has
  // been released, so it must be refused like one that never existed.
  trovex_handle loose = loose_element();
  trovex_handle stale = loose_element();
  api->element_release(stale);
  trovex_wchar url[] = u"http://example.invalid/";
  trovex_behavior_event_params record{};
  uint32_t method = 200;
  struct {
    trovex_handle element;
    int32_t answer;
  } handles[] = {
      {0, TROVEX_INVALID_HANDLE},
      {stale, TROVEX_INVALID_HANDLE},
      {0x8000000000004001ull, TROVEX_INVALID_HANDLE},
      {0x8000000000008001ull, TROVEX_INVALID_HANDLE},  // kind 2 bits
      {text_node(), TROVEX_INVALID_HANDLE},
      {loose, TROVEX_NOT_SHOWN},
  };
  for (const auto& c : handles) {
    SCOPED_TRACE(testing::Message() << std::hex << c.element);
    int32_t handled = 0;
    // The element is what changes from row to row. Event targets and the element given to the
    // fetch are live, and the asset lookup has a place for its result, so the answer comes from
    // the handle under test.
    EXPECT_EQ(api->element_timer(c.element, 10, 1), c.answer);
    EXPECT_EQ(api->element_add_host_handler(c.element, event_host_proc, &host), c.answer);
    EXPECT_EQ(api->element_remove_host_handler(c.element, event_host_proc, &host), c.answer);
    EXPECT_EQ(api->element_dispatch_behavior_event(c.element, test_event, b, 0, &handled), c.answer);
    EXPECT_EQ(api->element_queue_behavior_event(c.element, test_event, b, 0), c.answer);
    EXPECT_EQ(api->element_behavior_method(c.element, &method), c.answer);
    EXPECT_EQ(api->element_fetch_resource(c.element, url, 5, a), c.answer);
    EXPECT_EQ(api->element_send_http(c.element, url, 5, 0, nullptr, 0), c.answer);
    EXPECT_EQ(api->element_script_method(c.element, "f", nullptr, 0, nullptr), c.answer);
    EXPECT_EQ(api->element_evaluate(c.element, u"1", 1, nullptr), c.answer);
    trovex_asset* asset = nullptr;
    EXPECT_EQ(api->element_behavior_object(c.element, 1, &asset), c.answer);
  }
  // The other way round: a good element with no address to fetch.
  EXPECT_EQ(api->element_fetch_resource(a, nullptr, 5, 0), TROVEX_INVALID_ARGUMENT);
  // Starts at 1 to show that the result is set to 0 even when the record is refused.
  int32_t handled = 1;
  EXPECT_EQ(api->raise_behavior_event(nullptr, 0, &handled), TROVEX_INVALID_ARGUMENT);
  EXPECT_EQ(handled, 0);
  record.code = test_event;
  // A live target outside any view is refused, whereas a stale one counts as no target and the
  // event goes to every window.
  record.target = loose;
  EXPECT_EQ(api->raise_behavior_event(&record, 0, nullptr), TROVEX_NOT_SHOWN) << "a target without a view";
  // Released last, because the record above still names it as its target.
  api->element_release(loose);
}

}  // namespace
}  // namespace api_test
