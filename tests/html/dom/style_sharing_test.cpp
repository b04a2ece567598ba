// Styles lent between siblings and cousins: every element of pages built to tempt a wrong loan
// (inline styles, variables, attribute and structural selectors, states, languages, attribute
// styles, pseudo-elements) has exactly the style it computes alone, and alike elements do share.
// The same holds after a class, attribute, id or state change on an ancestor and its restyle,
// where the elements below keep what they matched only when no rule can match them otherwise.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/element_walker.h"
#include "html/dom/style_sharing.h"
#include "html/dom/styled_page.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"
#include "html/style/style.h"

namespace {

using dom_test::styled_page;
namespace st = html::state;

// Every row goes through the first test, which looks at the page as first styled. A row that also
// names an attribute or change_states goes through the second test as well, and its markup must
// then hold an element of id "t".
struct sharing_case {
  const char* name;
  const char* markup;
  // The states given before styling to the elements marked "data-s", which no selector reads.
  uint64_t states = 0;
  // Once styled, the element of id "t" changes: the attribute takes the value (null: it goes),
  // or, without an attribute, the states are set; then the view restyles.
  const char* attribute = nullptr;
  const char* value = nullptr;
  // Read only when the row has no attribute, because change_element looks at the attribute first;
  // a row giving both would have only its attribute changed.
  uint64_t change_states = 0;
  // Whether the elements below "t" keep what they matched.
  bool keeps = false;
};

// Each page holds elements that would be siblings or cousins alike but for the one thing that
// must keep their styles apart.
const sharing_case sharing_cases[] = {
    {"inline style", "<style>p { color: blue }</style><div><p>a</p></div><div><p style='color: red'>b</p></div>"
                     "<div><p>c</p><p style='width: 3px'>d</p></div>"},
    {"a variable from an ancestor's inline style",
     "<style>.c { width: var(--w, 1px) }</style><div style='--w: 10px'><span><i class=c>x</i></span></div>"
     "<div style='--w: 20px'><span><i class=c>y</i></span></div>"},
    {"an attribute selector on the element",
     "<style>[data-k=a] { color: red }</style><div><b data-k=a>1</b><b data-k=b>2</b></div><div><b data-k=b>3</b></div>"
     "<div><b data-k=a>4</b></div>"},
    {"an attribute selector on an ancestor",
     "<style>[data-x='1'] b { color: red }</style><div data-x=1><b>1</b></div><div data-x=2><b>2</b></div>"},
    {"a title a selector reads", "<style>[title^=x] { color: red }</style><p title=x1>a</p><p title=y>b</p>"
                                 "<div><p title=x>c</p></div><div><p title=z>d</p></div>"},
    {"a title only a negation reads", "<style>p:not([title]) { color: red }</style><p title=x>a</p><p>b</p>"
                                      "<div><p title=y>c</p></div><div><p>d</p></div>"},
    {"an id selector", "<style>#z { color: red }</style><div><b>1</b><b id=z>2</b></div><div><b>3</b></div>"},
    {"an id selector on an ancestor", "<style>#a b { color: red }</style><div id=a><b>1</b></div><div id=c><b>2</b></div>"
                                      "<div><b>3</b></div>"},
    {"an id only a negation reads", "<style>p:not(#y) { color: red }</style><p id=x>a</p><p id=y>b</p>"
                                    "<div><p id=z>c</p></div><div><p id=y>d</p></div>"},
    {"a class on the parent", "<style>.k b { color: red }</style><div class=k><b>1</b></div><div><b>2</b></div>"},
    {"nth-child", "<style>li:nth-child(odd) { color: red }</style><ul><li>1</li><li>2</li><li>3</li></ul>"
                  "<ul><li>4</li><li>5</li></ul>"},
    {"first and last child", "<style>b:first-child { color: red } b:last-child { color: green }</style>"
                             "<div><b>1</b><b>2</b><b>3</b></div><div><b>4</b></div>"},
    {"a structural test of an ancestor",
     "<style>tr:nth-child(odd) td { color: red }</style><table><tr><td>1</td></tr><tr><td>2</td></tr>"
     "<tr><td>3</td></tr></table>"},
    {"sibling combinators", "<style>h2 + p { color: red } h2 ~ div b { color: green }</style>"
                            "<section><h2>t</h2><p>1</p><p>2</p><div><b>3</b></div></section>"
                            "<section><p>4</p><div><b>5</b></div></section>"},
    {"empty", "<style>p:empty { width: 7px }</style><div><p></p><p>x</p></div><div><p>y</p></div><div><p></p></div>"},
    {"hover on the element", "<style>b:hover { color: red }</style><div><b>1</b><b data-s>2</b></div><div><b>3</b></div>"
                             "<div><b data-s>4</b></div>",
     st::hover},
    {"hover on an ancestor", "<style>div:hover b { color: red }</style><div><b>1</b></div><div data-s><b>2</b></div>"
                             "<div><b>3</b></div>",
     st::hover},
    {"focus", "<style>b:focus { color: red }</style><div><b>1</b></div><div><b data-s>2</b></div>", st::focus},
    {"checked", "<style>input:checked { width: 30px }</style><div><input type=checkbox checked></div>"
                "<div><input type=checkbox></div><div><input type=checkbox data-s></div>",
     st::checked},
    {"language", "<style>b:lang(de) { color: red }</style><div lang=de><b>1</b></div><div lang=fr><b>2</b></div>"
                 "<div><b>3</b></div>"},
    {"direction", "<style>b { padding-left: 2px } div[dir=rtl] b { padding-left: 5px }</style>"
                  "<div dir=rtl><b>1</b></div><div dir=ltr><b>2</b></div><div><b>3</b></div>"},
    {"presentational attributes",
     "<table border=1><tr><td>a</td></tr></table><table border=3><tr><td>b</td></tr></table>"
     "<table cellspacing=4><tr><td bgcolor=red>c</td><td>d</td></tr></table><div><p align=center>e</p></div>"
     "<div><p>f</p></div><div><img width=5></div><div><img width=9></div>"},
    {"pseudo-elements", "<style>.a::before { content: 'x' } .b::after { content: 'y' }</style>"
                        "<div><span class=a>1</span><span>2</span></div><div><span class=b>3</span></div>"
                        "<div><span>4</span></div>"},
    {"rows alike but for their titles",
     "<style>.row { padding: 2px } .odd { background: #eef } .row span { color: red }</style>"
     "<div class='row odd' title=r1><span>a</span><span>b</span></div><div class=row title=r2><span>c</span></div>"
     "<div class='row odd' title=r3><span>d</span><span>e</span></div><div class=row title=r4><span>f</span></div>"},
    // A set's base is redefined after the set took over its rules: the set still reads what they read.
    {"an id a set's base tests", "<style>@set base { #z { color: red } } @set derived < base { } @set base { }"
                                 " section { style-set: derived }</style>"
                                 "<section><div><b>1</b><b id=z>2</b></div><div><b>3</b></div></section>"},
    {"an attribute a set's base tests", "<style>@set base { [data-k=a] { color: red } } @set derived < base { }"
                                        " @set base { } section { style-set: derived }</style>"
                                        "<section><div><b data-k=a>1</b><b data-k=b>2</b></div><div><b>3</b></div></section>"},
    // Changes above styled elements, and what the elements below read of them.
    {"a class only the element's rules test, inherited values below",
     "<style>.k { color: red; font-size: 30px; --c: green } b { margin-left: 2em; border: 1px solid currentColor }"
     " i { color: var(--c, blue) } u { width: inherit }</style>"
     "<div id=t><p><b>1</b><i>2</i><u>3</u></p><p><b>4</b></p></div>",
     0, "class", "k", 0, true},
    {"a class only the element's rules test, none inherited",
     "<style>.k { width: 50px; padding: 3px } p { width: inherit } .other b { color: red }</style>"
     "<div id=t class=j><p><b>1</b></p><p><b>2</b></p></div>",
     0, "class", "k other-unused", 0, true},
    {"a class removed", "<style>.k { line-height: 3; letter-spacing: 2px } b { padding: 1em }</style>"
                        "<section id=t class='k x'><p><b>1</b></p></section>",
     0, "class", "x", 0, true},
    {"a class that selects a pseudo-element of the element",
     "<style>.k::before { content: 'x' } .k { color: red }</style><div id=t><span>1</span><span>2</span></div>",
     0, "class", "k", 0, true},
    {"controls below, whose rules name style sets",
     "<style>.k { color: red; font-size: 20px }</style><div id=t><p>1</p><button>b</button><input type=text value=v>"
     "<select><option>o</option></select></div>",
     0, "class", "k", 0, true},
    {"a class an ancestor test reads", "<style>.k b { color: red } b { width: 1px }</style>"
                                       "<div id=t><p><b>1</b></p><b>2</b></div>",
     0, "class", "k", 0, false},
    {"a class a sibling test reads", "<style>.k + p { color: red } .k ~ div b { width: 3px }</style>"
                                     "<section><div id=t><b>1</b></div><p>2</p><div><b>3</b></div></section>",
     0, "class", "k", 0, false},
    {"a class a negated ancestor test reads",
     "<style>div:not(.k) b { color: red }</style><div id=t><b>1</b><b>2</b></div><p>3</p>",
     0, "class", "k", 0, false},
    {"the class value tested whole", "<style>[class='k'] b { color: red }</style><div id=t><p><b>1</b></p></div>",
     0, "class", "k", 0, false},
    {"an attribute an ancestor test reads", "<style>[data-k=a] b { color: red } b { font-size: 2em }</style>"
                                            "<div id=t><p><b>1</b></p></div>",
     0, "data-k", "a"},
    {"an attribute only a negation of an ancestor reads",
     "<style>div:not([data-k]) b { color: red }</style><div id=t><p><b>1</b></p></div>", 0, "data-k", "a"},
    {"an id an ancestor test reads", "<style>#z b { color: red; --v: 4px } i { width: var(--v) }</style>"
                                     "<div id=t><p><b>1</b><i>2</i></p></div>",
     0, "id", "z"},
    {"an attribute an ancestor test of a set's base reads",
     "<style>@set base { [data-k=a] b { color: red } } @set derived < base { } @set base { }"
     " section { style-set: derived }</style><section><div id=t><p><b>1</b></p></div></section>",
     0, "data-k", "a"},
    {"a state an ancestor test reads", "<style>div:hover b { color: red } div:hover { font-size: 40px } i { width: 1em }"
                                       "</style><div id=t><p><b>1</b><i>2</i></p></div>",
     0, nullptr, nullptr, st::hover},
};

// The element's style computed again with nothing lent or remembered.
tool::handle<html::style> style_alone(html::view* v, html::document* d, html::element* e) {
  // Both clearing steps must come before compute_style. With the bag's computed styles or the
  // element's own resources still in place, it could hand back the record under test, and the
  // comparison would then set a style against itself.
  d->get_style_bag().forget_computed_styles();
  e->drop_style_resources();
  // The cast lets a non-const handle own the result; the tests only read through it.
  return const_cast<html::style*>(e->compute_style(v, d, false, true));
}

// Unpacks a styled_page. The overload above takes the view and the document separately because the
// change test loads its page as a laid_out, which is another type.
tool::handle<html::style> style_alone(styled_page& page, html::element* e) {
  return style_alone(page.view.ptr(), page.doc.ptr(), e);
}

// Changes the element as the case says, through the view, which restyles on its idle pass.
void change_element(const sharing_case& c, html::element* t, html::view* v) {
  // A row with a value goes through set_attribute even when it takes something away: "a class
  // removed" turns the class value "k x" into "x" and so never reaches remove_attribute.
  if (c.attribute && c.value) t->set_attribute(html::attribute_id_of_cstr(c.attribute), dom_test::utf16(c.value), v);
  else if (c.attribute) t->remove_attribute(html::attribute_id_of_cstr(c.attribute), v);
  else t->set_state(v, c.change_states);
  v->on_idle();
}

// Works in three passes over each page: put the states on the marked elements, style the whole
// document, then recompute element after element and compare. The passes can't be merged, because
// style_alone empties the bag's computed styles and would take away the loans that later elements
// are meant to be tempted by.
TEST(StyleSharing, EveryElementHasTheStyleItComputesAlone) {
  for (const sharing_case& c : sharing_cases) {
    styled_page page(c.markup);
    // The states are or-ed directly into the state word instead of going through set_state, so
    // that style_all below already runs with them in place. A row that leaves states at 0 changes
    // nothing here.
    for (html::element_handle e = html::next_element_in_order(page.doc.ptr(), page.doc.ptr()); e;
         e = html::next_element_in_order(e.ptr(), page.doc.ptr()))
      if (e->attributes.has(html::attribute_id_of_cstr("data-s"))) e->state |= c.states;
    page.style_all();
    int checked = 0;
    for (html::element_handle e = html::next_element_in_order(page.doc.ptr(), page.doc.ptr()); e;
         e = html::next_element_in_order(e.ptr(), page.doc.ptr())) {
      // Taken as a handle before style_alone runs, since that call drops the element's style
      // resources; the handle keeps the lent record alive until it has been compared.
      tool::handle<html::style> shared = e->used_style;
      tool::handle<html::style> alone = style_alone(page, e.ptr());
      // Compares what the two styles hold, not which records they are, so a borrowed style passes
      // as long as its values are right. Whether a loan took place is checked by pointer or by hit
      // count in the tests further down.
      EXPECT_FALSE(html::style::differs(*shared, *alone)) << c.name << ": " << e->get_debug_name().c_str();
      ++checked;
    }
    // Keeps a row from passing on an empty walk: markup that gave three elements or fewer would
    // have compared next to nothing.
    EXPECT_GT(checked, 3) << c.name;
  }
}

// The same comparison after a change to the element "t". Each row must first show, through the
// match_kept flags, whether the elements below "t" held on to their matched rules, and then that
// every style in the document is still the one computed alone. The flags catch needless matching
// and the styles catch matches wrongly kept.
TEST(StyleSharing, EveryElementHasTheStyleItComputesAloneAfterAChangeAbove) {
  for (const sharing_case& c : sharing_cases) {
    // Rows without a change have no element of id "t", and the ASSERT below would end the whole
    // test at the first of them, leaving the later rows unchecked.
    if (!c.attribute && !c.change_states) continue;
    layout_test::laid_out page = layout_test::load(c.markup, 400, 300);
    html::element* t = page.by_id(u"t");
    ASSERT_TRUE(t) << c.name;
    change_element(c, t, page.view.ptr());
    // The same call that styled_page::style_all wraps. It follows the idle pass so that the
    // document's styles are up to date before the flags and used styles are read.
    page.doc->update_state_styles(page.view.ptr());
    // Counts only what lies below "t", since the walk has "t" as both its start and its limit. The
    // changed element itself has to be matched again and says nothing about its descendants.
    int kept = 0;
    for (html::element* e = html::next_element_in_order(t, t); e; e = html::next_element_in_order(e, t))
      kept += (e->box_flags & html::element::match_kept) != 0;
    // One kept element is enough for a row that expects keeping, while a row that doesn't expect
    // it allows none at all. With ".k b" in the sheet, giving "t" the class k can make a b below
    // it match, so the count must be 0; with ".k" alone only "t" can match differently, so the
    // count must be above 0.
    EXPECT_EQ(kept > 0, c.keeps) << c.name << ": " << kept << " kept";
    // Covers the whole document and not just the part below "t", because a change can reach
    // elements beside it: in the row with ".k + p" and ".k ~ div b", the p and the b to recolour
    // or resize are outside "t".
    for (html::element_handle e = html::next_element_in_order(page.doc.ptr(), page.doc.ptr()); e;
         e = html::next_element_in_order(e.ptr(), page.doc.ptr())) {
      // Held before style_alone drops the element's resources, as in the test above.
      tool::handle<html::style> restyled = e->used_style;
      tool::handle<html::style> alone = style_alone(page.view.ptr(), page.doc.ptr(), e.ptr());
      EXPECT_FALSE(html::style::differs(*restyled, *alone)) << c.name << ": " << e->get_debug_name().c_str();
    }
  }
}

TEST(StyleSharing, CousinsAlikeButForTheirTitlesShare) {
  std::string s = "<style>.row { padding: 2px } .odd { background: #eef } .row span { color: red }</style><div id=list>";
  // Builds 40 rows of two spans. Even rows have the class "row" and odd ones "row odd", and every
  // row has a title of its own, from "row 0" to "row 39". No selector reads titles, so they must
  // not keep the rows apart.
  for (int r = 0; r < 40; ++r)
    s += std::string("<div class='row") + (r % 2 ? " odd" : "") + "' title='row " + std::to_string(r) +
         "'><span>a</span><span>b</span></div>";
  styled_page page(s + "</div>");
  page.style_all();
  // Finds the rule whose hits are counted. Of the three rules in the sheet only ".row span" has a
  // combinator, and with it a left part; the loop would keep the last one if the sheet had
  // several, so another combinator rule here would change what is measured.
  const html::style_def* spans = nullptr;
  for (const auto& rule : page.doc->get_style_bag().rules())
    if (rule->left) spans = rule.ptr();
  ASSERT_TRUE(spans);
  // Each kind of row and its spans match the rules once; the rest borrow.
  EXPECT_LE(spans->hit_count.load(), 4);
  // Rows 0 and 2, both of the class "row" alone. Row 1 between them is "row odd" and has another
  // background, so it is stepped over.
  html::element* first = page.at("list")->get_first_element_child();
  html::element* third = first->get_next_element_sibling()->get_next_element_sibling();
  // Asks for the very same record, not merely equal values, although the titles are "row 0" and
  // "row 2". The line after it asks the same of the first span in each row, which are cousins and
  // can share only if their parents count as alike.
  EXPECT_EQ(first->used_style.ptr(), third->used_style.ptr());
  EXPECT_EQ(first->get_first_element_child()->used_style.ptr(), third->get_first_element_child()->used_style.ptr());
}

// How many times the rules with a combinator matched, the rest of the elements having borrowed.
int combinator_rule_hits(styled_page& page) {
  // The hits are summed over all rules with a left part, so a test using this needs a sheet where
  // those rules are exactly the ones it means to measure.
  int hits = 0;
  for (const auto& rule : page.doc->get_style_bag().rules())
    if (rule->left) hits += rule->hit_count.load();
  return hits;
}

// Twenty sections with the ids s0 to s19 hold one p each. An ancestor's id may keep cousins apart
// only when some selector reads it, and here none does.
TEST(StyleSharing, CousinsUnderAncestorsWithTheirOwnIdsShare) {
  std::string s = "<style>section p { color: red }</style>";
  for (int i = 0; i < 20; ++i) s += "<section id=s" + std::to_string(i) + "><p>a</p></section>";
  styled_page page(s);
  page.style_all();
  // The first p may match "section p" once and the other 19 must borrow from it. If the parents'
  // ids counted, each p would match for itself and the total would be 20.
  EXPECT_LE(combinator_rule_hits(page), 1) << "no selector reads an id";
}

TEST(StyleSharing, ALongRunOfSiblingsLeavesTheCousinsLender) {
  // The i of each div lend one to the next, twice as many as the lenders kept: the run takes one
  // place among them, so the next div's b still finds the last one's.
  std::string run;
  // The length comes from the cache's own slot count, so the run stays longer than the cache if
  // that size is changed.
  for (int k = 0; k < 2 * int(html::style_sharing_cache::slots); ++k) run += "<i>x</i>";
  std::string s = "<style>div b { color: red }</style>";
  for (int i = 0; i < 4; ++i) s += "<div><b>1</b>" + run + "</div>";
  styled_page page(s);
  page.style_all();
  // There are four b elements and one match is allowed, so the second, third and fourth must each
  // find a lender across a full run of i. Were the lender pushed out by the run, every div would
  // add a hit and the total would reach 4.
  EXPECT_LE(combinator_rule_hits(page), 1);
}

// A borrowed style must bring along what its lender's rules depended on. The second b takes its
// style from the first, so its own parent may never have been tested for hover, yet hovering that
// parent has to restyle.
TEST(StyleSharing, AnAncestorsStateChangeRestylesABorrowedStyle) {
  styled_page page("<style>div:hover b { color: red }</style><section id=list><div><b>1</b></div><div><b>2</b></div></section>");
  // The parents are styled first, as a layout asking for the second one's style does: the rule
  // testing their hover has not been met then.
  html::element* s = page.at("list")->get_first_element_child()->get_next_element_sibling();
  page.style_of(s);
  page.style_all();
  // Makes sure the loan under test really happened. If the second b had computed its own style,
  // the expectation at the end would pass without saying anything about borrowed ones.
  ASSERT_EQ(s->get_first_element_child()->used_style.ptr(),
            page.at("list")->get_first_element_child()->get_first_element_child()->used_style.ptr());
  // Drops whatever styling has logged so far, so that an "update" found below comes from the state
  // change.
  page.view->log.clear();
  s->set_state(page.view.ptr(), st::hover);
  EXPECT_NE(page.view->take().find("update"), std::string::npos)
      << "the cousin's rules tested its parent's hover: the change restyles";
}

// When the page is first styled no rule reads the title or the id, so the two paragraphs may share
// a style. The sheet added afterwards selects only the second, and the earlier likeness must no
// longer count.
TEST(StyleSharing, ASheetAddedLaterMakesAnAttributeCount) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"<div id=list><p title=a>1</p><p title=b>2</p></div>", u"[title=b] { color: red }"},
      {"<div id=list><p id=a>1</p><p id=b>2</p></div>", u"#b { color: red }"},
  };
  for (auto [markup, sheet] : cases) {
    styled_page page(markup);
    page.style_all();
    html::element* second = page.at("list")->get_first_element_child()->get_next_element_sibling();
    ASSERT_TRUE(page.doc->add_style_block(page.at("list"), sheet));
    // The order matters: the sheet is added, a restyle is requested, the document is styled again,
    // and only then is the colour read.
    page.doc->request_restyle(page.view.ptr());
    page.style_all();
    // Reads the second p, the one whose title or id is "b". If it still borrowed from the first p,
    // which the new rule doesn't match, the colour would not be red.
    tool::value color = html::get_style_property_by_name(*page.style_of(second), tool::chars("color"));
    EXPECT_EQ(dom_test::utf8(color.to_string().to_slice()), "rgb(255,0,0)") << markup << ": the attribute is read now";
  }
}

// Two cousins differ in a title that no selector reads but that their ::before content shows.
// Their style may be shared, while the text made from it may not.
TEST(StyleSharing, GeneratedTextReadsEachElementsOwnAttribute) {
  layout_test::laid_out page = layout_test::lay_out(
      "<style>.t::before { content: attr(title) }</style><div><b class=t title=one id=one>1</b></div>"
      "<div><b class=t title=two id=two>2</b></div>",
      400, 300);
  html::element* one = page.by_id(u"one");
  html::element* two = page.by_id(u"two");
  // Must hold for the rest to mean anything: with two separate records, differing texts would
  // prove nothing about a shared one.
  ASSERT_EQ(one->used_style.ptr(), two->used_style.ptr()) << "one record: the text is each element's own";
  for (auto [e, text] : {std::pair{one, "one"}, std::pair{two, "two"}}) {
    // Each step from the element to its text can be null, so generated() and its before element
    // are checked here, and the content and text node of that before element two lines below,
    // ahead of any use.
    ASSERT_TRUE(e->generated() && e->generated()->before);
    html::css_content* g = e->generated()->before->generated();
    ASSERT_TRUE(g && g->generated_text);
    EXPECT_EQ(dom_test::utf8(g->generated_text->get_text().to_slice()), text);
  }
}

}  // namespace
