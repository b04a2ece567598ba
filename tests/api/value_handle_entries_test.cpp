// The entries between values and node handles: which values hold an element or a node (a
// resource value, the script object of an element), the handle made into a value that keeps
// its node alive, and stale, wrong-kind and missing arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api_fixture.h"
#include "value_record.h"

namespace {

using api_test::ApiFixture;
using api_test::value_record;

class ValueHandleEntries : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show("<html><body><div id=box>first<b id=bold>b</b></div></body></html>");
    ASSERT_TRUE(hwnd);
    box = by_id("box");
    api->node_first_child(box, &text);
    value_record ignored;
    evaluated(u"globalThis.made = document.createTextNode('t'); document.getElementById('bold').appendChild(made)",
              ignored);
    api->node_last_child(by_id("bold"), &made);
  }
  // What a script expression evaluates to, as the host receives it.
  void evaluated(const char16_t* script, value_record& out) {
    ASSERT_EQ(api->evaluate_in_window(hwnd, reinterpret_cast<const trovex_wchar*>(script),
                                      uint32_t(std::char_traits<char16_t>::length(script)), &out),
              1)
        << std::string(script, script + std::char_traits<char16_t>::length(script));
  }
  HWND hwnd = nullptr;
  trovex_handle box = 0, text = 0, made = 0;  // made: a text node a script made
};

void answer_host_call(void*, uint32_t, const trovex_value*, trovex_value*) {}
void release_host_call(void*) {}

TEST_F(ValueHandleEntries, ValuesThatHoldElementsAndNodes) {
  struct value_case {
    const char* name;
    std::function<void(value_record&)> make;
    trovex_handle element;  // what value_element stores (0 with answer 5)
    trovex_handle node;     // what value_node stores (0 with answer 5)
  };
  const value_case cases[] = {
      {"an element made a value", [&](value_record& v) { api->value_make_handle(&v, box); }, box, box},
      {"a text node made a value", [&](value_record& v) { api->value_make_handle(&v, text); }, 0, text},
      {"an element's script object", [&](value_record& v) { evaluated(u"document.getElementById('box')", v); }, box, box},
      {"a text node's script object", [&](value_record& v) { evaluated(u"made", v); }, 0, made},
      {"a plain script object", [&](value_record& v) { evaluated(u"({ id: 'box' })", v); }, 0, 0},
      {"a script array", [&](value_record& v) { evaluated(u"[document.getElementById('box')]", v); }, 0, 0},
      {"a host callable", [&](value_record& v) { api->value_make_host_callable(&v, answer_host_call, release_host_call, nullptr); }, 0, 0},
      {"a number", [&](value_record& v) { api->value_make_int32(&v, int32_t(box), 3, 0); }, 0, 0},
      {"undefined", [](value_record&) {}, 0, 0},
  };
  for (const value_case& c : cases) {
    value_record v;
    c.make(v);
    trovex_handle element = 7, node = 7;
    EXPECT_EQ(api->value_element(&v, &element), c.element ? 0 : 5) << c.name;
    EXPECT_EQ(element, c.element) << c.name;
    EXPECT_EQ(api->value_node(&v, &node), c.node ? 0 : 5) << c.name;
    EXPECT_EQ(node, c.node) << c.name;
  }
  value_record v;
  trovex_handle h = 7;
  EXPECT_EQ(api->value_element(nullptr, &h), 4);
  EXPECT_EQ(api->value_node(&v, nullptr), 4);
}

TEST_F(ValueHandleEntries, HandlesMadeIntoValues) {
  trovex_handle stale = 0;
  api->new_text_node(u"gone", 4, &stale);
  api->node_release(stale);
  struct handle_case {
    const char* name;
    trovex_handle handle;
    uint32_t kind;  // of the value afterwards
  };
  const handle_case cases[] = {
      {"an element", box, 15},
      {"a text node", text, 15},
      {"a stale handle", stale, 0},
      {"a handle of the image kind", (box & ~0x3C000ull) | 0xC000, 0},
      {"a handle with no slot", 0x8000000000000001ull, 0},
  };
  for (const handle_case& c : cases) {
    value_record v;
    api->value_make_int32(&v, 5, 3, 0);
    EXPECT_EQ(api->value_make_handle(&v, c.handle), 0) << c.name;
    uint32_t kind = 99, units = 99;
    api->value_kind(&v, &kind, &units);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(units, 0u) << c.name;
  }
  value_record v;
  api->value_make_int32(&v, 5, 3, 0);
  EXPECT_EQ(api->value_make_handle(&v, 0), 4);
  EXPECT_EQ(v.get().get_int32(), 5) << "a missing handle leaves the value as it was";
  EXPECT_EQ(api->value_make_handle(nullptr, box), 4);
  EXPECT_EQ(trovex::get_api()->value_make_handle_again, trovex::get_api()->value_make_handle);
}

// The value holds its node with a reference: a node the host lets go lives while the value
// does, and its handle goes stale with it.
TEST_F(ValueHandleEntries, TheValueKeepsItsNode) {
  trovex_handle made = 0;
  ASSERT_EQ(api->new_text_node(u"kept", 4, &made), 0);
  uint32_t kind = 9;
  {
    value_record v;
    ASSERT_EQ(api->value_make_handle(&v, made), 0);
    api->node_release(made);
    trovex_handle again = 0;
    EXPECT_EQ(api->value_node(&v, &again), 0);
    EXPECT_EQ(again, made) << "the same node, under the same handle";
    EXPECT_EQ(api->node_kind(made, &kind), 0) << "alive through the value";
  }
  EXPECT_EQ(api->node_kind(made, &kind), 2) << "gone with the value";
}

}  // namespace
