/*
 * Runs style sheet texts through the parser and compares what reaches the document's style bag and
 * what is reported. The fixture gives each test a document and collects the debug output, so a
 * test parses a text, prints the rules and takes the messages. Several calls of parse within one
 * test add to the same bag, so later texts can use earlier mixins and sets, and rule counts build
 * up. Most checks concern recovery: which part of a bad text is dropped and what after it
 * survives.
 */
#include "html/css/css_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/css/style_keys.h"
#include "html/dom/document.h"
#include "html/markup/css_property_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/style_prop_list.h"
#include "sheet_dump.h"
#include "support/thread_cpu_time.h"
#include "tool/debug_output.h"

namespace {

using html::style_bag;
using tool::handle;

using css_test::declarations;
using css_test::rules_of;
using css_test::text_of;

// Holds the document under test and the messages since they were last taken. The debug output is a
// global hook, so it is set for the length of one test and points at this fixture.
struct StyleSheetParser : ::testing::Test {
  void SetUp() override {
    html::init_name_registries(true);
    doc = new html::document(u"test://doc.html", html::tag::id_html);
    tool::set_debug_output(
        [](void* self, unsigned, unsigned severity, const char16_t* text, unsigned n) {
          auto& m = static_cast<StyleSheetParser*>(self)->messages;
          // The severity becomes a one-letter prefix, so an expected text also pins down whether
          // something was an error or a warning.
          m += (severity == 2 ? "E " : severity == 1 ? "W " : "I ") + std::string(text, text + n);
        },
        this);
  }
  // The hook holds a pointer to this fixture and must be cleared before the fixture is destroyed.
  void TearDown() override { tool::set_debug_output(nullptr, nullptr); }
  void parse(const std::u16string& text, const char* key = "K") {
    html::css_parser p(tool::string(key), tool::wchars(text.c_str(), text.size()), doc.ptr(), tool::string("t.css"), 1);
    html::parse_style_sheet(p, tool::wchars(), false, nullptr);
  }
  std::string rules() { return rules_of(doc->get_style_bag()); }
  // Taking the messages also empties them, so each check sees just what was reported since the one
  // before.
  std::string take_messages() { return std::exchange(messages, std::string()); }
  handle<html::document> doc;
  std::string messages;
};

TEST_F(StyleSheetParser, RulesAndRecovery) {
  // A bad declaration costs only itself, and the good ones around it stay. A bad selector costs
  // its whole rule, so "a, { }" gives nothing, not even for a, and "@foo;" takes the following
  // block with it. Important declarations are printed after the others and marked with "!",
  // whatever their order in the text.
  struct row {
    const char16_t* text;
    const char* rules;
    const char* messages;
  } rows[] = {
      {u"a, b { color: red }", "a/KA{color:rgb(255,0,0)} b/KA{color:rgb(255,0,0)}", ""},
      {u"a { color: red; bogus } b { color: blue }", "a/KA{color:rgb(255,0,0)} b/KA{color:rgb(0,0,255)}",
       "E bad property declaration syntax of 'bogus' at (t.css(1))\n"},
      {u"a { ; ; color: red }", "a/KA{color:rgb(255,0,0)}", ""},
      {u"a { x-unknown: 1 } b { y-unknown: 2 }", "a/KA{x-unknown:1} b/KA{y-unknown:2}", ""},
      {u"@foo; a { color: red }", "", "W unrecognized css selector at (t.css(1))\n"},
      {u"{ color: red } a { color: blue }", "a/KA{color:rgb(0,0,255)}", "W unrecognized css selector at (t.css(1))\n"},
      {u"a { --x: 10px; var(x): 10px; var(y): 1 2 }", "a/KA{--x:10px;--y:1 2}", ""},
      {u"a { attr(title): 'hi'; }", "a/KA{attr title:hi}", ""},
      {u"a { color: red !important; width: 45deg; height: 1px }", "a/KA{height:1px;color:rgb(255,0,0)!}",
       "W unrecognized property syntax of 'width' at (t.css(1))\n"},
      {u"a { 12: 1; color: red }", "a/KA{color:rgb(255,0,0)}", "W unrecognized property name syntax at (t.css(1))\n"},
      {u"a:bogus { color: red }\nb { color: blue }", "b/KA{color:rgb(0,0,255)}", "W unrecognized css selector at (t.css(1))\n"},
      {u"a { color: 'unterminated }", "a/KA{}", "W unrecognized property syntax of 'color' at (t.css(1))\n"},
      {u"a { color: red /* open", "a/KA{color:rgb(255,0,0)}", ""},
      {u"a { b { c } } d { color: red }", "a/KA{} d/KA{color:rgb(255,0,0)}", "E bad property declaration syntax of 'b' at (t.css(1))\n"},
      {u"a, { color: red }", "", "W unrecognized css selector at (t.css(1))\n"},
      {u"@if{ a { color: red } } b {}", "b/KA{}", ""},
      {u"@image-map icons { src: url(i.png); } a { color: red }", "a/KA{color:rgb(255,0,0)}", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(text_of(tool::wchars(r.text)));
    // The rows share one document, so its bag is emptied first; otherwise the rules of earlier
    // rows would be printed too.
    doc->get_style_bag().clear();
    take_messages();
    parse(r.text);
    EXPECT_EQ(rules(), r.rules);
    EXPECT_EQ(take_messages(), r.messages);
  }
}

TEST_F(StyleSheetParser, OneDeclarationListPerRuleSet) {
  parse(u"a, b { color: red }");
  const auto& list = doc->get_style_bag().rules();
  ASSERT_EQ(list.length(), 2u);
  // Both selectors point at the same list, so a change made through one rule shows in the other.
  EXPECT_EQ(list[0]->declarations, list[1]->declarations);
  EXPECT_EQ(list[0]->line, 1);
  EXPECT_TRUE(list[0]->declarations->owner.ptr() == &doc->get_style_bag());
}

// Each rule's list holds its own declarations at their exact size, and nothing of the rule
// read before it: variables, attribute declarations and summarised properties included.
TEST_F(StyleSheetParser, EachRuleSetTakesExactlyItsOwnDeclarations) {
  // The first rule fills every kind of storage and the second uses just one, so anything left over
  // from the first would show up in b.
  parse(u"a { color: red; width: 1px; height: 2px; margin: 0; padding: 0 !important; --v: 1px; "
        u"attr(x): 1; style-set: s; appearance: none } b { color: blue }");
  const auto& list = doc->get_style_bag().rules();
  ASSERT_EQ(list.length(), 2u);
  const html::style_prop_list& a = *list[0]->declarations;
  const html::style_prop_list& b = *list[1]->declarations;
  // Padding goes to the important list, and --v and attr(x) to the two variable maps. That leaves
  // color, width, height, margin, style-set and appearance, six in all.
  EXPECT_EQ(a.properties.length(), 6u);
  // Equal capacity and length mean that the list carries no spare room from the buffer used while
  // reading.
  EXPECT_EQ(a.properties.capacity(), a.properties.length());
  EXPECT_EQ(a.important.length(), 1u);
  EXPECT_EQ(a.vars.size(), 1u);
  EXPECT_EQ(a.vars2.size(), 1u);
  EXPECT_EQ(std::string(a.style_set.c_str()), "s");
  EXPECT_EQ(b.properties.length(), 1u);
  EXPECT_EQ(b.properties.capacity(), 1u);
  EXPECT_TRUE(b.important.is_empty() && b.vars.is_empty() && b.vars2.is_empty() && b.style_set.is_empty());
  EXPECT_EQ(b.appearance, html::style_prop_list::not_set);
}

TEST_F(StyleSheetParser, Constants) {
  parse(u"@const A: 1px, B: 2px 3px; @const A: 5px; a { width: @A; margin: @B }");
  style_bag& bag = doc->get_style_bag();
  // The first definition wins: the later "@const A: 5px" changes nothing and is not reported.
  EXPECT_EQ(text_of(bag.find_constant("A").to_list_text()), "1px");
  EXPECT_EQ(text_of(bag.find_constant("B").to_list_text()), "2px 3px");
  // The constants are already replaced by their values in the stored declarations.
  EXPECT_EQ(rules(), "a/KA{width:1px;margin:2px 3px}");
  EXPECT_STREQ(bag.constants()[0]->owner_key.c_str(), "KA");
  EXPECT_EQ(take_messages(), "");
  parse(u"@const C 1px;");
  EXPECT_EQ(take_messages(), "W wrong @const declaration at (t.css(1))\n");
}

TEST_F(StyleSheetParser, Mixins) {
  // Parameters are separated by spaces and arguments by commas. With one argument b has no value
  // and stays in the declaration as a plain name. A third argument is dropped with a warning but
  // the first two still apply, and an unknown mixin leaves its rule empty.
  parse(u"@mixin M(a b) { width: a; height: b } p { @M(10px); } q { @M(10px, 20px, 30px); } r { @N; }");
  EXPECT_EQ(rules(), "p/KA{width:10px;height:b} q/KA{width:10px;height:20px} r/KA{}");
  EXPECT_EQ(take_messages(),
            "W too many mixin parameters at (t.css(1))\n"
            "W unknown mixin 'N' at (t.css(1))\n");
  // A comma between the parameters is a syntax error, and the failed declaration must not register
  // the mixin.
  parse(u"@mixin W(a, b) { width: a }");
  EXPECT_EQ(take_messages(), "W wrong @mixin declaration: '{' expected at (t.css(1))\n");
  EXPECT_FALSE(doc->get_style_bag().find_mixin(u"W"));
  // The argument travels through both levels: 7px becomes x of Outer, which passes it on as the
  // first parameter of M. M itself comes from the text parsed at the start of this test.
  parse(u"@mixin Outer(x) { @M(x, 5px); color: red } s { @Outer(7px) }");
  const auto& all = doc->get_style_bag().rules();
  // The bag still holds p, q and r, so the new rule is taken from the end.
  EXPECT_EQ(declarations(all[all.length() - 1]->declarations.ptr()), "width:7px;height:5px;color:rgb(255,0,0)");
}

TEST_F(StyleSheetParser, Keyframes) {
  parse(u"@keyframes k { from { opacity: 0 } 50%, to { opacity: 1 } 150% { direction: rtl } }");
  handle<html::keyframes> k = doc->get_style_bag().find_keyframes("k");
  ASSERT_TRUE(k);
  // The block "50%, to" makes two frames, one for each position, so three blocks give four frames.
  ASSERT_EQ(k->frames.length(), 4u);
  EXPECT_EQ(k->frames[0].position, 0.0f);
  EXPECT_EQ(k->frames[1].position, 0.5f);
  EXPECT_EQ(k->frames[2].position, 1.0f);
  // 150% lies past the end and is held at 1.0.
  EXPECT_EQ(k->frames[3].position, 1.0f);
  // Frames written in one block share a group number, which tells them from frames that merely
  // stand next to each other.
  EXPECT_EQ(k->frames[1].group, k->frames[2].group);
  EXPECT_NE(k->frames[0].group, k->frames[1].group);
  // A failed block must leave the earlier keyframes of that name in place. The handle k still
  // holds that object, so comparing pointers shows whether the entry was replaced.
  parse(u"@keyframes k { middle { opacity: 0 } }");
  EXPECT_EQ(take_messages(), "W keyframes: unrecognized position value at (t.css(1))\n");
  EXPECT_EQ(doc->get_style_bag().find_keyframes("k"), k) << "the bad one defines nothing";
  parse(u"@keyframes k { to { opacity: 1 } }");
  EXPECT_NE(doc->get_style_bag().find_keyframes("k"), k) << "the last good one wins";
  parse(u"@keyframes k { to opacity: 1 }");
  EXPECT_EQ(take_messages(), "W keyframes: expecting '{' at (t.css(1))\n");
}

TEST_F(StyleSheetParser, StyleSets) {
  // A missing base is reported, but s is still created and its rules are read. Inside a set the
  // constants of the surrounding sheet can be used.
  parse(u"@const C: 1px; @set s < base { a { width: @C } @set inner { b { color: red } } } @set t < s { c {} }");
  EXPECT_EQ(take_messages(), "E in @set statement, parent set base not found at (t.css(1)) \n");
  style_bag* s = doc->get_style_bag().find_set("s");
  ASSERT_TRUE(s);
  EXPECT_EQ(rules_of(*s), "a/KA{width:1px}");
  ASSERT_TRUE(s->find_set("inner"));
  EXPECT_EQ(s->find_set("inner")->get_parent(), s);
  style_bag* t = doc->get_style_bag().find_set("t");
  ASSERT_TRUE(t);
  EXPECT_EQ(rules_of(*t), "a/KA{width:1px} c/KA{}") << "the base's rules come first";
  // Nested sets are reached through the base as well: inner is declared in s only, yet t finds it.
  EXPECT_TRUE(t->find_set("inner"));

  parse(u"@set u { @import 'x.css'; a { color: red } }");
  EXPECT_EQ(take_messages(), "E AT-rule is not acceptable in this context, at (t.css(1))\n");
  // The set's block is never closed, so the set is reported and not registered, even though the
  // rule inside it is complete.
  parse(u"@set v { a { color: red }");
  EXPECT_EQ(take_messages(), "W premature end of style block at (t.css(1))\n");
  EXPECT_FALSE(doc->get_style_bag().find_set("v"));
  parse(u"@set { }");
  EXPECT_EQ(take_messages(), "E in @set statement at (t.css(1))\n");
}

TEST_F(StyleSheetParser, AnonymousSetsForScripts) {
  // A set parsed this way is returned to the caller in a handle, so the test does not look it up
  // by name in the document.
  html::css_parser p(tool::string(), tool::wchars(u"a { color: red } b {}"), doc.ptr(), tool::string("s.css"), 1);
  handle<style_bag> set = html::parse_style_set(p);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->rules().length(), 2u);
  // One closing brace too many makes the whole parse fail with a null handle, instead of returning
  // the rules read so far.
  html::css_parser q(tool::string(), tool::wchars(u"a { } }"), doc.ptr(), tool::string("s.css"), 1);
  EXPECT_FALSE(html::parse_style_set(q));
  EXPECT_EQ(take_messages(), "W unexpected token in style block at (s.css(1))\n");
}

TEST_F(StyleSheetParser, LoadingRulesReportTheirSyntax) {
  parse(u"@import 12; a {}");
  EXPECT_EQ(take_messages(), "E in @import statement at ((1))\n") << "no URL yet";
  parse(u"@import 'a.css'");
  // Only the head and the tail are compared, 27 and 10 characters long, because the resolved URL
  // between them depends on the document's base.
  std::string m = take_messages();
  EXPECT_EQ(m.substr(0, 27), "E in @import statement at (");
  EXPECT_EQ(m.substr(m.size() - 10), "a.css(1))\n") << "the URL being loaded";
  // The first @font-face is well formed but lacks a source, the second has a number where the
  // family name belongs, and the two cases have different messages.
  parse(u"@font-face { font-family: 'X'; }");
  EXPECT_EQ(take_messages(), "E in @font-face statement, declaration is not complete at (t.css(1))\n");
  parse(u"@font-face { font-family: 12 }");
  EXPECT_EQ(take_messages(), "E in @font-face statement at (t.css(1))\n");
  parse(u"@include 'text/javascript' url(x.js) defer; a {}");
  EXPECT_EQ(take_messages(), "");
  // Without the content type before the URL the statement is an error, while the complete form
  // above passes silently.
  parse(u"@include url(x.js); a {}");
  EXPECT_EQ(take_messages(), "E in @include statement at ((1)):\n");
}

TEST_F(StyleSheetParser, NestingAndSizesAreBounded) {
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"@media x {";
  // A parser that recursed for each of the 100000 open blocks could run out of stack, so nesting
  // has to be cut off with a warning. The text is searched for, not compared whole, since other
  // messages may come with it.
  parse(deep);
  EXPECT_NE(take_messages().find("W blocks nested too deeply"), std::string::npos);
  std::u16string sets;
  for (int i = 0; i < 100000; ++i) sets += u"@set s {";
  parse(sets);
  EXPECT_NE(take_messages().find("W blocks nested too deeply"), std::string::npos);

  std::u16string many;
  for (int i = 0; i < 10000; ++i) many += u"a" + std::u16string(i % 7, u'b') + u", ";
  many += u"z { color: red }";
  // This thread's CPU time, which a loaded machine does not stretch: only work that grows
  // faster than the text goes past the bound.
  double started = test_support::thread_cpu_seconds();
  parse(many);
  // 10000 selectors from the loop and the final z make 10001. The count starts from zero here, so
  // the unclosed blocks above left no rules in the bag.
  EXPECT_EQ(doc->get_style_bag().rules().length(), 10001u);
  std::u16string blocks;
  for (int i = 0; i < 10000; ++i) blocks += u"@media screen { p { color: red } }\n";
  parse(blocks);
  // Each of the 10000 media blocks adds one rule to the 10001 already there.
  EXPECT_EQ(doc->get_style_bag().rules().length(), 20001u);
  EXPECT_LT(test_support::thread_cpu_seconds() - started, 5.0);
}

// Which @media blocks a sheet keeps: a prelude that does not compile as a condition (standard
// media queries among them) drops its block with a warning, one that leaves text after its list
// drops it silently, and the rest keep their rules under the condition.
TEST_F(StyleSheetParser, MediaPreludesKeepOrDropTheirBlocks) {
  std::u16string deep(300, u'(');
  struct row {
    std::u16string prelude;
    bool kept;
    bool warned;
  } rows[] = {
      {u"screen", true, false},
      {u"print, screen", true, false},
      {u"", true, false},
      {u"width > 600px", true, false},
      {u"only screen", true, false},
      {u"screen and (max-width: 600px)", false, true},
      {u"(min-width: 576px)", false, true},
      {u"(prefers-reduced-motion: reduce)", true, false},
      {u"not all and (monochrome)", false, false},
      {u"a ~ b", false, true},
      {u"(1, 2", false, true},
      {u"f(a < b)", false, true},
      {u"@gap", false, true},
      {u"x.true", false, true},
      {u"1 = 2", false, false},
      {u"@(a b) a", false, true},
      {u"$t(a <1 + > b)", false, true},
      {u"$t(a <1 + 2> b)", true, false},
      {deep, false, true},
  };
  // Kept means that the rule is stored with its condition, not that the condition holds now. A
  // condition such as "width > 600px" is therefore kept whatever the size of a view.
  for (const row& r : rows) {
    std::string label(r.prelude.begin(), r.prelude.begin() + std::min<size_t>(r.prelude.size(), 40));
    // A new document for each row keeps the rules of earlier rows from satisfying the searches
    // below.
    doc = new html::document(u"test://doc.html", html::tag::id_html);
    parse(u"@media " + r.prelude + u" { p { color: red } } b { color: blue }");
    std::string rules = this->rules();
    EXPECT_EQ(rules.find("p/") != std::string::npos, r.kept) << label << ": " << rules;
    // A dropped block must be skipped exactly to its closing brace; stopping short or going too
    // far would lose or spoil this rule.
    EXPECT_NE(rules.find("b/"), std::string::npos) << label << ": the rule after the block stays";
    std::string said = take_messages();
    EXPECT_EQ(said.find("W error parsing media section at (t.css(1))") != std::string::npos, r.warned)
        << label << ": " << said;
  }
}

TEST_F(StyleSheetParser, OwnerKeysOrderSegmentsAndStyleKeys) {
  // Single letters A to Y cover the numbers 0 to 24. Z then announces a longer key: "ZAA" is 25,
  // and as two letters of 25 kinds give 625 keys, 650 is the first with two Zs and three letters.
  EXPECT_STREQ(html::style_key(0).c_str(), "A");
  EXPECT_STREQ(html::style_key(24).c_str(), "Y");
  EXPECT_STREQ(html::style_key(25).c_str(), "ZAA");
  EXPECT_STREQ(html::style_key(25 + 625).c_str(), "ZZAAA");
  tool::string previous;
  for (uint32_t i = 0; i < 20000; i += 7) {
    tool::string k = html::style_key(i);
    // Keys must sort as text in the same order as their numbers, and the next check adds that no
    // key begins with the one before it. The first previous key is empty and begins every text, so
    // it is left out there.
    EXPECT_LT(strcmp(previous.c_str(), k.c_str()), 0);
    EXPECT_FALSE(k.to_slice().starts_with(previous.to_slice()) && !previous.is_empty());
    // Every key sorts before a lower-case "z", which leaves room for keys that must come after all
    // of these.
    EXPECT_LT(strcmp(k.c_str(), "z"), 0);
    previous = k;
  }
}

}  // namespace

namespace {

TEST_F(StyleSheetParser, SupportsAsksTheDispatcher) {
  // A declaration counts as supported when both its property and its value are accepted, so the
  // unknown text-wrap and the value bogus are false without a message. A syntax error is
  // different: it is reported and the block is skipped even under "not", so a malformed condition
  // is not turned into a true one.
  struct row {
    const char16_t* text;
    const char* rules;
    const char* messages;
  } rows[] = {
      {u"@supports (display: block) { a { width: 1px } }", "a/KA{width:1px}", ""},
      {u"@supports not (display: block) { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}", ""},
      {u"@supports (display: bogus) { a { width: 1px } }", "", ""},
      {u"@supports (display: block) or (text-wrap: 1) { a { width: 1px } }", "a/KA{width:1px}", ""},
      {u"@supports (display: block) and (text-wrap: 1) { a { width: 1px } }", "", ""},
      {u"@supports ((display: block)) { a { width: 1px } }", "a/KA{width:1px}", ""},
      {u"@supports ((display: block) or (x: 1)) { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: expecting ')' at (t.css(1))\n"},
      {u"@supports display: block { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: expecting ( at (t.css(1))\n"},
      // Each error is reported once, where it was met, and the block is skipped.
      {u"@supports (display block) { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: expecting ':' at (t.css(1))\n"},
      {u"@supports () { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: bad paren expression at (t.css(1))\n"},
      {u"@supports (display: block) ; a { width: 1px } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: unrecognized token at (t.css(1))\n"},
      {u"@supports (display: block) x { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: expecting '{' at (t.css(1))\n"},
      {u"@supports not ((display: block) and (x 1)) { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: expecting ')' at (t.css(1))\n"},
      {u"@supports (display: block) or ; (x: 1) { a { width: 1px } } b { width: 2px }", "b/KA{width:2px}",
       "W @supports: unrecognized token at (t.css(1))\n"},
      {u"@supports (display: block", "", "W @supports: expecting ')' at (t.css(1))\n"},
  };
  for (const row& r : rows) {
    // Calling SetUp again replaces the document, so each row starts with an empty bag; the
    // messages were emptied at the end of the row before.
    SetUp();
    parse(r.text);
    EXPECT_EQ(rules(), r.rules) << std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text));
    EXPECT_EQ(take_messages(), r.messages) << std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text));
  }
}

// A condition alone, as scripts test one: it must fill the text, and nothing is reported.
TEST_F(StyleSheetParser, SupportsConditionAlone) {
  struct row {
    const char16_t* text;
    bool holds;
    const char* error;
  } rows[] = {
      {u"(display: block)", true, ""},
      {u" not (display: bogus) ", true, ""},
      {u"(display: block) and ((color: red)) or (x: 1)", true, ""},
      {u"(display: block) {", false, "unexpected token"},
      {u"(display: block) (color: red)", false, "unexpected token"},
      {u"", false, "expecting ("},
      {u"(display: block", false, "expecting ')'"},
  };
  for (const row& r : rows) {
    html::css_parser p(tool::string(), tool::wchars(r.text, std::char_traits<char16_t>::length(r.text)), doc.ptr(),
                       tool::string("s.css"), 1);
    const char* error = nullptr;
    EXPECT_EQ(html::parse_supports_condition(p, &error), r.holds) << std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text));
    EXPECT_STREQ(error ? error : "", r.error);
  }
  EXPECT_EQ(take_messages(), "");
}

}  // namespace
