#include "html/dom/common_ancestors.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "support/small_stack.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::label;

// Popups in this view belong to the element set as their owner.
class owning_popup_view : public dom_test::recording_view {
public:
  element* popup = nullptr;
  element* owner = nullptr;
  element* get_popup_root_for(element* e) override { return e == popup ? owner : nullptr; }
};

struct ancestors_fixture {
  tool::handle<owning_popup_view> v{new owning_popup_view()};
  tool::handle<document> d{new document(tool::wchars(u"http://example.com/"), tag::id_html)};
  element* body;
  ancestors_fixture() {
    d->attributes.set(attribute::id_id, tool::ustring(u"doc"));
    d->attach_view(v.ptr());
    d->append_child(build_element("body(div#x(p#a(i#a1) p#b \"t\") div#y(p#c))"), nullptr);
    body = static_cast<element*>(d->children[0].ptr());
  }
  element* at(const char* id) { return dom_test::by_id(d.ptr(), id); }
  node* text() { return at("x")->children[2].ptr(); }
};

std::string node_name(node* n) {
  if (!n) return "null";
  return n->is_element() ? label(static_cast<element*>(n)) : "text";
}

TEST(CommonAncestors, EqualInputsAnswerPerFunction) {
  ancestors_fixture f;
  element* a = f.at("a");
  struct {
    const char* function;
    node* result;
    const char* expected;
  } cases[] = {
      {"common_ancestor_a", common_ancestor_a(a, a), "p#a"},
      {"common_ancestor_b", common_ancestor_b(a, a), "p#a"},
      {"common_ancestor_of_nodes", common_ancestor_of_nodes(a, a), "div#x"},
      {"common_ancestor_of_nodes of a text", common_ancestor_of_nodes(f.text(), f.text()), "div#x"},
      {"common_parent_ancestor", common_parent_ancestor(a, a), "div#x"},
      {"common_layout_ancestor", common_layout_ancestor(a, a), "div#x"},
      {"common_event_ancestor", common_event_ancestor(f.v.ptr(), a, a).ptr(), "div#x"},
      {"common_ancestor_a of nulls", common_ancestor_a(nullptr, nullptr), "null"},
      {"common_ancestor_of_nodes of nulls", common_ancestor_of_nodes(nullptr, nullptr), "null"},
      {"common_layout_ancestor of nulls", common_layout_ancestor(nullptr, nullptr), "null"},
  };
  for (auto& c : cases) EXPECT_EQ(node_name(c.result), c.expected) << c.function;
}

TEST(CommonAncestors, DistinctInputsMeetAtTheirNearestSharedAncestor) {
  ancestors_fixture f;
  element_handle stranger = build_element("div(p#s)");
  struct {
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {"a1", "b", "div#x"}, {"a1", "c", "body"}, {"a", "a1", "p#a"}, {"a1", "a", "p#a"},
      {"x", "doc", "html#doc"}, {"a1", "s", "null"},
  };
  auto find = [&](const char* id) -> element* {
    return std::string(id) == "s" ? dom_test::by_id(stranger.ptr(), id) : f.at(id);
  };
  for (auto& c : cases) {
    element* a = find(c.a);
    element* b = find(c.b);
    std::string which = std::string(c.a) + ", " + c.b;
    EXPECT_EQ(node_name(common_ancestor_a(a, b)), c.expected) << which;
    EXPECT_EQ(node_name(common_ancestor_of_nodes(a, b)), c.expected) << which;
    EXPECT_EQ(node_name(common_parent_ancestor(a, b)), c.expected) << which;
    EXPECT_EQ(node_name(common_layout_ancestor(a, b)), c.expected) << which;
  }
  EXPECT_EQ(node_name(common_ancestor_of_nodes(f.text(), f.at("a1"))), "div#x");
  EXPECT_EQ(node_name(common_ancestor_a(nullptr, f.at("a"))), "null");
}

TEST(CommonAncestors, TheLayoutAncestorFollowsLayoutParents) {
  ancestors_fixture f;
  f.at("a1")->set_parent(f.at("c"));
  EXPECT_EQ(node_name(common_layout_ancestor(f.at("a1"), f.at("b"))), "body");
  EXPECT_EQ(node_name(common_parent_ancestor(f.at("a1"), f.at("b"))), "div#x");
}

TEST(CommonAncestors, TheEventAncestorClimbsFromAPopupToItsOwner) {
  ancestors_fixture f;
  element* a = f.at("a");
  EXPECT_EQ(node_name(common_event_ancestor(f.v.ptr(), f.at("a1"), f.at("c")).ptr()), "body");
  a->state |= state::popup;
  a->set_parent(f.at("x"));
  f.v->popup = a;
  f.v->owner = f.at("c");
  element_handle shared = common_event_ancestor(f.v.ptr(), f.at("a1"), f.at("c"));
  EXPECT_EQ(node_name(shared.ptr()), "p#c");
  EXPECT_GE(shared->get_ref_count(), 2);
}

TEST(CommonAncestors, TheEventAncestorWantsBothElementsInTheView) {
  ancestors_fixture f;
  owning_popup_view other;
  element_handle stranger = build_element("div(p)");
  EXPECT_EQ(common_event_ancestor(&other, f.at("a"), f.at("b")).ptr(), nullptr);
  EXPECT_EQ(common_event_ancestor(f.v.ptr(), f.at("a"), stranger.ptr()).ptr(), nullptr);
  EXPECT_EQ(common_event_ancestor(f.v.ptr(), nullptr, f.at("a")).ptr(), nullptr);
  EXPECT_EQ(common_event_ancestor(f.v.ptr(), f.at("a"), nullptr).ptr(), nullptr);
}

TEST(CommonAncestors, DeepChainsMeetWithoutRecursion) {
  test_support::run_on_small_stack([] {
    ancestors_fixture f;
    element* a1 = f.at("a1");
    element* c = f.at("c");  // found before the chains, which a search would walk
    element* left = element_fixture::chain_below(a1, test_support::deep_chain_levels);
    element* right = element_fixture::chain_below(c, test_support::deep_chain_levels - 1);
    EXPECT_EQ(node_name(common_ancestor_a(left, right)), "body");
    EXPECT_EQ(node_name(common_layout_ancestor(left, right)), "body");
    EXPECT_EQ(node_name(common_event_ancestor(f.v.ptr(), left, right).ptr()), "body");
  }, test_support::deep_chain_stack);
}

}  // namespace
}  // namespace html
