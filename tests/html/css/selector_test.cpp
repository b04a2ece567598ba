/*
 * Checks the selector parser by printing what it compiled and comparing strings. The parse helper
 * scans a text into a list, walks each selector from its subject back through the left links, and
 * writes the compounds with combinators and specificity, so one table row covers structure and
 * weight together. Further tests call the parser directly for what the printed form leaves out:
 * source text and line, shared class strings, lookup of state names, and very deep or long input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace {

using html::element;
using html::style_def;
using tool::handle;

std::string compound_text_of(tool::wchars s) { return dom_test::utf8(s); }

// Writes the parts in a fixed order, whatever order the source had, so expected strings must
// follow this one. A class has no form of its own: it is an attribute test with the operator ~, so
// .a prints as [class~a].
std::string compound_text(const style_def& c) {
  std::string out;
  // No type and any type are different values: "* > *" prints its stars, while ":lang(en)" prints
  // no tag at all.
  if (c.type_test == style_def::any_type) out += "*";
  else if (c.type_test) {
    int32_t id = int32_t(c.type_test);
    out += html::tag_name_of(id).c_str();
  }
  if (!c.id.is_empty()) out += "#" + compound_text_of(c.id);
  for (const auto& t : c.attribute_tests) {
    out += "[" + std::string(html::attribute_name_of(t.name).c_str());
    // The operator is stored as one character, which is printed without the equals sign that
    // follows it in the source: |= shows as |, and == shows as #.
    if (t.op) out += char(t.op) + compound_text_of(t.value);
    out += "]";
  }
  if (c.state_mask) {
    // The longest text is ":s", sixteen hex digits and the terminator, 19 bytes, so 32 are enough.
    char hex[32];
    snprintf(hex, sizeof hex, ":s%llx", (unsigned long long)c.state_mask);
    out += hex;
  }
  // The rare tests hang off a pointer that may be null, so a compound without them skips the whole
  // block.
  if (const style_def::rare_test_set* r = c.rare.get()) {
    if (r->nth_set) out += ":nth(" + std::to_string(r->nth_step) + "," + std::to_string(r->nth_offset) + ")";
    if (r->nth_last_set)
      out += ":nth-last(" + std::to_string(r->nth_last_step) + "," + std::to_string(r->nth_last_offset) + ")";
    if (r->only_child) out += ":only-child";
    if (r->first_of_type) out += ":first-of-type";
    if (r->last_of_type) out += ":last-of-type";
    if (r->only_of_type) out += ":only-of-type";
    if (r->single_child_of_type) out += ":child-of-type";
    if (r->children_of_type) out += ":children-of-type";
    if (!r->language.is_empty()) out += ":lang(" + compound_text_of(r->language) + ")";
    if (!r->theme.is_empty()) out += ":theme(" + compound_text_of(r->theme) + ")";
  }
  if (c.bound_attributes) out += ":bound";
  // The kind of pseudo-element sits above the low 24 bits; shifting them away gives the small
  // number seen in the table, 1 for ::before.
  if (c.pseudo_element != style_def::no_pseudo_element) out += "::pe" + std::to_string(c.pseudo_element >> 24);
  int marks = 0;
  // Each mark takes one byte, filled from the lowest, and the first zero byte ends the count.
  // "::mark(a b, a)" gives 2, since the repeated name takes no second byte.
  for (uint64_t m = c.mark_set; m & 0xFF; m >>= 8) ++marks;
  if (marks) out += "::mark" + std::to_string(marks);
  // Negations are linked through left, the same field that joins compounds in a chain. The newest
  // comes first, so "p:not(.a):not(#b)" prints #b before .a.
  for (const style_def* n = c.negations.ptr(); n; n = n->left.ptr()) out += ":not(" + compound_text(*n) + ")";
  return out;
}

// The chain left to right with its combinators, and the specificity.
std::string describe_subject(const style_def* subject) {
  // The list holds the subject, which is the rightmost compound, and left leads away from it.
  // Collecting and then reversing restores the order of the source.
  std::vector<const style_def*> chain;
  for (const style_def* c = subject; c; c = c->left.ptr()) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  std::string out;
  for (size_t i = 0; i < chain.size(); ++i) {
    out += compound_text(*chain[i]);
    if (i + 1 == chain.size()) break;
    // The combinator is kept on the compound to its left and tells how to reach the next one. The
    // child count may exceed one: "a > > b" has a count of 2 and prints as "a>>b". With neither a
    // child count nor a sibling kind it is a descendant, printed as "_".
    if (chain[i]->child_count) out += std::string(size_t(chain[i]->child_count), '>');
    else if (chain[i]->sibling == style_def::adjacent_sibling) out += "+";
    else if (chain[i]->sibling == style_def::general_sibling) out += "~";
    else out += "_";
  }
  auto s = subject->specificity();
  return out + " (" + std::to_string(s.a) + "," + std::to_string(s.b) + "," + std::to_string(s.c) + ")";
}

// Every selector of the list described and joined by " | ", or "fail".
std::string parse(const char16_t* text, bool with_bag = true) {
  // Runs before the scan because tag, attribute and state names are looked up in these registries.
  html::init_name_registries(true);
  handle<html::style_bag> bag = new html::style_bag();
  html::css_scanner s(tool::wchars(text), tool::string("t.css"), 1);
  html::style_def_list list;
  bool ok = html::parse_selector_list(with_bag ? bag.ptr() : nullptr, s, list);
  // An empty list decides failure, not the returned flag: "a, b" without a brace returns false and
  // still fills the list.
  if (list.is_empty()) return "fail";
  // The parser answers true when a "{" ends the list, and the prefix makes that visible in the
  // expected text.
  std::string out = ok ? "{ " : "";
  for (size_t i = 0; i < list.length(); ++i) out += (i ? " | " : "") + describe_subject(list[i].ptr());
  return out;
}

// Some rows fix rules that are easy to break. A step without an offset takes the step as its
// offset, so 2n is (2,2) and n is (1,1). A number too large stops at 2147483647. Opposite states
// such as :checked:unchecked leave one bit and count once. Negations add nothing to the
// specificity. One bad selector empties the whole list, as "a:bogus, b {" shows.
TEST(SelectorGrammar, CompiledChains) {
  struct row {
    const char16_t* text;
    const char* expected;
  } rows[] = {
      {u"a, b {", "{ a (0,0,1) | b (0,0,1)"},
      {u"a, b", "a (0,0,1) | b (0,0,1)"},
      {u"> li", ":s8000000000000000>li (0,1,1)"},
      {u"div:checked:unchecked", "div:s80000000 (0,1,1)"},
      {u"p:rtl:ltr", "p:s10000000 (0,1,1)"},
      {u":nth-child(odd)", ":nth(2,1) (0,1,0)"},
      {u":nth-child(even)", ":nth(2,2) (0,1,0)"},
      {u":nth-child(2n)", ":nth(2,2) (0,1,0)"},
      {u":nth-child(-n+3)", ":nth(-1,3) (0,1,0)"},
      {u":nth-child(2n-1)", ":nth(2,-1) (0,1,0)"},
      {u":nth-child( 3n + 1 )", ":nth(3,1) (0,1,0)"},
      {u":nth-child(n)", ":nth(1,1) (0,1,0)"},
      {u":nth-child(5)", ":nth(0,5) (0,1,0)"},
      {u":nth-child(-0)", ":nth(0,0) (0,1,0)"},
      {u":nth-last-child(99999999999999)", ":nth-last(0,2147483647) (0,1,0)"},
      {u":first-child:last-child", ":nth(0,1):nth-last(0,1) (0,2,0)"},
      {u"li:has-child-of-type", "li (0,0,1)"},
      {u"li:has-child-of-type(ul)", "li:child-of-type (0,0,1)"},
      {u"li:has( ul )", "li:children-of-type (0,0,1)"},
      {u":lang()", "fail"},
      {u":lang(en)", ":lang(en) (0,1,0)"},
      {u"p:not(.a > .b)", "fail"},
      {u"p:not(.a):not(#b)", "p:not(#b):not([class~a]) (0,0,1)"},
      {u"::before", "::pe1 (0,0,0)"},
      {u":before", "::pe1 (0,0,0)"},
      {u"::mark(a b, a)", "::mark2 (0,2,0)"},
      {u"ul li.a:hover", "ul_li[class~a]:s2 (0,2,2)"},
      {u"#x:not(.y)", "#x:not([class~y]) (1,0,0)"},
      {u"a:link", "a[href] (0,1,1)"},
      {u":read-only :readonly", "fail"},
      {u"[lang|=en][data-x='a b'][x==Y][y%=z][n=5]", "[lang|en][data-x=a b][x#Y][y%z][n=5] (0,5,0)"},
      {u"input(pass)|text", "input[name=pass][type=text] (0,2,1)"},
      {u"a + b ~ c > d e", "a+b~c>d_e (0,0,5)"},
      {u"a > > b", "a>>b (0,0,2)"},
      {u"* > *", "*>* (0,0,0)"},
      {u"a:bogus, b {", "fail"},
      {u"+ a", "fail"},
      {u"a }", "fail"},
      {u"", "fail"},
      {u"[@on]:has-bound-attributes", "[@on]:bound (0,1,0)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(compound_text_of(r.text));
    EXPECT_EQ(parse(r.text), r.expected);
  }
}

// Without a bag both spellings, with one colon or two, are refused. With a bag, a second
// pseudo-element on the same compound or one inside :not() still fails.
TEST(SelectorGrammar, PseudoElementsNeedABag) {
  EXPECT_EQ(parse(u"p::before", false), "fail");
  EXPECT_EQ(parse(u"p:before", false), "fail");
  EXPECT_EQ(parse(u"p::before", true), "p::pe1 (0,0,1)");
  EXPECT_EQ(parse(u"p::before::after", true), "fail");
  EXPECT_EQ(parse(u"p:not(::before)", true), "fail");
}

TEST(SelectorGrammar, RuleTextAndLine) {
  html::css_scanner s(tool::wchars(u"\n  a b ,\nc{"), tool::string("x.css"), 1);
  html::style_def_list list;
  ASSERT_TRUE(html::parse_selector_list(nullptr, s, list));
  ASSERT_EQ(list.length(), 2u);
  EXPECT_EQ(compound_text_of(list[0]->selector_text()), "\n  a b ");
  EXPECT_EQ(list[0]->line, 2);
  EXPECT_EQ(compound_text_of(list[1]->selector_text()), "\nc");
  EXPECT_EQ(list[1]->line, 3);
  EXPECT_STREQ(list[1]->source_url().c_str(), "x.css");
}

// A list's texts are kept together, across the store's blocks, and a class named again is the
// same string.
TEST(SelectorGrammar, TextsAndNamesOfAListAreKept) {
  std::u16string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    // The 40 class names repeat through 3000 selectors, and every seventh selector ends in a
    // character outside ASCII, so both plain and wider texts are stored.
    std::string one = " .c" + std::to_string(i % 40) + (i % 7 ? " p" : " .x");
    expected.push_back(i % 7 ? one : one + "\xc3\xa9");
    text += std::u16string(one.begin(), one.end()) + (i % 7 ? u"" : u"\u00e9") + (i + 1 < 3000 ? u"," : u"{");
  }
  html::css_scanner s(tool::wchars(text.c_str(), text.size()), tool::string("t.css"), 1);
  html::style_def_list list;
  ASSERT_TRUE(html::parse_selector_list(nullptr, s, list));
  ASSERT_EQ(list.length(), expected.size());
  const style_def* first_c0 = nullptr;
  for (size_t i = 0; i < list.length(); ++i) {
    EXPECT_EQ(compound_text_of(list[i]->selector_text()), expected[i]) << i;
    // The subject is p or .x with the accent; the class with the number is in the compound to its
    // left.
    const style_def* c = list[i]->left ? list[i]->left.ptr() : list[i].ptr();
    if (i % 40 || c->attribute_tests.is_empty()) continue;
    if (!first_c0) first_c0 = c;
    // These are pointers, so the check is for the same address and not merely equal characters.
    EXPECT_EQ(c->attribute_tests[0].value.c_str(), first_c0->attribute_tests[0].value.c_str()) << i;
  }
}

// Lookup is case-sensitive, so "Hover" is unknown, and two spellings may share a bit, as readonly
// and read-only do. The bits are compared only for known names.
TEST(SelectorGrammar, StateNamesOfScripts) {
  struct row {
    const char* name;
    bool known;
    uint64_t bits;
  } rows[] = {{"hover", true, 0x2}, {"link", true, 0x1}, {"readonly", true, 0x100}, {"read-only", true, 0x100},
              {"root", true, 0x8000000000000000ull}, {"pressed", false, 0}, {"Hover", false, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    uint64_t bits = 0;
    EXPECT_EQ(html::element_state_bits_of(tool::chars(r.name), bits), r.known);
    if (r.known) {
      EXPECT_EQ(bits, r.bits);
    }
  }
}

TEST(SelectorGrammar, DeepNegationsAndLongChainsAreBounded) {
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u":not(";
  deep += u"a";
  // The parentheses are never closed, so the answer is "fail"; what matters is that 100,000 levels
  // of nesting come back with an answer at all.
  EXPECT_EQ(parse(deep.c_str()), "fail");
  std::u16string chain;
  for (int i = 0; i < 100000; ++i) chain += u"a ";
  handle<html::style_bag> bag = new html::style_bag();
  html::css_scanner s(tool::wchars(chain.c_str(), chain.size()), tool::string(), 1);
  html::style_def_list list;
  // The result is ignored because no "{" ends this text, which makes it false even though the list
  // is filled.
  html::parse_selector_list(bag.ptr(), s, list);
  ASSERT_EQ(list.length(), 1u);
  // The count goes past 65,535, so a specificity field of 16 bits would not hold it.
  EXPECT_EQ(list[0]->specificity().c, 100000u);
}

}  // namespace
