/*
 * Runs selector queries over one small tree and compares the elements they find, written as their
 * ids in the order found. Each test gets a fresh tree with a second document nested in it, whose
 * paragraph a query from the outer root must leave out. Queries take a scope element and a
 * selector text; the callback form goes on while its callback returns false and ends at the first
 * true. Later tests change the tree from inside that callback, or reach the tree through a view
 * instead of a root.
 */
#include "html/dom/selector_query.h"

#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element_walker.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

using html::element;
using tool::handle;

std::string ids(const html::element_list& list) {
  std::string out;
  for (const auto& e : list) out += (out.empty() ? "" : " ") + dom_test::utf8(e->attributes.get(html::attribute::id_id));
  return out;
}

// A missing element reads as "null", so a query that finds nothing is compared as text like the
// others.
std::string id_of(element* e) { return e ? dom_test::utf8(e->attributes.get(html::attribute::id_id)) : "null"; }

// A view that shows a document, for queries without a root.
struct showing_view : dom_test::recording_view {
  // A plain pointer that holds no reference: the document has to outlive the view's use of it.
  html::document* shown = nullptr;
  html::document* get_document() const override { return shown; }
};

struct SelectorQueries : ::testing::Test {
  void SetUp() override {
    // Document order is r, u, a, p1, b, p2, s, p3, frame; the expected strings below follow it.
    root = dom_test::build_element("div#r(ul#u(li#a(p#p1) li#b(p#p2)) section#s(p#p3) div#frame)");
    inner = new html::document(u"test://inner.html", html::tag::id_html);
    inner->append_child(dom_test::build_element("p#deep"), nullptr);
    dom_test::by_id(root.ptr(), "frame")->append_child(inner, nullptr);
  }
  element* at(const char* id) { return dom_test::by_id(root.ptr(), id); }
  handle<element> root;
  handle<html::document> inner;
};

TEST_F(SelectorQueries, SelectAllInDocumentOrderWithoutNestedDocuments) {
  html::element_list out;
  html::select_all(nullptr, out, root.ptr(), u"p, li");
  // One walk serves both selectors of the list: matches come in tree order, not all p before all
  // li.
  EXPECT_EQ(ids(out), "a p1 b p2 p3");
  out.clear();
  html::select_all(nullptr, out, root.ptr(), u"::before");
  EXPECT_EQ(ids(out), "") << "no pseudo-elements without a bag";
  out.clear();
  // An unknown pseudo-class makes the selector match nothing; it does not fall back to the plain
  // p.
  html::select_all(nullptr, out, root.ptr(), u"p:bogus");
  EXPECT_EQ(ids(out), "");
}

// A selector that is a tag name alone is tested by the tag without the matcher: it finds what the
// matcher finds, and any other text goes to the matcher.
TEST_F(SelectorQueries, ATagNameAloneFindsWhatTheMatcherFinds) {
  // The name is interned before a selector uses it, so the element and the "query-widget" case
  // share one tag number.
  html::element_handle widget(new element(uint32_t(html::intern_tag_name(tool::chars("query-widget"), true))));
  widget->attributes.set_slice(html::attribute::id_id, u"w");
  at("s")->append_child(widget, nullptr);
  struct tag_case {
    const char16_t* text;
    bool tested_by_tag;
  };
  const tag_case cases[] = {{u"p", true},        {u"P", true},      {u"li", true},     {u"query-widget", true},
                            {u"div", true},      {u"p.x", false},   {u"*", false},     {u"ul > li", false},
                            {u"p,li", false},    {u" p", false},    {u"p:first-child", false}};
  for (const tag_case& c : cases) {
    std::string name = dom_test::utf8(tool::wchars(c.text));
    html::selector_context context(root.ptr(), tool::wchars(c.text), false, false);
    EXPECT_EQ(context.lone_tag != 0, c.tested_by_tag) << name;
    html::element_list matched;
    // The expected list is built by hand with the matcher. The walk starts below the root, so
    // "div" gives frame and not r, and it skips the nested document with all inside it.
    for (element* e = root->get_first_element_child(); e; e = html::next_element_in_order(e, root.ptr()))
      if (!e->is_document() && !e->is_inside(inner.ptr(), false))
        for (const auto& s : context.selectors)
          if (s->match_in_scope(e, root.ptr())) {
            matched.push(e);
            // One match is enough: an element goes into the list once, however many selectors of
            // the text fit it.
            break;
          }
    html::element_list found, each;
    html::select_all(nullptr, found, root.ptr(), tool::wchars(c.text));
    EXPECT_EQ(ids(found), ids(matched)) << name;
    html::select_each(nullptr, root.ptr(), tool::wchars(c.text), [&](element* e) {
      each.push(e);
      return false;
    });
    EXPECT_EQ(ids(each), ids(matched)) << name;
  }
  // The loop only compares lists with each other, so one result is also checked against written
  // ids.
  html::element_list found;
  html::select_all(nullptr, found, root.ptr(), u"p");
  EXPECT_EQ(ids(found), "p1 p2 p3") << "not inside the nested document";
}

TEST_F(SelectorQueries, TheLessThanPrefixMovesTheScopeUp) {
  // Each "<" climbs one parent: from li#a one step gives ul#u, with no selector left over.
  html::selector_context up(at("a"), u"<", false, false);
  EXPECT_EQ(up.scope.ptr(), at("u"));
  EXPECT_TRUE(up.selectors.is_empty());
  // Climbing past the top leaves no scope, yet the "p" after the prefix is still parsed.
  html::selector_context past(at("r"), u"<<<p", false, false);
  EXPECT_EQ(past.scope.ptr(), nullptr);
  EXPECT_EQ(past.selectors.length(), 1u);
  html::selector_context none(nullptr, u"<p", false, false);
  EXPECT_TRUE(none.selectors.is_empty()) << "without a scope \"<\" reaches the selector parser";
  // "<> p" from li#a: the children p of the list... scoped at ul, so "> li > p" finds both.
  EXPECT_EQ(id_of(html::select_first(nullptr, at("a"), u"<> li > p", false, false)), "p1");
  html::element_list all;
  html::select_all(nullptr, all, at("u"), u"> li");
  EXPECT_EQ(ids(all), "a b");
}

TEST_F(SelectorQueries, ClosestAndEach) {
  EXPECT_EQ(id_of(html::closest_matching(at("r"), at("p1"), u"li", 0)), "a");
  EXPECT_EQ(id_of(html::closest_matching(at("r"), at("p1"), u"div", 0)), "null") << "never the scope";
  EXPECT_EQ(id_of(html::closest_matching_inclusive(at("r"), at("p1"), u"div")), "r");
  // The level count includes the starting element: p1 is one, a two, u three. A count of 0 sets no
  // such limit, as the li found above shows.
  EXPECT_EQ(id_of(html::closest_matching(at("r"), at("p1"), u"ul", 2)), "null") << "two levels: p and li";
  EXPECT_EQ(id_of(html::closest_matching(at("r"), at("p1"), u"ul", 3)), "u");
  EXPECT_EQ(id_of(html::closest_matching(nullptr, at("p1"), u"ul", 0)), "null");
  std::string seen;
  html::select_each(nullptr, root.ptr(), u"p", [&](element* e) {
    seen += id_of(e) + " ";
    return id_of(e) == "p2";
  });
  EXPECT_EQ(seen, "p1 p2 ");
}

// The callback may take the match out of the tree, and with it the match's last reference: the
// walk holds it to step on from (where nothing follows a detached element).
TEST_F(SelectorQueries, EachHoldsTheMatchItsCallbackTakesOut) {
  std::string seen;
  html::select_each(nullptr, root.ptr(), u"p", [&](element* e) {
    seen += id_of(e) + " ";
    e->remove_from_parent(true, nullptr);
    return false;
  });
  EXPECT_EQ(seen, "p1 ");
  EXPECT_EQ(at("p1"), nullptr);
}

// A match taken out with its subtree, whose next match lies in that subtree: the walk holds the
// next before it lets the taken one go.
TEST_F(SelectorQueries, EachStepsIntoTheSubtreeOfAMatchTakenOut) {
  std::string seen;
  html::select_each(nullptr, root.ptr(), u"li, p", [&](element* e) {
    seen += id_of(e) + " ";
    // Once b is out, at("b") gives null, so p2 is not removed in turn. The walk ends after p2,
    // inside the detached subtree, and p3 is not reached.
    if (e == at("b")) e->remove_from_parent(false, nullptr);
    return false;
  });
  EXPECT_EQ(seen, "a p1 b p2 ");
}

TEST_F(SelectorQueries, FindInClosestSearchesTheWholeDocumentWhenNoAncestorMatches) {
  handle<html::document> d = new html::document(u"test://d.html", html::tag::id_html);
  d->append_child(root, nullptr);
  showing_view v;
  v.shown = d.ptr();
  EXPECT_EQ(html::find_in_closest(&v, at("p1"), u"p", u"section"), nullptr)
      << "only visible elements are found, and nothing here has a style";
  EXPECT_EQ(html::find_in_closest(&v, at("p1"), u"", u"ul"), at("u"));
  EXPECT_EQ(html::find_in_closest(&v, at("p1"), u"", u""), nullptr);
  EXPECT_EQ(at("p1")->closest(u"li", 0), at("a"));
  // The fixture holds root beyond this test while d is local, so the document gives up its
  // children before it goes.
  d->remove_children_range(0, d->child_count(), nullptr);
}

}  // namespace
