// The check tree on a permission checklist: states read from the leaves at attach, toggling
// by Space, the icon and clicks both ways along the tree, disabled options left out, values,
// and a tree far deeper than the thread's stack would hold with a frame per level.
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "controls_page.h"
#include "list_input.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/tree_ctl.h"
#include "html/dom/element.h"
#include "html/view/event_mouse.h"

namespace {

using controls_test::controls_page;
namespace keys = html::behavior::keys;

constexpr const char* checklist_style =
    "<style>select[type=checklist] { behavior: tree-checkmarks; style-set: std-tree; }</style>";

constexpr const char* permissions =
    "<select id=p type=checklist size=12>"
    "<option id=files expanded><caption id=files_c>Files</caption>"
    "<option id=read value=read selected>Read</option><option id=write value=write>Write</option>"
    "<option id=erase value=erase disabled>Delete</option></option>"
    "<option id=net expanded><caption id=net_c>Network</caption>"
    "<option id=http value=http selected>HTTP</option><option id=ftp value=ftp selected>FTP</option>"
    "<option id=proxy expanded><caption>Proxy</caption><option id=socks value=socks>SOCKS</option></option></option>"
    "</select>";

// Each option's state letter: u unchecked, c checked, i incomplete.
std::string states(controls_page& p) {
  std::string out;
  for (const char16_t* id : {u"files", u"read", u"write", u"erase", u"net", u"http", u"ftp", u"proxy", u"socks"}) {
    int s = html::behavior::read_check_state(p.at(id));
    out += s == 2 ? 'c' : s == 3 ? 'i' : 'u';
  }
  return out;
}

TEST(TreeCheckmarks, NodesFollowTheirLeavesBothWays) {
  enum how { space, icon };
  struct toggle_case {
    how by;
    const char16_t* option;
    const char16_t* icon;
    const char* after;  // files read write erase | net http ftp proxy socks
    const char* log;
  } steps[] = {
      {space, u"write", nullptr, "cccu" "iccuu", "p:changing(1) write:change(1)"},  // the disabled one is left out
      {space, u"files", nullptr, "uuuu" "iccuu", "p:changing(0) files:change(0)"},  // all below, the disabled one kept
      {icon, u"socks", u"socks", "uuuu" "ccccc", "p:changing(1) socks:change(1)"},  // through every level
      {icon, u"net", u"net_c", "uuuu" "uuuuu", "p:changing(0) net:change(0)"},      // a node by its caption's icon
      {space, u"http", nullptr, "uuuu" "icuuu", "p:changing(1) http:change(1)"},
      {space, u"net", nullptr, "uuuu" "ccccc", "p:changing(1) net:change(1)"},      // an incomplete node becomes checked
      {space, u"files", nullptr, "cccu" "ccccc", "p:changing(1) files:change(1)"},  // the disabled one stays
  };
  controls_page p(std::string(checklist_style) + permissions);
  EXPECT_EQ(states(p), "icuu" "iccuu") << "read from the leaves at attach";
  p.v()->set_focus(p.at(u"p"), 0, false);
  p.take();
  for (const toggle_case& c : steps) {
    if (c.by == space) {
      auto* list = controls_test::control_of<html::behavior::tree_checkmarks_ctl>(p.at(u"p"));
      ASSERT_TRUE(list);
      list->set_current_option(p.v(), p.at(u"p"), p.at(c.option), 0, 0);
      p.take();
      EXPECT_TRUE(p.key(keys::space));
    } else {
      controls_test::mouse_on_icon(p, html::event_mouse::mouse_down, c.icon, c.icon);
    }
    EXPECT_EQ(states(p), c.after) << test_support::ascii(c.option);
    EXPECT_EQ(p.take(), c.log) << test_support::ascii(c.option);
  }
  EXPECT_EQ(controls_test::list_value_items(p, u"p", false), "read,write,http,ftp,socks") << "leaves only";
}

TEST(TreeCheckmarks, AValueChecksLeavesAndRecomputesQuietly) {
  using controls_test::value_array;
  auto text = [](const char16_t* t) { return tool::value::make_string(t); };
  struct value_case {
    tool::value set;
    const char* states;
    const char* value;
  } cases[] = {
      {text(u"write"), "iucu" "uuuuu", "write"},
      {value_array({text(u"read"), text(u"write"), text(u"socks")}), "cccu" "iuucc", "read,write,socks"},
      {value_array({}), "uuuu" "uuuuu", "undefined"},
      // A node's own value is no leaf's; a disabled leaf still takes a value.
      {value_array({text(u"net"), text(u"erase")}), "uuuc" "uuuuu", "erase"},
  };
  for (const value_case& c : cases) {
    controls_page p(std::string(checklist_style) + permissions);
    const tool::value& v = c.set;
    p.v()->set_element_value(p.at(u"p"), v);
    EXPECT_EQ(states(p), c.states) << c.value;
    EXPECT_EQ(controls_test::list_value_items(p, u"p", false), c.value) << c.value;
    EXPECT_EQ(p.take(), "") << c.value;
  }
}

// A node all of whose options are selected reads checked once everything is styled.
TEST(TreeCheckmarks, ANodeCheckedAtAttachStaysChecked) {
  controls_page p(std::string(checklist_style) +
                  "<select id=p type=checklist size=8><option id=full expanded><caption>Full</caption>"
                  "<option id=a selected>A</option><option id=b selected>B</option></option></select>");
  p.settle();
  EXPECT_EQ(html::behavior::read_check_state(p.at(u"full")), 2);
  EXPECT_TRUE(p.has(u"a", html::state::checked) && p.has(u"b", html::state::checked));
}

// Options under a shut node count as any other: their "selected" at attach, a value that checks
// them, and the checks they keep once the node opens.
TEST(TreeCheckmarks, OptionsUnderAShutNodeKeepTheirChecks) {
  controls_page p(std::string(checklist_style) +
                  "<select id=p type=checklist size=8><option id=box collapsed><caption>Box</caption>"
                  "<option id=one value=1 selected>One</option><option id=two value=2>Two</option></option></select>");
  ASSERT_FALSE(p.at(u"one")->is_visible_up_to(p.v()));
  EXPECT_EQ(controls_test::list_value_items(p, u"p", false), "1");
  EXPECT_EQ(html::behavior::read_check_state(p.at(u"box")), 3);
  p.v()->set_element_value(p.at(u"p"), controls_test::value_array({tool::value::make_int(2)}));
  EXPECT_EQ(controls_test::list_value_items(p, u"p", false), "2");
  p.at(u"box")->set_state(p.v(), html::state::expanded);
  p.settle();
  ASSERT_TRUE(p.at(u"two")->is_visible_up_to(p.v()));
  EXPECT_TRUE(p.has(u"two", html::state::checked)) << "still checked once shown";
  EXPECT_FALSE(p.has(u"one", html::state::checked));
  EXPECT_EQ(controls_test::list_value_items(p, u"p", false), "2");
  // An option added under a shut node, checked by a value before it was ever shown.
  p.at(u"box")->set_state(p.v(), html::state::collapsed);
  p.settle();
  html::element_handle added = new html::element(html::tag::id_option);
  added->attributes.set(html::attribute::id_value, tool::ustring(u"3"));
  p.at(u"box")->append_child(added, p.v());
  p.settle();
  p.v()->set_element_value(p.at(u"p"), controls_test::value_array({tool::value::make_int(3)}));
  p.at(u"box")->set_state(p.v(), html::state::expanded);
  p.settle();
  EXPECT_TRUE(added->has_state(html::state::checked)) << "checked before it was first styled";
  EXPECT_EQ(controls_test::list_value_items(p, u"p", false), "3");
}

// Whatever a toggle leaves, recomputing the tree (as a content change does) keeps: options that
// their node does not count (under a disabled node, or no OPTION) change no node above them.
TEST(TreeCheckmarks, AToggleLeavesWhatARecomputeGives) {
  struct toggle_case {
    const char* markup;
    const char16_t* toggled;
    const char16_t* top;
    int top_state;
  } cases[] = {
      {"<option id=top expanded><caption>Top</caption><option id=off disabled expanded><caption>Off</caption>"
       "<option id=inner>Inner</option></option><option id=on>On</option></option>",
       u"inner", u"top", 1},
      {"<option id=top expanded><caption>Top</caption><option id=empty expanded><caption>Empty</caption>"
       "<option disabled>Gone</option></option><option id=on>On</option></option>",
       u"empty", u"top", 1},  // a node with no counted option reads unchecked
      {"<option id=top expanded><caption>Top</caption><option id=on>On</option><option>Off</option></option>",
       u"on", u"top", 3},
  };
  for (const toggle_case& c : cases) {
    controls_page p(std::string(checklist_style) + "<select id=p type=checklist size=8>" + c.markup + "</select>");
    auto* list = controls_test::control_of<html::behavior::tree_checkmarks_ctl>(p.at(u"p"));
    ASSERT_TRUE(list);
    list->toggle(p.v(), p.at(u"p"), p.at(c.toggled));
    EXPECT_EQ(html::behavior::read_check_state(p.at(c.top)), c.top_state) << test_support::ascii(c.toggled);
    std::string before, after;
    html::element_walker walk(nullptr, p.at(u"p"));
    for (html::element* e = nullptr; walk.next(e) && e;) before += char('0' + html::behavior::read_check_state(e));
    html::behavior::tree_checkmarks_ctl::recompute(p.v(), p.at(u"p"));
    html::element_walker again(nullptr, p.at(u"p"));
    for (html::element* e = nullptr; again.next(e) && e;) after += char('0' + html::behavior::read_check_state(e));
    EXPECT_EQ(after, before) << test_support::ascii(c.toggled);
  }
}

// Runs the work on a thread with a stack of 256 KiB: a frame per level of a 10,000-deep tree
// would not fit.
void on_small_stack(void (*work)(void*), void* context) {
  struct call {
    void (*work)(void*);
    void* context;
  } c{work, context};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    auto* c = static_cast<call*>(p);
    c->work(c->context);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &c), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(TreeCheckmarks, ATenThousandDeepTreeKeepsToItsOwnStack) {
  // Built as elements, not parsed; the list is not laid out (styles and layout are not what is
  // tested here).
  controls_page p(std::string(checklist_style) + "<select id=p type=checklist style='display:none'></select>");
  html::element* list = p.at(u"p");
  html::element* at = list;
  for (int i = 0; i < 10000; ++i) {
    html::element_handle node = new html::element(html::tag::id_option);
    node->state |= i < 9999 ? html::state::expanded : html::state::checked;
    at->append_child(node, p.v());
    at = node.ptr();
  }
  struct deep_tree {
    controls_page& p;
    html::element* list;
    html::element* deepest;
    int top_after_recompute = 0, top_after_toggle = 0;
  } tree{p, list, at};
  on_small_stack(
      [](void* context) {
        auto& t = *static_cast<deep_tree*>(context);
        html::element* top = t.list->get_first_element_child();
        html::behavior::tree_checkmarks_ctl::recompute(t.p.v(), t.list);
        t.top_after_recompute = html::behavior::read_check_state(top);
        auto* control = controls_test::control_of<html::behavior::tree_checkmarks_ctl>(t.list);
        if (!control) return;
        control->toggle(t.p.v(), t.list, t.deepest);
        t.top_after_toggle = html::behavior::read_check_state(top);
      },
      &tree);
  EXPECT_EQ(tree.top_after_recompute, 2) << "the top reads the one leaf";
  EXPECT_EQ(tree.top_after_toggle, 1) << "unchecked up to the top";
}

}  // namespace
