/*
 * Checks which @set rules an element collects for itself and from the sets of its ancestors, in
 * what order and with what origin. The fixture builds a chain of four elements inside a document
 * and parses three sets into the document's bag. Most tests then give elements a used style that
 * names a set and look at the collected entries; the last one attaches holders to the elements and
 * resolves those. Debug output goes into a string, so that reports of missing sets can be
 * compared.
 */
#include "html/css/style_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "html/css/css_parser.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/dom/holders.h"
#include "html/style/matched_styles.h"
#include "html/style/style.h"
#include "tool/debug_output.h"

namespace {

using html::element;
using tool::handle;

struct StyleSets : ::testing::Test {
  void SetUp() override {
    root = dom_test::build_element("div#outer(div#inner(p#p(span#s)))");
    doc = new html::document(u"test://d.html", html::tag::id_html);
    doc->append_child(root, nullptr);
    // In a and b the p rule has index 0 and the span rule index 1, which the tests rely on when
    // they compare rule pointers; plain has a span rule alone.
    parse(u"@set a { p { x: 1 } span { x: 2 } } @set b { p { y: 1 } span { y: 2 } } @set plain { span { z: 1 } }");
    tool::set_debug_output(
        [](void* self, unsigned, unsigned, const char16_t* t, unsigned n) {
          static_cast<StyleSets*>(self)->messages += std::string(t, t + n);
        },
        this);
  }
  // The hook holds a pointer to this fixture, so it is removed before the fixture is destroyed.
  void TearDown() override { tool::set_debug_output(nullptr, nullptr); }
  void parse(const char16_t* text) {
    html::css_parser p(tool::string("A"), tool::wchars(text), doc.ptr(), tool::string("s.css"), 1);
    html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  }
  element* at(const char* id) { return dom_test::by_id(root.ptr(), id); }
  // Replaces the element's whole used style, with no cascade involved. Other style fields, such as
  // content_isolate, have to be set after this call or they are lost.
  void set(const char* id, const char* set_name, const char* base = "", int appearance = INT32_MIN) {
    handle<html::style> s = new html::style();
    s->style_set = set_name;
    s->style_set_base = base;
    s->appearance = appearance;
    at(id)->used_style = s;
  }
  // The rules collected for the element under the set it has (style-set is inherited, so the
  // tests give every element of a subtree its set): "selector/origin" in order.
  std::string collected(const char* id) {
    html::matched_styles out;
    element* e = at(id);
    const html::style* own = e->current_style();
    html::collect_style_set_rules(doc->get_style_bag(), e, out, own ? own->effective_style_set() : tool::string());
    std::string text;
    for (const auto& entry : out.entries) {
      auto* rule = static_cast<html::style_def*>(entry.block.ptr());
      std::string selector = dom_test::utf8(rule->selector_text());
      selector.erase(0, selector.find_first_not_of(' '));
      selector.erase(selector.find_last_not_of(' ') + 1);
      text += (text.empty() ? "" : " ") + selector + "/" + std::to_string(entry.origin);
    }
    return text;
  }
  handle<element> root;
  handle<html::document> doc;
  std::string messages;
};

TEST_F(StyleSets, NestedSubtreesApplyInnerThenOuter) {
  set("outer", "a");
  for (const char* id : {"inner", "p", "s"}) set(id, "b");
  // Both sets have a span rule, so the text is the same twice; the pointer checks below tell that
  // b, the nearer set, comes first.
  EXPECT_EQ(collected("s"), "span/0 span/0");
  EXPECT_EQ(collected("p"), "p/0 p/0");
  html::matched_styles out;
  html::collect_style_set_rules(doc->get_style_bag(), at("s"), out, tool::string("b"));
  ASSERT_EQ(out.entries.length(), 2u);
  auto* first = static_cast<html::style_def*>(out.entries[0].block.ptr());
  auto* second = static_cast<html::style_def*>(out.entries[1].block.ptr());
  EXPECT_EQ(first, doc->get_style_bag().find_set("b")->rules()[1].ptr());
  EXPECT_EQ(second, doc->get_style_bag().find_set("a")->rules()[1].ptr());
}

TEST_F(StyleSets, ARunOfTheSameSetIsOneScope) {
  for (const char* id : {"outer", "inner", "p", "s"}) set(id, "a");
  // ":root" in a set is the scope: only the children of the outermost element of the run.
  parse(u"@set a { :root > div, :root > * > p { w: 1 } }");
  EXPECT_EQ(collected("inner"), ":root > div/0") << "one collection, scoped at the outer element";
  // The a of SetUp had a plain p rule that would match here too; its absence shows that a second
  // @set a replaces the rules of the first.
  EXPECT_EQ(collected("p"), ":root > * > p/0");
  html::matched_styles none;
  EXPECT_FALSE(html::collect_style_set_rules(doc->get_style_bag(), doc.ptr(), none, tool::string("a")))
      << "an element without a parent gets no set rules";
}

TEST_F(StyleSets, AppearanceNoneUsesTheBaseSet) {
  set("outer", "a", "plain", html::style::appearance_none);
  EXPECT_EQ(collected("inner"), "");
  html::matched_styles out;
  // There is one entry, though both plain and a have a span rule: with appearance none on outer
  // its base set counts, and a adds nothing.
  EXPECT_TRUE(html::collect_style_set_rules(doc->get_style_bag(), at("s"), out, tool::string("plain")));
  EXPECT_EQ(out.entries.length(), 1u);
}

TEST_F(StyleSets, IsolationMarksTheOuterSets) {
  set("outer", "a");
  for (const char* id : {"inner", "p", "s"}) set(id, "b");
  // Inner is where b begins, so the boundary lies between the two sets: b's rule keeps origin 0
  // and a's, from outside, gets 1.
  at("inner")->used_style->content_isolate = 1;
  html::matched_styles out;
  html::collect_style_set_rules(doc->get_style_bag(), at("s"), out, tool::string("b"));
  ASSERT_EQ(out.entries.length(), 2u);
  EXPECT_EQ(out.entries[0].origin, 0);
  EXPECT_EQ(out.entries[1].origin, 1);
}

TEST_F(StyleSets, HoldersResolveByNameAndByBag) {
  at("outer")->set_style_set(tool::string("a"), tool::string(), 0);
  handle<html::style_bag> own = new html::style_bag();
  at("p")->set_style_bag(own.ptr());
  html::matched_styles out;
  // The result counts the sets found, not the rules: p's own bag and outer's set a make 2, while
  // only a contributes an entry.
  EXPECT_EQ(html::collect_holder_sets(at("s"), at("s")->resolve_style_set(), doc.ptr(), out), 2);
  EXPECT_EQ(out.entries.length(), 1u) << "the own bag has no rules; set a has one for span";
  EXPECT_EQ(at("outer")->style_set->bag.ptr(), doc->get_style_bag().find_set("a")) << "the holder keeps what it found";

  at("inner")->set_style_set(tool::string("nowhere"), tool::string(), 0);
  html::style_set_holder* h = at("inner")->style_set.ptr();
  EXPECT_EQ(h->resolve_bag(doc.ptr()), nullptr);
  EXPECT_EQ(messages, "") << "without a view nothing is reported";
  dom_test::recording_view v;
  doc->attach_view(&v);
  EXPECT_EQ(h->resolve_bag(doc.ptr()), nullptr);
  // A miss is reported on each call, not just the first, hence the two identical messages below.
  EXPECT_EQ(h->resolve_bag(doc.ptr()), nullptr);
  EXPECT_EQ(messages, "SSX: local @set nowhere not found\nSSX: local @set nowhere not found\n");
  EXPECT_EQ(doc->find_style_set("none"), nullptr);
  // The view is a local and ends before the fixture's document does, so it is detached first.
  doc->attach_view(nullptr);
}

}  // namespace
