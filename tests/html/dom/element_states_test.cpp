/*
 * Checks how an element turns its attributes, ancestors, children and behaviors into state bits,
 * and how questions of focus, tab order, language, theme and class are answered. Most tests are
 * tables: a tree is built from a short text notation, the bits in state are set by hand, and one
 * call is compared with the row's expectation. Two kinds of bits are kept apart, those stored in
 * state and those that appear only in the result of effective_state(). Two doubles supply what a
 * bare tree lacks: a view with a settable frame type and popup owner, and a behavior with fixed
 * answers.
 */
#include <gtest/gtest.h>

#include "element_fixture.h"
#include "html/paint/animation.h"
#include "html/markup/attribute_names.h"
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"

namespace {

using namespace element_fixture;
namespace attr = html::attribute;
namespace st = html::state;

// The lowest 32-bit int marks an element without a tab index, which leaves 0 and -1 free as real
// answers; the tab index table expects both.
constexpr int unset_tab_index = int(0x80000000u);

// Frame type and popups as a test sets them.
class state_popup_view : public dom_test::recording_view {
public:
  int get_frame_type() const override { return frame_type; }
  // Only the element a test chose gets an owner; others get null, so an owner found in a test can
  // come from nowhere but the two fields below.
  element* get_popup_root_for(element* e) override { return e == popup_root ? popup_owner : nullptr; }

  int frame_type = 0;
  element* popup_root = nullptr;
  element* popup_owner = nullptr;
};

// A behavior with fixed answers to the questions the state readings ask.
class answering_ctl : public html::ctl {
public:
  // As the tests use it, empty has three values: 1 says empty, 0 says not empty, and -1 gives no
  // answer, so that the element's own children decide.
  answering_ctl(int empty, bool focus) : empty_(empty), focus_(focus) {}
  int is_empty(const element*) const override { return empty_; }
  bool is_focusable(const element*) const override { return focus_; }

private:
  int empty_;
  bool focus_;
};

// The tests declare their view handle before the document's, so the document handle is released
// first at the end of the scope.
handle<html::document> shown_document(html::view* v) {
  handle<html::document> doc(new html::document(tool::wchars(u"about:blank"), html::tag::id_html));
  doc->attach_view(v);
  return doc;
}

// The stored bits of a row are chosen so that the derivation has something to undo. For
// "div[disabled=0][readonly=no]" the element starts as readonly and ends disabled and not
// readonly: the value "0" still disables, while "no" switches readonly off. An empty href takes
// the link bit from a div but leaves it on an area.
TEST(ElementStates, derived_from_attributes) {
  struct {
    const char* tree;
    uint64_t before;
    uint64_t set;
    uint64_t clear;
  } cases[] = {
      // An option with "expanded" but no child options is collapsed first, then expanded.
      {"option[expanded=]", 0, st::expanded, st::collapsed},
      {"option[expanded=false]", 0, st::collapsed, st::expanded},
      {"option(option)", st::expanded, st::collapsed, st::expanded},
      {"option[collapsed=]", st::tree_node | st::expanded, st::expanded, st::collapsed},
      {"option", st::expanded | st::collapsed, 0, st::expanded | st::collapsed},
      {"div[checked=]", st::unchecked, st::checked, st::unchecked},
      {"div[checked=false]", st::unchecked | st::checked, st::unchecked, st::checked},
      {"div[disabled=0][readonly=no]", st::readonly, st::disabled, st::readonly},
      {"div[href=x]", 0, st::link, 0},
      {"div[href=]", st::link, 0, st::link},
      {"area[href=]", st::link, st::link, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    handle<element> e = tree(c.tree);
    // Assigned after the tree is built, so the row starts from exactly these bits whatever
    // building stored.
    e->state = c.before;
    e->derive_attribute_states();
    // Only the bits a row names are compared; a row with set or clear at 0 makes no demand on that
    // side.
    EXPECT_EQ(e->state & c.set, c.set);
    EXPECT_EQ(e->state & c.clear, 0u);
    EXPECT_TRUE(e->has_flag(html::flag::states_derived));
  }
}

// The states_derived flag makes a second derivation do nothing, so the removed attribute still
// counts until the flag is cleared by hand. Code that changes attributes directly has to clear it
// for the change to reach the state bits.
TEST(ElementStates, derived_once_until_the_flag_is_cleared) {
  handle<element> e = tree("div[disabled=]");
  e->derive_attribute_states();
  e->attributes.remove(attr::id_disabled);
  e->derive_attribute_states();
  EXPECT_TRUE(e->has_state(st::disabled));
  e->internal_flags &= ~html::flag::states_derived;
  e->derive_attribute_states();
  EXPECT_FALSE(e->has_state(st::disabled));
}

// The two bits come from different ancestors, disabled from two levels up and readonly from the
// parent, so the walk has to gather bits along the whole chain and not stop at the first hit. The
// leaf's own state stays without them, which lets a later change above take effect with nothing to
// undo below.
TEST(ElementStates, disabled_and_readonly_are_inherited_not_stored) {
  handle<element> root = tree("div#root(div#middle[theme=dark](div#leaf))");
  element* leaf = find(root, "leaf");
  root->state |= st::disabled;
  find(root, "middle")->state |= st::readonly;
  uint64_t s = leaf->effective_state();
  EXPECT_EQ(s & (st::disabled | st::readonly), st::disabled | st::readonly);
  EXPECT_EQ(leaf->state & (st::disabled | st::readonly), 0u);
  EXPECT_TRUE(leaf->is_disabled());
  EXPECT_TRUE(leaf->is_readonly());
  // Inheritance runs downwards only: the readonly element in the middle does not affect its
  // parent.
  EXPECT_FALSE(root->is_readonly());
  // The same step keeps the theme attribute of each element it passes.
  EXPECT_EQ(find(root, "middle")->theme, tool::ustring(u"dark"));
}

// An element whose behaviors report a control type.
class control_element : public element {
public:
  explicit control_element(int type) : element(html::tag::id_div), type_(type) {}
  // The type leaves this class only here, so is_disabled() has to consult this override to tell
  // the rows of the next test apart.
  int get_tooltip_mode() const override { return type_; }

private:
  int type_;
};

// Of the types tried, 2 and 25 are disabled by an editable parent, while 0, 1, 4 and 26 stay
// usable.
TEST(ElementStates, controls_inside_editable_content_are_disabled) {
  struct {
    int control_type;
    bool disabled;
  } cases[] = {{0, false}, {1, false}, {2, true}, {4, false}, {25, true}, {26, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "control type " << c.control_type);
    handle<element> parent = tree("div");
    handle<element> control(new control_element(c.control_type));
    parent->append_child(control, nullptr);
    // Asked before the parent becomes editable, to show that the type alone disables nothing and
    // that the later answer is not a remembered one.
    EXPECT_FALSE(control->is_disabled());
    parent->state |= st::content_editable;
    EXPECT_EQ(control->is_disabled(), c.disabled);
  }
}

// Blank text and the node written with "!" leave a div empty, but the text "x" does not. A single
// element child sets both child bits even with blank text beside it; with two, only has_children
// remains.
TEST(ElementStates, computed_bits_follow_children_behaviors_and_animations) {
  struct {
    const char* tree;
    uint64_t bits;
  } cases[] = {
      {"div", st::empty},
      {"div(\" \t\r\n\" !\"note\")", st::empty},
      {"div(\"x\")", 0},
      {"div(\" \" p)", st::has_child | st::has_children},
      {"div(p p)", st::has_children},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    // The temporary handle from tree() lives until the end of the full expression, so the element
    // still exists while its bits are read.
    EXPECT_EQ(tree(c.tree)->effective_state() & (st::empty | st::has_child | st::has_children), c.bits);
  }

  // The first behavior with an answer decides emptiness.
  handle<element> e = tree("div(p)");
  // The answer 1 wins over both the p child and the 0 of the next behavior.
  e->behaviors = new answering_ctl(1, false);
  e->behaviors->next = new answering_ctl(0, false);
  EXPECT_TRUE(e->effective_state() & st::empty);
  // This replaces the whole chain. With -1 as the only reply the children are looked at, and the p
  // makes the element not empty.
  e->behaviors = new answering_ctl(-1, false);
  EXPECT_FALSE(e->effective_state() & st::empty);

  EXPECT_FALSE(e->effective_state() & st::animating);
  e->animations = new html::animation();
  EXPECT_TRUE(e->effective_state() & st::animating);
}

// Every row stores tree_node beforehand, so the false rows prove that the bit is taken out of the
// result. An option child is enough by itself, another element child needs a stored collapsed bit,
// and a childless option is no node even when expanded.
TEST(ElementStates, options_with_element_children_are_tree_nodes) {
  struct {
    const char* tree;
    uint64_t stored;
    bool node;
  } cases[] = {
      {"option(option)", 0, true},
      {"option(div)", st::collapsed, true},
      {"option(div)", 0, false},
      {"option", st::expanded, false},
      {"div(option)", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    handle<element> e = tree(c.tree);
    e->state = c.stored | st::tree_node;
    EXPECT_EQ(bool(e->effective_state() & st::tree_node), c.node);
  }
}

TEST(ElementStates, a_parentless_document_roots_its_window) {
  handle<state_popup_view> v(new state_popup_view());
  handle<html::document> doc = shown_document(v.ptr());
  uint64_t s = doc->effective_state();
  // blur_behind is in the mask but not in the expected value, so a frame type of 0 must leave it
  // out.
  EXPECT_EQ(s & (st::window_root | st::blur_behind | st::is_document), st::window_root | st::is_document);
  v->frame_type = 1;
  EXPECT_TRUE(doc->effective_state() & st::blur_behind);

  doc->append_child(tree("body"), nullptr);
  EXPECT_EQ(doc->get_first_element_child()->effective_state() & (st::window_root | st::is_document), 0u);
}

TEST(ElementStates, tab_index) {
  struct {
    const char* tree;
    uint64_t stored;
    bool behavior_takes_focus;
    int expected;
  } cases[] = {
      {"div", 0, false, unset_tab_index},
      {"div[tabindex=5]", 0, false, 5},
      {"div[tabindex=-1]", 0, false, -1},
      {"div[tabindex=abc]", 0, false, 0},
      {"div[tabindex=]", 0, false, 0},
      {"div", st::focusable_by_default, false, 0},
      {"div", 0, true, 0},
      {"div[tabindex=5]", st::never_focusable, true, unset_tab_index},
      {"div[tabindex=5]", st::out_of_tab_order, false, unset_tab_index},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tree << " state " << c.stored << " behavior " << c.behavior_takes_focus);
    handle<element> e = tree(c.tree);
    e->state = c.stored;
    // The -1 keeps this behavior out of the emptiness question; only its focus answer matters
    // here.
    if (c.behavior_takes_focus) e->behaviors = new answering_ctl(-1, true);
    EXPECT_EQ(e->get_tab_index(), c.expected);
    // The focusable bit goes with having a tab index at all, so "tabindex=-1" sets it.
    // is_focusable(), tested below, is stricter and refuses that same element.
    EXPECT_EQ(bool(e->effective_state() & st::focusable), c.expected != unset_tab_index);
  }
}

// Besides the tab index, this reading looks at overflow, the disabled bit and whether the parent
// is displayed. The last row shows the element itself but not its parent, so the parent alone
// causes the refusal.
TEST(ElementStates, focusability) {
  struct {
    const char* name;
    const char* element;
    uint64_t stored;
    bool behavior_takes_focus;
    int32_t overflow_y;
    bool shown_parent;
    bool focusable;
  } cases[] = {
      {"tab index 0", "div[tabindex=0]", 0, false, html::style::unset, true, true},
      {"negative tab index alone", "div[tabindex=-1]", 0, false, html::style::unset, true, false},
      {"behavior takes focus", "div", 0, true, html::style::unset, true, true},
      {"scrolling overflow", "div", 0, false, html::style::overflow_auto, true, true},
      {"hidden overflow", "div", 0, false, html::style::overflow_hidden, true, false},
      {"never focusable despite a behavior", "div[tabindex=0]", st::never_focusable, true, html::style::unset, true,
       false},
      {"disabled", "div[tabindex=0]", st::disabled, false, html::style::unset, true, false},
      {"parent not displayed", "div[tabindex=0]", 0, false, html::style::unset, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<element> parent = tree("div");
    parent->append_child(tree(c.element), nullptr);
    element* e = parent->get_first_element_child();
    if (c.shown_parent) show(parent.ptr());
    show(e);
    e->used_style->overflow_y = c.overflow_y;
    e->state = c.stored;
    if (c.behavior_takes_focus) e->behaviors = new answering_ctl(-1, true);
    EXPECT_EQ(e->is_focusable(nullptr), c.focusable);
  }
}

TEST(ElementStates, language_is_own_or_inherited_and_cached) {
  handle<element> root = tree("div[lang=EN-us](div#child)");
  element* child = find(root, "child");
  EXPECT_EQ(root->get_lang_attr(), tool::ustring(u"en-us"));
  EXPECT_EQ(child->get_lang(), tool::ustring(u"en-us"));
  EXPECT_EQ(child->lang, tool::ustring(u"en-us"));
  // Cached: a later change above is not seen until the cache is dropped.
  root->attributes.set(attr::id_lang, u"de");
  // Dropping the root's copy is not enough: the child answers from its own until that is cleared
  // too, and only then does the search go up and find "de".
  root->lang.clear();
  EXPECT_EQ(child->get_lang(), tool::ustring(u"en-us"));
  child->lang.clear();
  EXPECT_EQ(child->get_lang(), tool::ustring(u"de"));
  EXPECT_TRUE(tree("div")->get_lang().is_empty());
}

TEST(ElementStates, theme_is_own_or_inherited) {
  handle<element> root = tree("div[theme=dark](div#child(div#themed[theme=light]))");
  element* child = find(root, "child");
  EXPECT_EQ(child->get_theme(), tool::ustring(u"dark"));
  EXPECT_EQ(find(root, "themed")->get_theme(), tool::ustring(u"light"));
  // Asking for the theme also filled the child's own field, although it has no theme attribute.
  EXPECT_EQ(child->theme, tool::ustring(u"dark"));
}

TEST(ElementStates, a_popup_takes_its_language_from_its_owner) {
  handle<state_popup_view> v(new state_popup_view());
  handle<html::document> doc = shown_document(v.ptr());
  // Owner and popup are siblings, so "fr" cannot reach the popup through its parents, only through
  // the view's answer.
  doc->append_children(dom_test::build_nodes("div#owner[lang=fr][theme=night] div#popup").to_slice(), nullptr);
  element* popup = dom_test::by_id(doc.ptr(), "popup");
  popup->state |= st::popup;
  v->popup_root = popup;
  v->popup_owner = dom_test::by_id(doc.ptr(), "owner");
  EXPECT_EQ(popup->get_lang(), tool::ustring(u"fr"));
  // A popup laid out in place takes its theme from its layout parent.
  EXPECT_TRUE(popup->get_theme().is_empty());

  handle<element> lone = tree("div");
  lone->state |= st::popup;
  EXPECT_TRUE(lone->get_lang().is_empty());
  EXPECT_TRUE(lone->get_theme().is_empty());
}

// The rows fit a list cut at each space: "a  b" gives "a", "" and "b", so the empty name is a
// member there, yet not of an empty attribute. A tab does not separate, names match whole, and
// case counts.
TEST(ElementStates, class_membership) {
  struct {
    const char16_t* classes;  // null: no attribute
    const char16_t* name;
    bool member;
  } cases[] = {
      {u"a  b", u"b", true}, {u"a  b", u"", true},   {u"a\tb", u"b", false}, {u"ab", u"a", false},
      {u"", u"", false},     {nullptr, u"a", false}, {u"A", u"a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << dom_test::utf8(tool::wchars(c.classes ? c.classes : u"(none)")) << " has "
                                    << dom_test::utf8(tool::wchars(c.name)));
    handle<element> e = tree("div");
    if (c.classes) e->attributes.set(attr::id_class, c.classes);
    EXPECT_EQ(e->has_class(tool::wchars(c.name)), c.member);
  }
}

}  // namespace
