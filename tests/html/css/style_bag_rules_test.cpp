/*
 * Exercises a style bag as a store of rules: how it orders them, takes them over from another bag,
 * drops those of one source and collects those that match an element. Rules are parsed from
 * selector text and added under a key, then sorted before the order or the matches are read. The
 * remaining tests cover what else a bag answers for: sheets, attribute dependencies, constants,
 * mixins and keyframes, and the substitution of parameters in values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document_context.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "tool/value/value_objects.h"

namespace {

using html::style_bag;
using html::style_def;
using tool::handle;
using tool::value;

// Adds one rule per selector of the text, all with the key, and answers the first.
style_def* add(style_bag& bag, const char16_t* selectors, const char* key, const char* url = "t.css") {
  html::init_name_registries(true);
  html::css_scanner s(tool::wchars(selectors), tool::string(url), 1);
  html::style_def_list list;
  html::parse_selector_list(&bag, s, list);
  // All selectors of one call share this block, as the selectors of one rule in a sheet would.
  handle<html::style_prop_list> declarations = new html::style_prop_list();
  for (auto& sel : list) bag.add_rule(tool::string(key), sel.ptr(), declarations.ptr());
  // The list goes away here, but the bag still holds the rule, so the plain pointer is good for as
  // long as the bag keeps it.
  return list.is_empty() ? nullptr : list[0].ptr();
}

// Gives "selector/key" for each rule in the bag's present order, so it shows the cascade only
// after sorting.
std::string order(const style_bag& bag) {
  std::string out;
  for (const auto& r : bag.rules()) {
    if (!out.empty()) out += ", ";
    out += dom_test::utf8(r->selector_text()) + "/" + r->owner_key.c_str();
  }
  return out;
}

// Specificity decides first, then the key compared as text, then the order of addition. "body p"
// is added first but has two tags, so it lands behind all the single p rules, and .x outweighs
// both.
TEST(StyleBagRules, CascadeOrder) {
  handle<style_bag> bag = new style_bag();
  add(*bag, u"body p", "A");
  add(*bag, u"p", "B");
  add(*bag, u"p", "A");
  add(*bag, u"p", "AB");
  add(*bag, u".x", "A");
  add(*bag, u"p", "AA");
  bag->sort_rules();
  EXPECT_EQ(order(*bag), "p/A, p/AA, p/AB, p/B, body p/A, .x/A");
  // A sorted batch added later merges into the order.
  add(*bag, u"p", "A");
  add(*bag, u"#i", "A");
  bag->sort_rules();
  EXPECT_EQ(order(*bag), "p/A, p/A, p/AA, p/AB, p/B, body p/A, .x/A, #i/A");
  EXPECT_LT(bag->rules()[0]->order, bag->rules()[1]->order) << "equal keys keep the order of addition";
}

// Sorting ranks the new rules' keys while they are few and compares them when they are many:
// both give key order.
TEST(StyleBagRules, ManyKeysSortInKeyOrder) {
  for (int keys : {10, 70}) {
    handle<style_bag> bag = new style_bag();
    // Keys are added from last to first, so the sort has to turn them all round. Starting at 1000
    // keeps each number at four digits, which makes text order equal to number order.
    for (int i = keys; i-- > 0;) add(*bag, u"p", ("K" + std::to_string(1000 + i)).c_str());
    bag->sort_rules();
    std::string expected, got;
    for (int i = 0; i < keys; ++i) expected += "K" + std::to_string(1000 + i) + " ";
    for (const auto& r : bag->rules()) got += std::string(r->owner_key.c_str()) + " ";
    EXPECT_EQ(got, expected) << keys << " keys";
  }
}

TEST(StyleBagRules, TakenOverRulesSortBeforeTheSetsOwn) {
  handle<style_bag> base = new style_bag();
  add(*base, u".x", "A");
  // Calling the table with a key gives the slot to assign to. The inner set is made with base as
  // its parent.
  base->style_sets()(tool::string("inner")) = new style_bag(base.ptr());
  base->constants()(tool::ustring(u"c")) = new style_bag::const_def("c", value::make_int(1), "A");
  base->sort_rules();
  handle<style_bag> derived = new style_bag();
  derived->take_over(*base);
  // Taking over another bag raises the level by one, here from 0 to 1.
  EXPECT_EQ(derived->level(), 1u);
  // Same selector and same key as the rule taken over, so neither specificity nor key can decide
  // between the two.
  add(*derived, u".x", "A");
  derived->sort_rules();
  ASSERT_EQ(derived->rules().length(), 2u);
  EXPECT_EQ(derived->rules()[0], base->rules()[0]) << "shared, and first";
  EXPECT_NE(derived->find_set("inner"), nullptr);
  EXPECT_EQ(derived->find_constant("c"), value::make_int(1));
  // A bag taking itself over must change nothing; otherwise its two rules would be doubled.
  derived->take_over(*derived);
  EXPECT_EQ(derived->rules().length(), 2u);
}

// A source owns its own key and the keys that begin with it. Removing "A" therefore takes the
// rules under A and AB and the constant under AA, and leaves everything under B.
TEST(StyleBagRules, RemovingASourceKeepsTheOthers) {
  handle<style_bag> bag = new style_bag();
  add(*bag, u"a", "A");
  add(*bag, u"b", "AB");
  add(*bag, u"c", "B");
  bag->constants()(tool::ustring(u"x")) = new style_bag::const_def("x", value::make_int(1), "AA");
  bag->constants()(tool::ustring(u"y")) = new style_bag::const_def("y", value::make_int(2), "B");
  handle<html::element> style = new html::element(html::tag::id_div);
  // The element stands for the source: removal reads the key from its sequential id.
  style->add_sequential_id(tool::string("A"));
  bag->remove_rules_of(style.ptr());
  EXPECT_EQ(order(*bag), "c/B");
  EXPECT_TRUE(bag->find_constant("x").is_undefined());
  EXPECT_EQ(bag->find_constant("y"), value::make_int(2));
}

TEST(StyleBagRules, CollectingPseudoElementsAndMarks) {
  handle<html::element> root = dom_test::build_element("div(p#p)");
  html::element* p = dom_test::by_id(root.ptr(), "p");
  handle<html::element> before = new html::element(html::tag::id_before);
  // The parent is set without adding the element to the children, which is enough for p::before to
  // find its p.
  before->set_parent(p);
  handle<style_bag> bag = new style_bag();
  style_def* rule = add(*bag, u"p::before", "A");
  add(*bag, u"p", "A");
  add(*bag, u"::mark(spell)", "A");
  bag->sort_rules();

  html::matched_styles for_p;
  // All three rules count as matches, but each ends up in a different place: the plain p rule in
  // the entries, p::before only as a bit in the mask, and the mark rule in its own list.
  EXPECT_EQ(bag->collect_matching(p, nullptr, for_p, 0), 3);
  EXPECT_EQ(for_p.pseudo_element_mask, uint32_t(style_def::before));
  ASSERT_EQ(for_p.entries.length(), 1u) << "the pseudo-element rule adds no declarations to the p";
  EXPECT_EQ(for_p.mark_rules.length(), 1u);

  html::matched_styles for_before;
  // The two matches are p::before, now with its declarations, and the mark rule, which names no
  // type. The plain p rule does not match, or there would be a second entry.
  EXPECT_EQ(bag->collect_matching(before.ptr(), nullptr, for_before, 1), 2);
  EXPECT_EQ(for_before.pseudo_element_mask, 0u);
  ASSERT_EQ(for_before.entries.length(), 1u);
  EXPECT_EQ(for_before.entries[0].block.ptr(), rule);
  // The origin is the last argument of the call, handed through to the entry.
  EXPECT_EQ(for_before.entries[0].origin, 1);
  // The rule was hit once for the p and once for its pseudo-element.
  EXPECT_EQ(rule->hit_count.load(), 2);

  html::matched_styles for_text;
  handle<html::element> span = dom_test::build_element("span");
  EXPECT_EQ(bag->collect_matching(span.ptr(), nullptr, for_text, 0), 1);
  ASSERT_EQ(for_text.mark_rules.length(), 1u);
  EXPECT_EQ(for_text.mark_rules[0].code, 127u);
}

// The bag finds its candidate rules through an index by id, class and tag: the rules it
// collects, in their order, and the states and positions it marks on the element are those of
// testing every rule, for elements of every kind the index reads (and one with more classes
// than it merges).
TEST(StyleBagRules, IndexedCollectingAnswersAsTestingEveryRule) {
  // Twenty numbered classes and the .a added below make 21 on one element, for the case where the
  // index has more classes than it merges.
  std::string many = "span#many";
  for (int i = 0; i < 20; ++i) many += ".c" + std::to_string(i);
  handle<html::element> root = dom_test::build_element(
      "div#d.a(p#p.a p#q.b.a.a(span.b span.c[title=t]) p.x " + many + ".a em)");
  handle<style_bag> bag = new style_bag();
  for (const char16_t* rule : {u"p", u"#p", u".a", u"p.a", u".b.a", u"div .a", u"*", u"[title]", u":not(.a)", u"p#p.a",
                               u".a:first-child", u".b:hover", u"#q > span", u"span.b", u"div > p", u"p::before",
                               u"#many.c19", u".c3 ~ em", u"em:focus", u"p:nth-child(2)"})
    add(*bag, rule, "A");
  bag->sort_rules();
  std::vector<html::element*> elements{root.ptr()};
  // The vector grows while it is walked, which visits the tree level by level. The loop uses an
  // index because push_back may move the storage and would invalidate iterators.
  for (size_t i = 0; i < elements.size(); ++i)
    for (html::element* c = elements[i]->get_first_element_child(); c; c = c->get_next_element_sibling()) elements.push_back(c);
  for (html::element* e : elements) {
    std::string name = dom_test::describe(e);
    std::vector<const style_def*> all;
    // Matching leaves marks on the element, so they are cleared before each of the two runs; marks
    // left from the first would hide any that the second fails to set.
    e->style_state_mask = 0;
    e->internal_flags &= ~html::flag::position_tested;
    // The match has to come first in the condition: a rule with a pseudo-element is then still
    // tested and leaves its marks, and only afterwards is it kept out of the expected list.
    for (const auto& r : bag->rules())
      if (r->match_in_scope(e, nullptr) && !r->has_pseudo_element()) all.push_back(r.ptr());
    const uint64_t mask = e->style_state_mask;
    const bool positioned = e->has_flag(html::flag::position_tested);
    e->style_state_mask = 0;
    e->internal_flags &= ~html::flag::position_tested;
    html::matched_styles out;
    bag->collect_matching(e, nullptr, out, 0);
    std::vector<const style_def*> found;
    for (const auto& entry : out.entries) found.push_back(static_cast<const style_def*>(entry.block.ptr()));
    // Comparing the vectors checks the order as well as the set of rules.
    EXPECT_EQ(found, all) << name;
    EXPECT_EQ(e->style_state_mask, mask) << name;
    EXPECT_EQ(e->has_flag(html::flag::position_tested), positioned) << name;
  }
}

TEST(StyleBagRules, SheetsAttributesAndMedia) {
  dom_test::build_element("div");  // fills the name registries
  handle<style_bag> bag = new style_bag();
  // The attribute is tested on an ancestor of the subject, so a change of title can restyle
  // elements below the one that carries it. That is what deep reports.
  add(*bag, u"[title] a", "A", "a.css");
  handle<style_bag> set = new style_bag(bag.ptr());
  add(*set, u"[href]", "A", "b.css");
  bag->style_sets()(tool::string("s")) = set;
  EXPECT_TRUE(bag->has_sheet("a.css"));
  EXPECT_FALSE(bag->has_sheet("b.css")) << "a bag keeps no list of its sets' sheets";
  bool deep = false;
  EXPECT_TRUE(bag->attribute_dependency(html::attribute_id_of_cstr("title"), deep));
  EXPECT_TRUE(deep);
  EXPECT_TRUE(bag->attribute_dependency(html::attribute::id_href, deep)) << "asked of the style set";
  EXPECT_FALSE(bag->attribute_dependency(html::attribute::id_src, deep));
  html::document_context c(nullptr);
  // The bag was given no media conditions, so a new context cannot change its answer.
  EXPECT_FALSE(bag->media_changed(c));
}

// The set has top as its parent. A mixin missing in the set is looked for there, while keyframes
// are found only in the bag that holds them.
TEST(StyleBagDefinitions, MixinsClimbAndKeyframesDoNot) {
  handle<style_bag> top = new style_bag();
  handle<style_bag> set = new style_bag(top.ptr());
  handle<html::mixin> m = new html::mixin();
  top->mixins()(tool::ustring(u"m")) = m;
  top->keyframe_table()(tool::ustring(u"k")) = new html::keyframes();
  EXPECT_EQ(set->find_mixin(u"m"), m);
  EXPECT_TRUE(top->find_keyframes("k"));
  EXPECT_FALSE(set->find_keyframes("k"));
}

TEST(StyleBagDefinitions, ParametersSubstituteBareNames) {
  html::parameter_table params(32);
  // The stored number is in thousandths of the unit: 10000 prints as 10px.
  params(tool::ustring(u"a")) = value::make_length_stored(10000, value::unit_px);
  auto* f = new tool::function_value();
  f->name = u"f";
  f->items.push_value(value::make_symbol(u"a"));
  // A named argument: its value is replaced but its name is not, so the result reads k:10px.
  f->items.set(value::make_symbol(u"k"), value::make_symbol(u"a"));
  value call = value::make_function(f);
  // The list type decides how the items are joined when printed, here by a blank.
  value list = value::make_array(2, value::list_space);
  list.get_array()->items[0] = value::make_symbol(u"a");
  list.get_array()->items[1] = value::make_symbol(u"b");
  struct row {
    const char* name;
    value in;
    // Only symbols are replaced, at the top or inside calls and arrays. The string "a" stays
    // although its text equals a parameter's name, and a symbol without a binding passes through.
    std::u16string expected;
  } rows[] = {
      {"a bare name", value::make_symbol(u"a"), u"10px"},
      {"a string", value::make_string(u"a"), u"a"},
      {"an unbound name", value::make_symbol(u"b"), u"b"},
      {"a call", call, u"f(10px,k:10px)"},
      {"an array", list, u"10px b"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    value out = html::substitute_parameters(r.in, params);
    EXPECT_EQ(std::u16string(out.to_list_text().c_str()), r.expected);
  }
  // f still points at the value held by call. Its first item must be a symbol yet, because one
  // mixin can be used again with other arguments.
  EXPECT_TRUE(f->items.value_at(0).is_symbol()) << "the mixin's own value is unchanged";
}

}  // namespace
