/*
 * Compiles selectors one at a time and checks which elements they match, mostly on small trees
 * written in a shorthand. The table-driven tests go through one path: the text is compiled to a
 * style_def, the tree is listed in document order, match_in_scope is asked about each element, and
 * the ids that match are joined into a string to compare. Other tests call match_in_scope
 * directly, to look at the marks it leaves on elements, at generated nodes and popups, and at its
 * cost on deep trees. The last tests compare matching with and without the chain of ancestors, and
 * time the loading of whole pages. Matching writes marks to the elements, so tests that read the
 * marks depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "html/css/css_parser.h"
#include "html/css/css_scanner.h"
#include "html/css/style_ancestors.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/tags.h"
#include "html/style/matched_styles.h"
#include "support/thread_cpu_time.h"

namespace {

using html::element;
using html::style_def;
using tool::handle;

// Returns null unless the text gives exactly one selector, so a list such as "p, li" counts as a
// failure here. The bag is static and shared by every call in the process.
handle<style_def> compile(const char16_t* text) {
  static handle<html::style_bag> bag = new html::style_bag();
  html::css_scanner s(tool::wchars(text), tool::string(), 1);
  html::style_def_list list;
  html::parse_selector_list(bag.ptr(), s, list);
  return list.length() == 1 ? list[0] : nullptr;
}

// The element itself comes first, then each child with its subtree, which is the order the
// expected strings are written in.
void collect_elements(element* e, std::vector<element*>& out) {
  out.push_back(e);
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) collect_elements(c, out);
}

// The ids (or tags) of the elements under root, root included, that match, in document order.
std::string matching(element* root, const char16_t* text, element* scope = nullptr) {
  // A failed compile gives a text of its own rather than an empty string, so it cannot pass in a
  // row that expects no match.
  handle<style_def> sel = compile(text);
  if (!sel) return "no selector";
  std::vector<element*> all;
  collect_elements(root, all);
  std::string out;
  for (element* e : all) {
    if (!sel->match_in_scope(e, scope)) continue;
    if (!out.empty()) out += ' ';
    // Elements without an id appear under their label, so an unexpected match still shows in the
    // result.
    std::string id = dom_test::utf8(e->attributes.get(html::attribute::id_id));
    out += id.empty() ? dom_test::label(e) : id;
  }
  return out;
}

std::string selector_trace(const char16_t* t) { return dom_test::utf8(tool::wchars(t)); }

TEST(SelectorMatch, CombinatorsAttributesAndStructure) {
  // The a and b elements test backtracking. For "a > b u" the nearest b above C is B2, whose
  // parent is the i element x1 and not an a, so the search has to go on up to B1. For "a > b > u"
  // only B2 can be the parent of C, and nothing matches.
  handle<element> root = dom_test::build_element(
      "div#root("
      "  ul#list(li#l1.a li#l2.b[data=\"x y\"] li#l3.a.c[lang=en-US] li#l4 li#l5.a)"
      "  p#p1[lang=english] div#d1(p#p2[lang=en] span#s1 div#d2(span#s2))"
      "  a#A(b#B1(i#x1(b#B2(u#C))))"
      "  section#sec(h1#h p#q1 p#q2 span#t1)"
      "  form#f(input#i1[type=text][name=user] input#i2[type=password] label#lb[data=\"\"])"
      "  div#th[theme=high-dark](span#th1 span#th2[theme=dark] span#th3[theme=dark-contrast] span#th4[theme=darkish])"
      ")");
  element* r = root.ptr();
  // Some rows pin down rules that are easy to miss. In nth-child(-n+2), n = 0 gives 2 and n = 1
  // gives 1, so the first two match; with the huge coefficient only n = 0 lands on a child, the
  // first. :has(span) looks at children only, so root is absent, and has-child-of-type(span)
  // leaves out th, which has four. :theme(dark) finds dark as a whole word between dashes,
  // inherited by th1 from high-dark, but not in darkish.
  struct row {
    const char16_t* selector;
    const char* expected;
  } rows[] = {
      {u"ul li", "l1 l2 l3 l4 l5"},
      {u"div div", "d1 d2 th"},
      {u"div > div", "d1 d2 th"},
      {u"#d1 > span", "s1"},
      {u"#d1 span", "s1 s2"},
      {u"a > b u", "C"},
      {u"a > b > u", ""},
      {u"li + li", "l2 l3 l4 l5"},
      {u"li.a + li", "l2 l4"},
      {u"li.b ~ li.a", "l3 l5"},
      {u"h1 ~ p + span", "t1"},
      {u"li:nth-child(2n+1)", "l1 l3 l5"},
      {u"li:nth-child(-n+2)", "l1 l2"},
      {u"li:nth-last-child(1)", "l5"},
      {u"li:nth-child(0)", ""},
      {u"li:nth-child(99999999999999n+1)", "l1"},
      {u"section > :first-child", "h"},
      {u"section > :last-child", "t1"},
      {u"p:first-of-type", "p1 p2 q1"},
      {u"p:last-of-type", "p1 p2 q2"},
      {u"span:only-of-type", "s1 s2 t1"},
      {u"span:only-child", "s2"},
      {u"div:has-child-of-type(span)", "d1 d2"},
      {u"div:has(span)", "d1 d2 th"},
      {u"[lang|=en]", "l3 p2"},
      {u"[data~=x]", "l2"},
      {u"[data~=\"\"]", ""},
      {u"[data^=x]", "l2"},
      {u"[data$=y]", "l2"},
      {u"[data*=\" \"]", "l2"},
      {u"[lang==EN-us]", "l3"},
      {u"[data%=Y]", "l2"},
      {u"input|text", "i1"},
      {u"input(user)", "i1"},
      {u":lang(en)", "l3 p2"},
      {u":lang(en-us)", "l3"},
      {u"span:theme(dark)", "th1 th2 th3"},
      {u"span:theme(dark-contrast)", ""},
      {u".a:not(.c)", "l1 l5"},
      {u"li:not(:nth-child(odd))", "l2 l4"},
      {u"#list > *", "l1 l2 l3 l4 l5"},
      {u"i b u", "C"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(selector_trace(rw.selector));
    EXPECT_EQ(matching(r, rw.selector), rw.expected);
  }
}

TEST(SelectorMatch, ScopesBoundTheAncestorSearch) {
  // The scope s lies inside a div. An element of the scope's subtree can use s itself as an
  // ancestor, as a and c do for "ul li", but nothing above it. "ul ul li" therefore leaves only b,
  // which has both inner and s over it.
  handle<element> root =
      dom_test::build_element("div#outer(ul#s(li#a(ul#inner(li#b)) li#c) li#d)");
  element* scope = dom_test::by_id(root.ptr(), "s");
  EXPECT_EQ(matching(scope, u"> li", scope), "a c");
  EXPECT_EQ(matching(scope, u"div li", scope), "") << "the ancestors of the scope are not examined";
  EXPECT_EQ(matching(root.ptr(), u"div li"), "a b c d");
  EXPECT_EQ(matching(scope, u"ul li", scope), "a b c");
  EXPECT_EQ(matching(scope, u"ul ul li", scope), "b");
  EXPECT_EQ(matching(scope, u":root", scope), "s");
}

TEST(SelectorMatch, PositionsWithoutAParent) {
  // With no parent there are no siblings to count: the nth test holds for any number, while the
  // tests that need a parent fail.
  handle<element> lone = dom_test::build_element("p#lone");
  EXPECT_EQ(matching(lone.ptr(), u"p:nth-child(5)"), "lone");
  EXPECT_EQ(matching(lone.ptr(), u"p:only-child"), "");
  EXPECT_EQ(matching(lone.ptr(), u"p:first-of-type"), "");
}

// Matching is not a pure query: it marks the elements whose position, siblings or state the answer
// depended on. The expectations read those marks, so each match has to run before the checks that
// follow it.
TEST(SelectorMatch, DependencyMarks) {
  handle<element> root = dom_test::build_element("div(p#a p#b span#c)");
  element* a = dom_test::by_id(root.ptr(), "a");
  element* b = dom_test::by_id(root.ptr(), "b");
  element* c = dom_test::by_id(root.ptr(), "c");
  // From c the search goes back through the earlier siblings and finds b first. Since b already
  // satisfies the selector, a is never reached and must stay unmarked.
  ASSERT_TRUE(compile(u"p ~ span")->match_in_scope(c, nullptr));
  EXPECT_TRUE(c->has_flag(html::flag::position_tested));
  EXPECT_TRUE(b->has_flag(html::flag::sibling_tested));
  EXPECT_TRUE(b->has_flag(html::flag::position_tested)) << "the sibling that matched";
  EXPECT_FALSE(a->has_flag(html::flag::sibling_tested)) << "the search stopped at the nearest";
  // The match fails because a is not hovered, yet the mask must record that hover was asked about:
  // a change of that state could change the answer.
  ASSERT_TRUE(compile(u"div p:hover")->match_in_scope(a, nullptr) == false);
  EXPECT_EQ(a->style_state_mask, html::state::hover);
}

TEST(SelectorMatch, GeneratedNodesAndPopups) {
  handle<element> root = dom_test::build_element("div(p#p menu#m)");
  element* p = dom_test::by_id(root.ptr(), "p");
  // The generated nodes are given a parent but never appended as children, so they are reached
  // only by starting from them and climbing up.
  handle<element> before = new element(html::tag::id_before);
  before->set_parent(p);
  handle<element> after = new element(html::tag::id_after);
  after->set_parent(p);
  EXPECT_TRUE(compile(u"p::before")->match_in_scope(before.ptr(), nullptr));
  EXPECT_TRUE(compile(u"div p::before")->match_in_scope(before.ptr(), nullptr));
  EXPECT_FALSE(compile(u"p::before")->match_in_scope(after.ptr(), nullptr));
  EXPECT_TRUE(compile(u"::before")->match_in_scope(before.ptr(), nullptr));
  // The universal selector must not take in generated nodes; they answer only to a selector that
  // names their pseudo-element.
  EXPECT_FALSE(compile(u"*")->match_in_scope(before.ptr(), nullptr));
  EXPECT_TRUE(compile(u"p::before")->match_in_scope(p, nullptr)) << "an ordinary element is tested as itself";

  // The list is built as a tree of its own and then tied to the menu by its parent link alone.
  // Ancestor and child steps follow that link, so from item the path up is ul, menu, div.
  handle<element> popup = dom_test::build_element("ul(li#item)");
  popup->state |= html::state::popup;
  popup->set_parent(dom_test::by_id(root.ptr(), "m"));
  element* item = dom_test::by_id(popup.ptr(), "item");
  EXPECT_TRUE(compile(u"menu li")->match_in_scope(item, nullptr));
  EXPECT_TRUE(compile(u"div > menu > ul > li")->match_in_scope(item, nullptr));
}

TEST(SelectorMatch, BacktrackingStaysLinear) {
  // A 10,000-deep chain of divs and a 50-compound selector whose leftmost compound matches
  // nothing: every (compound, element) search fails once.
  handle<element> root = dom_test::build_element("section");
  // bottom is a plain pointer. Each new div is held by the element it was appended to once the
  // local handle goes, so root has to stay alive throughout.
  element* bottom = root.ptr();
  for (int i = 0; i < 10000; ++i) {
    handle<element> c = new element(html::tag::id_div);
    bottom->append_child(c, nullptr);
    bottom = c.ptr();
  }
  std::u16string text = u"article";
  // Every third step is a child step, 16 of the 49. Mixed with descendant steps they force the
  // search to retry higher ancestors, and since the tree has no article, every attempt ends in
  // failure.
  for (int i = 0; i < 49; ++i) text += i % 3 == 2 ? u" > div" : u" div";
  handle<style_def> sel = compile(text.c_str());
  ASSERT_TRUE(sel);
  EXPECT_FALSE(sel->match_in_scope(bottom, nullptr));
  // The counterpart that succeeds: 49 div steps fit easily into 10,000 divs, but the leftmost
  // compound is met only by the section at the very top.
  std::u16string near = u"section";
  for (int i = 0; i < 49; ++i) near += u" div";
  EXPECT_TRUE(compile(near.c_str())->match_in_scope(bottom, nullptr));
}

// A chain of descendant steps that fails from an element climbs its ancestors once: a higher
// match of a compound has fewer ancestors to offer the rest of the chain. Searching every way
// (compounds times depth for each element) took seconds here; descendant steps before a child
// step still try every ancestor.
TEST(SelectorMatch, FailingDescendantChainsClimbOnce) {
  handle<element> root = dom_test::build_element("section");
  std::vector<element*> chain;
  element* bottom = root.ptr();
  for (int i = 0; i < 400; ++i) {
    handle<element> c = new element(html::tag::id_div);
    bottom->append_child(c, nullptr);
    bottom = c.ptr();
    chain.push_back(bottom);
  }
  std::u16string text = u"div";
  // Gives 200 div compounds with 199 universal ones between them, 399 in all, so an element needs
  // 398 ancestors, the topmost of them used being a div.
  for (int i = 1; i < 200; ++i) text += u" * div";
  handle<style_def> sel = compile(text.c_str());
  ASSERT_TRUE(sel);
  // Time is counted as this thread's CPU seconds, so other work on the machine does not eat into
  // the limit of one second.
  double started = test_support::thread_cpu_seconds();
  size_t matched = 0;
  for (element* e : chain) matched += sel->match_in_scope(e, nullptr);
  EXPECT_LT(test_support::thread_cpu_seconds() - started, 1.0);
  // The div at index i has i divs and the section above it. At 397 that makes 398 ancestors, but
  // the leftmost compound would fall on the section, which is no div. Only indices 398 and 399
  // match, 2 of 400.
  EXPECT_EQ(matched, chain.size() - 398) << "only divs with 398 div ancestors and more";

  // The tree is a single line from top down to z, so each row is decided by one path upwards. Here
  // a child step can fail at p2 and still hold at p1, which is why the first p found must not
  // settle the answer.
  handle<element> mixed = dom_test::build_element("div#top(p#p1(section#d(p#p2(em(span#z)))))");
  struct row {
    const char16_t* selector;
    const char* expected;
  } rows[] = {
      {u"article > p span", ""},
      {u"div > p span", "z"},  // p2's parent is no div; p1's is
      {u"div > p em span", "z"},
      {u"#top > p p span", "z"},
      {u"#top > p > section p > em span", "z"},
      {u"#top p > p span", ""},
      {u"div p section p em span", "z"},
      {u"p div p span", ""},
  };
  for (const row& rw : rows) EXPECT_EQ(matching(mixed.ptr(), rw.selector), rw.expected) << selector_trace(rw.selector);
}

TEST(SelectorMatch, StatesAttributesAndExtensionsOnAParsedDocument) {
  // inside carries no disabled attribute of its own and matches :disabled through the button
  // around it. p2 holds a single space and still counts as empty.
  markup_test::parsed doc = markup_test::parse_markup(
      "<div id=top lang=fr theme=dark-hc>"
      "<form id=f><input id=name type=text name=user readonly><input id=box type=checkbox checked>"
      "<input id=off type=checkbox disabled><button id=go disabled><span id=inside>x</span></button></form>"
      "<p id=p1 title=Hello>a</p><p id=p2> </p><p id=p3><b id=b1>b</b></p>"
      "<menu id=m><li id=m1>one</li></menu><ul id=pop><li id=item>i</li></ul>"
      "</div>");
  html::element* root = doc.doc.ptr();
  // The element core derives the attribute states when it binds the elements.
  std::vector<element*> all;
  collect_elements(root, all);
  for (element* e : all) e->derive_attribute_states();
  dom_test::by_id(root, "p1")->state |= html::state::hover;
  // The operators %= and == both ignore case. == compares the whole value, while %= looks for a
  // whole word, so HELLO finds Hello and hell does not.
  struct row {
    const char16_t* selector;
    const char* expected;
  } rows[] = {
      {u"input:checked", "box"},
      {u"input:disabled", "off"},
      {u"button:disabled", "go"},
      {u"span:disabled", "inside"},
      {u"input:read-only", "name"},
      {u"p:hover", "p1"},
      {u"div p:hover + p", "p2"},
      {u"p:empty", "p2"},
      {u"input|checkbox", "box off"},
      {u"input(user)", "name"},
      {u"[title%=HELLO]", "p1"},
      {u"[title%=hell]", ""},
      {u"[title==HELLO]", "p1"},
      {u"p:lang(fr)", "p1 p2 p3"},
      {u"p:theme(dark)", "p1 p2 p3"},
      {u"p:has-child-of-type(b)", "p3"},
      {u"div > form > input:nth-child(2)", "box"},
      {u"menu li", "m1"},
      {u"ul > li:only-child", "item"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(selector_trace(rw.selector));
    EXPECT_EQ(matching(root, rw.selector), rw.expected);
  }
  element* form = dom_test::by_id(root, "f");
  // With the form as scope, a leading child step starts from the form itself, and the div above it
  // is out of reach.
  EXPECT_EQ(matching(form, u"> input", form), "name box off");
  EXPECT_EQ(matching(form, u"div input", form), "");

  // ::mark rules are collected apart, for the text runs that carry the marks.
  html::css_parser p(tool::string("A"), u"p::mark(hl) { color: red } p { color: blue } p::before { color: red }",
                     doc.doc.ptr(), tool::string("t.css"), 1);
  // The rules go into the document's own style bag, which the next check queries, so the sheet has
  // to be parsed first.
  html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  html::matched_styles out;
  // The count covers all three rules for p1, but they end up in different places: one in entries,
  // one in mark_rules, and the pseudo-element mask is left nonzero.
  EXPECT_EQ(doc.doc->get_style_bag().collect_matching(dom_test::by_id(root, "p1"), nullptr, out, 0), 3);
  EXPECT_EQ(out.entries.length(), 1u);
  EXPECT_EQ(out.mark_rules.length(), 1u);
  EXPECT_NE(out.pseudo_element_mask, 0u);
}

// A tree of 300 elements of a few tags, classes and ids, some of them popups owned elsewhere.
html::element_handle random_tree(std::mt19937& rng) {
  // The vectors of names are short on purpose: with few tags, classes and ids, random elements
  // often satisfy the selectors tried on them, so matches and failures both occur.
  const char* tags[] = {"div", "p", "span", "ul", "li", "ol", "section", "b"};
  const char16_t* classes[] = {u"a", u"b", u"c d", u"b c"};
  const char16_t* ids[] = {u"x", u"y", u"z"};
  html::element_handle root = dom_test::build_element("div");
  std::vector<element*> all{root.ptr()};
  for (int i = 0; i < 300; ++i) {
    html::element_handle c = dom_test::build_element(tags[rng() % 8]);
    if (rng() % 3 == 0) c->attributes.set(html::attribute::id_class, tool::ustring(classes[rng() % 4]));
    if (rng() % 5 == 0) c->attributes.set(html::attribute::id_id, tool::ustring(ids[rng() % 3]));
    all[rng() % all.size()]->append_child(c, nullptr);
    // About one element in twenty becomes a popup whose parent is picked anew, so the way up from
    // it can differ from the place where it was appended.
    if (rng() % 20 == 0) {
      c->state |= html::state::popup;
      c->set_parent(all[rng() % all.size()]);
    }
    // The element joins the candidates only now, after its parents were picked. A parent is
    // therefore always older than its child, no cycle can arise, and every climb ends at the root.
    all.push_back(c.ptr());
  }
  return root;
}

// The plain count that list_nesting is held against. It includes the element itself and follows
// parent(), so an li in a ul in an ol gives 2, and the ul itself gives 2 as well.
int lists_up_the_parents(element* e) {
  int n = 0;
  for (; e; e = e->parent()) n += e->tag == html::tag::id_ul || e->tag == html::tag::id_ol || e->tag == html::tag::id_dir;
  return n;
}

// With the style walk's chain of ancestors and its filter, selectors match exactly the elements
// they match without them, and lists count the same levels: on trees with popups, visited in
// document order and shuffled, across class changes.
TEST(SelectorMatch, TheAncestorFilterKeepsWhatSelectorsMatch) {
  const std::u16string selectors[] = {
      u"div p",         u"ul li",        u"ol ul li",   u".a span",         u"#x .b",           u"section > p b",
      u"div.a > ul li", u"#y ~ p span",  u"li + li b",  u".c .d .a",        u"ol *",            u"#z #x",
      u"div p:not(.a)", u"ul > li > ul", u"p > b ~ b",  u".b + .a > span",  u"* > .c",          u"section.b.c li"};
  // The fixed seed repeats the same trees and shuffles on each run with the same standard library,
  // so a failure can be reproduced from the tree and pass it names.
  std::mt19937 rng(7);
  for (int tree = 0; tree < 4; ++tree) {
    html::element_handle root = random_tree(rng);
    std::vector<element*> order;
    collect_elements(root.ptr(), order);
    for (int pass = 0; pass < 3; ++pass) {
      // Shuffled, and then with classes changed: the chain follows whatever comes.
      if (pass > 0) std::shuffle(order.begin(), order.end(), rng);
      // Classes change before the chain is asked about anything in this pass, so whatever it kept
      // from the earlier passes about these elements must not be used again.
      if (pass == 2)
        for (int i = 0; i < 10; ++i) order[rng() % order.size()]->attributes.set(html::attribute::id_class, u"a c");
      for (element* e : order)
        ASSERT_EQ(html::style_ancestors::of(*e).list_nesting(*e), lists_up_the_parents(e)) << "tree " << tree;
      // The match without the chain serves as the reference for each element. A filter that
      // wrongly rules out an ancestor shows up as a false where the plain climb finds true.
      for (const std::u16string& text : selectors) {
        handle<style_def> s = compile(text.c_str());
        ASSERT_TRUE(s);
        for (element* e : order)
          ASSERT_EQ(s->match_in_scope(e, nullptr, &html::style_ancestors::of(*e)), s->match_in_scope(e, nullptr))
              << dom_test::utf8(tool::wchars(text.data(), text.size())) << " in tree " << tree << ", pass " << pass;
      }
    }
  }
}

// The thread's CPU seconds of loading and styling the page: the markup of its depth.
double styled_seconds(std::string (*page)(int), int depth) {
  // The markup is built before the clock starts, and r is destroyed after the return value is
  // worked out, so neither building the text nor tearing down the document is counted.
  std::string markup = page(depth);
  double start = test_support::thread_cpu_seconds();
  layout_test::laid_out r = layout_test::load(markup, 800, 600);
  return test_support::thread_cpu_seconds() - start;
}

// Each level adds two elements and a text, all inside the previous level: depth 2 gives a list
// whose item holds another list.
std::string nested_lists(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<ul><li>x";
  for (int i = 0; i < depth; ++i) s += "</li></ul>";
  return s;
}

// Each div fits the last compound of all three selectors, and no ancestor ever fits the first.
// Without a quick refusal, every div would be climbed from to the top three times.
std::string divs_under_absent_names(int depth) {
  std::string s = "<style>.absent div, #absent div, ol div { color: red }</style>";
  for (int i = 0; i < depth; ++i) s += "<div class=c>";
  for (int i = 0; i < depth; ++i) s += "</div>";
  return s;
}

// The master sheet's "ol ul", "dir ul" and "dl ul" climbed every ancestor of every list, as the
// list level did: 16,000 nested lists took seconds.
TEST(SelectorMatch, DeepTreesStyleInLinearTime) {
  const struct {
    const char* name;
    std::string (*page)(int);
  } shapes[] = {{"nested lists", nested_lists}, {"divs under rules naming what no ancestor has", divs_under_absent_names}};
  for (const auto& shape : shapes) {
    auto run = [&](int depth) { return styled_seconds(shape.page, depth); };
    // Each depth doubles the one before, so linear cost doubles too. Climbing all ancestors from
    // every level takes about half the square of the depth: some 500,000 steps at 1,000 levels and
    // 2 million at 2,000, four times as many.
    std::array<double, 3> t =
        test_support::least_times_until_held(run, {1000, 2000, 4000}, [](const auto& t) { return test_support::grows_linearly(t); });
    EXPECT_TRUE(test_support::grows_linearly(t))
        << shape.name << ": " << t[0] << " s at 1,000 levels, " << t[1] << " s at 2,000, " << t[2] << " s at 4,000";
  }
}

}  // namespace
