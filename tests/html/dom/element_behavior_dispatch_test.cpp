// Method calls offered to behaviors, URLs named by attributes and style variables, context menus
// loaded by URL, and the element a behavior acts on.
#include <gtest/gtest.h>

#include <string>

#include "element_fixture.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_behavior.h"
#include "styled_page.h"

namespace html {
namespace {

using element_fixture::find;
using element_fixture::show;
using element_fixture::tree;

// Handles every method call when subscribed, and counts the calls it saw.
class answering_behavior : public ctl {
public:
  explicit answering_behavior(bool subscribed) { subscriptions = subscribed ? subscription_methods : 0; }
  bool on_method_call(view*, element*, method_params&) override {
    ++calls;
    return true;
  }
  int calls = 0;
};

// A view showing a document at a fixed URL, whose body holds the tree under test.
struct dispatch_scene {
  tool::handle<dom_test::recording_view> view{new dom_test::recording_view()};
  tool::handle<document> doc{new document(tool::wchars(u"http://example.com/app/page.htm"), tag::id_html)};
  element_handle root;
  explicit dispatch_scene(std::string_view description) : root(tree(description)) {
    doc->attach_view(view.ptr());
    view->current_document = doc;
    doc->append_child(node_handle(root.ptr()), nullptr);
  }
  ~dispatch_scene() { view->current_document = nullptr; }
};

TEST(ElementBehaviorDispatch, MethodCallsReachSubscribedBehaviorsAndClicksFocus) {
  dispatch_scene scene("div(button#b[tabindex=0] div#plain)");
  element* b = find(scene.root, "b");
  element* plain = find(scene.root, "plain");
  show(scene.doc.ptr());
  show(scene.root.ptr());
  show(b);
  show(plain);
  method_params click;
  click.call_kind = method_params::click;

  tool::handle<answering_behavior> deaf(new answering_behavior(false));
  b->attach_behavior(scene.view.ptr(), deaf.ptr());
  EXPECT_FALSE(b->call_behavior_method(scene.view.ptr(), click)) << "a behavior without the bit is not asked";
  EXPECT_EQ(deaf->calls, 0);
  EXPECT_EQ(scene.view->focus_element.ptr(), b) << "an unhandled click focuses a focusable element";

  scene.view->focus_element = nullptr;
  EXPECT_FALSE(plain->call_behavior_method(scene.view.ptr(), click));
  EXPECT_EQ(scene.view->focus_element.ptr(), nullptr) << "a plain div is not focusable";

  tool::handle<answering_behavior> listening(new answering_behavior(true));
  b->attach_behavior(scene.view.ptr(), listening.ptr());
  EXPECT_TRUE(b->call_behavior_method(scene.view.ptr(), click));
  EXPECT_EQ(listening->calls, 1);
  EXPECT_EQ(scene.view->focus_element.ptr(), nullptr) << "a handled click moves no focus";
}

TEST(ElementBehaviorDispatch, AttributeUrlsFromAttributesThenStyleVariables) {
  uint32_t icon = attribute_id_of(tool::string("icon"));
  struct {
    const char* name;
    const char16_t* src;
    tool::value variable;
    bool found;
    const char* expected;
  } cases[] = {
      {"a fragment stays as it is", u"#top", {}, true, "#top"},
      {"a relative attribute is resolved", u"img/a.png", {}, true, "http://example.com/app/img/a.png"},
      {"a url() variable is already absolute", nullptr,
       tool::value::make_string(tool::wchars(u"http://cdn.example.com/x.png"), tool::value::string_url), true,
       "http://cdn.example.com/x.png"},
      {"another string variable is resolved", nullptr, tool::value::make_string(tool::wchars(u"../b.png")), true,
       "http://example.com/b.png"},
      {"any other variable as text", nullptr, tool::value::make_int(42), true, "42"},
      {"neither", nullptr, {}, false, ""},
  };
  for (auto& c : cases) {
    dispatch_scene scene("div#e");
    element* e = find(scene.root, "e");
    if (c.src) e->attributes.set(icon, c.src);
    show(e);
    if (!c.variable.is_undefined()) e->used_style->vars.set(icon, c.variable);
    tool::string out;
    EXPECT_EQ(e->attribute_url("icon", out), c.found) << c.name;
    EXPECT_STREQ(out.c_str(), c.expected) << c.name;
  }
  element_handle loose = tree("div[icon=\"a.png\"]");
  tool::string out;
  EXPECT_FALSE(loose->attribute_url("icon", out)) << "an element outside a document";
}

TEST(ElementBehaviorDispatch, ContextMenusLoadIntoFloatingElements) {
  dispatch_scene scene("div#e");
  element* e = find(scene.root, "e");
  event_behavior ev(e, 16);
  element* menu = e->get_context_menu(scene.view.ptr(), "data:text/html,<menu id=m><li>Copy</li></menu>", ev);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(dom_test::describe(menu), "menu#m(li(\"Copy\"))");
  EXPECT_TRUE(menu->has_state(state::synthetic));
  EXPECT_EQ(ev.get_source(), menu);
  EXPECT_EQ(menu->parent(), scene.doc.ptr()) << "the document keeps the menu floating";

  event_behavior untouched(e, 16);
  EXPECT_EQ(e->get_context_menu(scene.view.ptr(), "data:text/html,", untouched), nullptr);
  EXPECT_EQ(untouched.get_source(), nullptr);
  EXPECT_EQ(e->get_context_menu(scene.view.ptr(), "data:text/html,just%20text", untouched), nullptr)
      << "markup without an element";
}

TEST(ElementBehaviorDispatch, TargetsAreFoundWithinTheScopeThatAtNames) {
  dispatch_scene scene(
      "div(div.panel(div#c1.content div#s1[for=\".content\"][at=\".panel\"]) "
      "div.panel(div#c2.content div#s2[for=\".content\"][at=\".panel\"] "
      "div#s3[for=\".content\"] div#s4[for=\".missing\"] div#s5))");
  struct {
    const char* id;
    const char* target;
  } cases[] = {{"s1", "c1"}, {"s2", "c2"}, {"s3", "c1"}, {"s4", "s4"}, {"s5", "s5"}};
  for (auto& c : cases)
    EXPECT_EQ(behavior::resolve_for_target(find(scene.root, c.id), scene.view.ptr()), find(scene.root, c.target))
        << c.id;
}

TEST(ElementBehaviorDispatch, MatchedRulesInCascadeOrder) {
  dom_test::styled_page page(
      "<html><head><style>#x { color: blue } p { color: red } div p { margin: 1px } span { color: green }</style>"
      "</head><body><div><p#x style=\"color: olive\">a</p></div></body></html>");
  tool::value rules;
  ASSERT_TRUE(page.at("x")->matched_style_rules(page.view.ptr(), rules));
  ASSERT_TRUE(rules.is_array());
  std::string text(tool::value::to_utf8(rules).c_str());
  // The selectors of the page's own rules, in the order reported (the master sheet's come first).
  std::string selectors;
  const std::string key = "\"selector\"\t:\"";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    size_t from = at + key.size();
    if (text.find("test://page.htm", from) == text.find("\"file\"", from) + 9)
      selectors += text.substr(from, text.find('"', from) - from) + "; ";
  }
  EXPECT_EQ(selectors, "p; div p; #x; ") << text;
  EXPECT_EQ(text.find("olive"), std::string::npos) << "the style attribute is no rule";
  tool::value none;
  element_handle loose = tree("p");
  EXPECT_FALSE(loose->matched_style_rules(nullptr, none));
}

}  // namespace
}  // namespace html
