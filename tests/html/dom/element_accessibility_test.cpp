// What screen readers get from elements: names and descriptions from ARIA settings, labels and
// text; values, children, focus and states with behaviors answering first; navigation, hit
// tests, the default action and live regions.
#include <gtest/gtest.h>

#include <string>

#include "element_fixture.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_kind.h"
#include "html/markup/attribute_names.h"
#include "html/view/event.h"

namespace html {
namespace {

using element_fixture::find;
using element_fixture::tree;

// Gives every element of the subtree a style of that display, so that each is shown (or not).
void accessible_style_subtree(element* root, int32_t display) {
  tool::array<element*> pending;
  pending.push(root);
  while (!pending.is_empty()) {
    element* e = pending.pop();
    tool::handle<style> s(new style());
    s->display = display;
    e->used_style = s;
    for (const node_handle& c : e->children)
      if (c->is_element()) pending.push(static_cast<element*>(c.ptr()));
  }
}

// Lays the element out in that kind with its element children as its layout children, as
// layout would.
void accessible_lay_out(element* e, int kind) {
  block_layout_data& d = e->morph_to_layout_kind(nullptr, kind);
  d.layout_children.clear();
  for (const node_handle& c : e->children)
    if (c->is_element()) {
      static_cast<element*>(c.ptr())->layout_index = int32_t(d.layout_children.length());
      d.layout_children.push(element_handle(static_cast<element*>(c.ptr())));
    }
}

// A behavior that names a control kind and answers the accessibility questions it was given
// answers for.
class accessible_behavior : public ctl {
public:
  explicit accessible_behavior(int kind = 1) : kind(kind) {}
  int get_type() const override { return kind; }
  bool get_value_text(view*, element*, tool::ustring& out) override {
    if (value.empty()) return false;
    out = dom_test::utf16(value);
    return true;
  }
  bool get_accessible_children(view*, element*, node_list& out) override {
    if (!items) return false;
    out.push(node_handle(items));
    return true;
  }
  bool get_accessible_focus(view*, element*, element*& out) override {
    out = focused;
    return focused != nullptr;
  }
  bool get_accessible_state(view*, element*, uint64_t& io) override {
    io |= added_states;
    return added_states != 0;
  }
  bool is_accessible_container(view*, element*) override { return container; }
  bool on_event(view*, element*, event& e) override {
    last_code = e.get_code();
    return true;
  }
  int kind;
  std::string value;
  element* items = nullptr;
  element* focused = nullptr;
  uint64_t added_states = 0;
  bool container = false;
  int last_code = 0;
};

accessible_behavior* accessible_attach(element* e, int kind = 1) {
  auto* b = new accessible_behavior(kind);
  e->attach_behavior(nullptr, b);
  return b;
}

// A view showing a document whose body holds the tree under test; every element shown.
struct accessible_scene {
  tool::handle<dom_test::recording_view> view{new dom_test::recording_view()};
  tool::handle<document> doc{new document(tool::wchars(u"http://example.com/a.htm"), tag::id_html)};
  element_handle root;
  explicit accessible_scene(std::string_view description) : root(tree(description)) {
    doc->attach_view(view.ptr());
    view->current_document = doc;
    doc->append_child(node_handle(root.ptr()), nullptr);
    accessible_style_subtree(doc.ptr(), style::display_block);
  }
  ~accessible_scene() { view->current_document = nullptr; }
  element* operator[](std::string_view id) { return find(root, id); }
  std::string name(std::string_view id) { return name_of(find(root, id)); }
  std::string name_of(element* e) {
    tool::ustring out;
    return e->get_accessible_name(view.ptr(), out) ? dom_test::utf8(out) : "(none)";
  }
};

TEST(ElementAccessibility, NamesComeFromAriaThenLabelsThenText) {
  accessible_scene s(
      "div(span#t1(\" First \") span#t2(\"Second\") "
      "div#both[aria-label=\"Direct\"][aria-labelledby=t1] "
      "div#by[aria-labelledby=\"missing  t1 t2\"] div#by-none[aria-labelledby=missing] "
      "div#empty-label[aria-label=\"\"][aria-labelledby=t2] "
      "a#link(\"  Home page \") button#button(\" OK \") button#plain-button(\"Plain\") "
      "label[for=field](\" Name \") input#field input#unlabelled "
      "label#wrap(\"Wrapped\" input#inner) option#opt(span(\" Red \")) option#bare(\"text only\"))");
  accessible_attach(s["link"], 26);
  accessible_attach(s["button"], 5);
  accessible_attach(s["field"], 2);
  accessible_attach(s["unlabelled"], 2);
  accessible_attach(s["wrap"], 38);
  accessible_attach(s["inner"], 2);
  accessible_lay_out(s["opt"], kind_vertical);
  element* inner = s["inner"];
  inner->attributes.remove(attribute::id_id);
  struct {
    const char* id;
    const char* expected;
    element* target = nullptr;
  } cases[] = {
      {"both", "Direct"},           {"by", "First Second"},  {"by-none", "(none)"}, {"empty-label", "Second"},
      {"link", "Home page"},        {"button", "OK"},        {"plain-button", "(none)"},
      {"field", "Name"},            {"unlabelled", "(none)"}, {"inner", "Wrapped", inner},
      {"opt", "Red"},               {"bare", "(none)"},
  };
  for (auto& c : cases) EXPECT_EQ(c.target ? s.name_of(c.target) : s.name(c.id), c.expected) << c.id;
}

TEST(ElementAccessibility, DescriptionsAndTheDocumentTitle) {
  accessible_scene s(
      "div(p#note(\"Saved \") div#d[aria-description=\"Own\"][aria-describedby=note] div#by[aria-describedby=note] "
      "div#none)");
  tool::ustring out;
  EXPECT_TRUE(s["d"]->get_accessible_description(s.view.ptr(), out));
  EXPECT_EQ(dom_test::utf8(out), "Own");
  out = {};
  EXPECT_TRUE(s["by"]->get_accessible_description(s.view.ptr(), out));
  EXPECT_EQ(dom_test::utf8(out), "Saved");
  EXPECT_FALSE(s["none"]->get_accessible_description(s.view.ptr(), out = {}));

  tool::handle<document> d(new document(tool::wchars(u"http://example.com/t.htm"), tag::id_html));
  d->append_child(dom_test::build("head(title(\"My app\"))"), nullptr);
  EXPECT_TRUE(d->get_accessible_name(nullptr, out = {}));
  EXPECT_EQ(dom_test::utf8(out), "My app");
  tool::handle<document> untitled(new document(tool::wchars(u"http://example.com/u.htm"), tag::id_html));
  untitled->append_child(dom_test::build("head(title)"), nullptr);
  untitled->attributes.set(attribute::id_unknown, u"");
  EXPECT_FALSE(untitled->get_accessible_name(nullptr, out = {})) << "an empty title falls back to the element";
}

TEST(ElementAccessibility, ChildrenValuesFocusAndStates) {
  accessible_scene s("div#list(\"  \" p#shown(\"a\") div#hidden popup#pop menu#menu \"tail\" div#custom(p#item))");
  accessible_style_subtree(s["hidden"], style::display_none);
  accessible_style_subtree(s["pop"], style::display_none);
  accessible_style_subtree(s["menu"], style::display_none);
  node_list children;
  EXPECT_TRUE(s["list"]->get_accessible_children(s.view.ptr(), children));
  std::string listed;
  for (const node_handle& c : children) listed += dom_test::describe(c.ptr()) + " ";
  EXPECT_EQ(listed, "p#shown(\"a\") popup#pop menu#menu \"tail\" div#custom(p#item) ")
      << "blank text and the hidden div are left out; a hidden popup and menu stay";

  accessible_behavior* b = accessible_attach(s["custom"]);
  b->items = s["item"];
  node_list own;
  EXPECT_FALSE(s["custom"]->get_accessible_children(s.view.ptr(), own)) << "a behavior's list answers false";
  EXPECT_EQ(own.length(), 1u);

  tool::ustring value;
  EXPECT_FALSE(s["custom"]->get_accessible_value(s.view.ptr(), value));
  b->value = "42%";
  EXPECT_TRUE(s["custom"]->get_accessible_value(s.view.ptr(), value));
  EXPECT_EQ(dom_test::utf8(value), "42%");
  element_handle options = tree("select(option#top(\"A\" option#nested(\"B\")))");
  EXPECT_TRUE(find(options, "top")->get_accessible_value(nullptr, value));
  EXPECT_EQ(dom_test::utf8(value), "0");
  EXPECT_TRUE(find(options, "nested")->get_accessible_value(nullptr, value));
  EXPECT_EQ(dom_test::utf8(value), "1") << "an option in a tree tells its depth";

  EXPECT_EQ(s["shown"]->get_accessible_focus(s.view.ptr()), nullptr);
  s["shown"]->state |= state::focus;
  EXPECT_EQ(s["shown"]->get_accessible_focus(s.view.ptr()), s["shown"]);
  b->focused = s["item"];
  EXPECT_EQ(s["custom"]->get_accessible_focus(s.view.ptr()), s["item"]);

  uint64_t states = 0;
  s["custom"]->state |= state::hover;
  b->added_states = state::checked;
  EXPECT_TRUE(s["custom"]->get_accessible_states(s.view.ptr(), states));
  EXPECT_EQ(states & (state::hover | state::checked), state::hover | state::checked);
}

// Answers a fixed element for every point, as the layout's hit test would.
class pointing_element : public element {
public:
  pointing_element() : element(tag::id_div) {}
  element* find_element_at(view*, gool::point&, int mode, bool strict) override {
    last_mode = mode;
    last_strict = strict;
    return hit;
  }
  element* hit = nullptr;
  int last_mode = -1;
  bool last_strict = false;
};

TEST(ElementAccessibility, HitTestsWidenToBlocksAndStopAtContainers) {
  tool::handle<pointing_element> root(new pointing_element());
  root->append_child(dom_test::build("div#list(p#para(span#word(\"x\")) popup#pop(p#inside(span#deep)))"), nullptr);
  accessible_style_subtree(root.ptr(), style::display_block);
  accessible_style_subtree(find(root, "word"), style::display_inline);
  accessible_style_subtree(find(root, "deep"), style::display_inline);
  find(root, "pop")->state |= state::popup;
  element* list = find(root, "list");
  view* v = nullptr;

  root->hit = find(root, "word");
  EXPECT_EQ(root->accessible_hit_test(v, {1, 1}), find(root, "para")) << "no container: the block box";
  EXPECT_EQ(root->last_mode, 1);
  EXPECT_TRUE(root->last_strict);
  accessible_attach(list)->container = true;
  EXPECT_EQ(root->accessible_hit_test(v, {1, 1}), list);
  root->hit = find(root, "deep");
  EXPECT_EQ(root->accessible_hit_test(v, {1, 1}), find(root, "inside")) << "the walk stops at the popup";
  root->hit = root.ptr();
  EXPECT_EQ(root->accessible_hit_test(v, {1, 1}), root.ptr());
  root->hit = nullptr;
  EXPECT_EQ(root->accessible_hit_test(v, {1, 1}), nullptr);
}

TEST(ElementAccessibility, NavigationFollowsTheParentsFlow) {
  element_handle column = tree("div(p#a p#b p#c)");
  element_handle row = tree("div(p#x p#y)");
  element_handle loose = tree("div(p#m p#n)");
  accessible_lay_out(column.ptr(), kind_vertical);
  accessible_lay_out(row.ptr(), kind_horizontal);
  element* b = find(column, "b");
  element* x = find(row, "x");
  element* m = find(loose, "m");
  struct {
    element* from;
    int direction;
    const char* expected;
  } cases[] = {
      {b, element::nav_up, "a"},          {b, element::nav_down, "c"},   {b, element::nav_left, nullptr},
      {b, element::nav_next, "c"},        {b, element::nav_previous, "a"}, {x, element::nav_right, "y"},
      {x, element::nav_down, "y"},        {m, element::nav_down, nullptr}, {m, element::nav_next, "n"},
      {column.ptr(), element::nav_first_child, "a"}, {column.ptr(), element::nav_last_child, "c"},
      {b, 9, nullptr},
  };
  for (auto& c : cases) {
    element* got = c.from->accessible_navigate(c.direction);
    EXPECT_EQ(got ? dom_test::label(got) : "null", c.expected ? std::string("p#") + c.expected : "null")
        << dom_test::label(c.from) << " " << c.direction;
  }
}

TEST(ElementAccessibility, DefaultActionAndLiveRegions) {
  accessible_scene s("div(button#b div#polite[aria-live=polite] div#loud[aria-live=assertive] "
                     "div#cap[aria-live=Polite] div#off[aria-live=off] div#none)");
  accessible_behavior* b = accessible_attach(s["b"]);
  b->subscriptions = event_group::behavior;
  EXPECT_TRUE(s["b"]->do_accessible_default_action(s.view.ptr()));
  EXPECT_EQ(b->last_code & event::type_mask, 146);
  EXPECT_FALSE(s["none"]->do_accessible_default_action(s.view.ptr()));
  struct {
    const char* id;
    int expected;
  } cases[] = {{"polite", 1}, {"loud", 2}, {"cap", 0}, {"off", 0}, {"none", 0}};
  for (auto& c : cases) EXPECT_EQ(s[c.id]->get_aria_live(), c.expected) << c.id;
}

}  // namespace
}  // namespace html
