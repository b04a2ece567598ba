// Selector matching against modest's finder: one well-formed document built by both parsers
// into the same element tree, and standard-subset selectors that must match the same elements
// on both sides, but for the dialect's deliberate differences listed here.
#include <gtest/gtest.h>
#include <modest/finder/finder.h>
#include <mycss/mycss.h>
#include <mycss/selectors/init.h>
#include <mycss/selectors/list.h>
#include <myhtml/myhtml.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "html/dom/dom_fixture.h"
#include "html/dom/selector_query.h"
#include "html/markup/markup_fixture.h"
#include "html/markup/tags.h"

namespace {

// Every element is written out with its end tag or a closing slash, so neither parser has to
// supply a missing one. No white space stands between tags except in the p of class blank, which
// together with the empty p after it tells the two readings of :empty apart.
const char* const differential_page =
    "<html><head><title>t</title></head><body>"
    "<div id=\"main\" class=\"box wide\" lang=\"en-US\">"
    "<h1 class=\"title\">Head</h1>"
    "<p class=\"lead first\" data-x=\"alpha beta\">One <span class=\"em\">a</span><span>b</span></p>"
    "<p data-x=\"\">Two <a href=\"/x\">x</a><a name=\"n\">n</a></p>"
    "<ul id=\"list\"><li class=\"a\">1</li><li class=\"b\" title=\"t-1\">2</li><li class=\"a b\">3</li>"
    "<li>4</li><li class=\"a\" title=\"t-2\">5</li><li>6</li><li class=\"last\">7</li></ul>"
    "<div class=\"box\"><div class=\"inner\"><p lang=\"fr\">deep</p><span id=\"lone\"></span></div></div>"
    "<section><h2>s</h2><p>s1</p><div>sd</div><p>s2</p><p class=\"end\">s3</p></section>"
    "<form action=\"/f\"><input type=\"text\" name=\"user\"/><input type=\"checkbox\" checked=\"checked\"/>"
    "<label for=\"user\">u</label></form>"
    "</div>"
    "<footer><p>f</p><span href=\"/z\">z</span><p class=\"blank\"> </p><p></p></footer>"
    "</body></html>";

// Selectors of the standard subset.
const char* const selectors[] = {
    "p", "div", "li", "span", "#main", "#list", "#lone", ".box", ".a", ".a.b", "li.a", "div.box.wide",
    "[title]", "[data-x]", "[title=t-1]", "[data-x~=beta]", "[data-x~=\"\"]", "[lang|=en]", "[title^=t-]",
    "[title$=\"2\"]", "[data-x*=ph]", "[type=checkbox]", "input[name=user]", "div p", "div > p", "ul > li",
    "body > div > p", "h1 + p", "p + p", "li + li", "h2 ~ p", "li.b ~ li", "div div p", "section > p + div",
    "li:first-child", "li:last-child", "span:only-child", "p:only-child", "li:nth-child(2n+1)",
    "li:nth-child(odd)", "li:nth-child(even)", "li:nth-child(-n+3)", "li:nth-child(3)", "li:nth-last-child(2)",
    "p:first-of-type", "p:last-of-type", "span:only-of-type",
    "h2:only-of-type", "li:not(.a)", "p:not([data-x])", "div:not(#main)", ":not(li)", "*", "div *",
    "ul > *", ":first-child", "html", "html:first-child", ":root", "body:last-child", "a:link", "a[href]",
    "p, li.a", "div > p:first-child, ul li:last-child", "footer p", "form > :nth-child(2)", "html:nth-child(2)",
    "html:only-child", "html:first-of-type", "html:last-child", ":link", "p:empty", "span:empty",
};

// Where the dialect matches otherwise, on purpose.
const std::map<std::string, const char*> matching_differences = {
    {"html:nth-child(2)", "the root has no parent, and an nth test without one holds"},
    {"html:only-child", "the root has no parent, and only-child needs one"},
    {"html:first-of-type", "the root has no parent, and the of-type tests need one"},
    {":link", "any element with an href attribute is a link"},
    {"p:empty", "content of white space only counts as empty"},
};

// Element names in document order, root first.
void walk_ours(html::element* e, std::vector<html::element*>& out) {
  // Pushing the element before its children gives document order and puts the root at index 0,
  // which the test relies on when it takes the root out of the matches.
  out.push_back(e);
  for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) walk_ours(c, out);
}

// The node passed in is not listed itself: the test starts from the document node, so the html
// element lands at index 0, as it does in walk_ours.
void walk_peer(myhtml_tree_t* tree, myhtml_tree_node_t* node, std::vector<myhtml_tree_node_t*>& out) {
  for (myhtml_tree_node_t* c = myhtml_node_child(node); c; c = myhtml_node_next(c)) {
    // The lowest tag ids belong to text, comments and the doctype. They are left out, with nothing
    // below them visited, because walk_ours lists elements only and the indices must agree.
    if (myhtml_node_tag_id(c) <= MyHTML_TAG__DOCTYPE) continue;
    out.push_back(c);
    walk_peer(tree, c, out);
  }
}

std::string our_name(html::element* e) {
  int32_t id = int32_t(e->tag_id());
  return std::string(html::tag_name_of(id).c_str());
}

// The name comes back with its length, and the string is built from both rather than by looking
// for a terminator.
std::string peer_name(myhtml_tree_t* tree, myhtml_tree_node_t* node) {
  size_t length = 0;
  const char* name = myhtml_tag_name_by_id(tree, myhtml_node_tag_id(node), &length);
  return std::string(name, length);
}

// The positions in document order of the elements listed.
template <class T>
std::vector<size_t> positions(const std::vector<T*>& order, const std::vector<T*>& found) {
  // Turns pointers into indices in the walk order, the only form in which matches from two
  // separate trees can be compared. The lookup is linear for each element found, which is fine for
  // a page this small.
  std::vector<size_t> out;
  for (T* e : found) {
    // The finder also yields its document node, which is no element.
    auto at = std::find(order.begin(), order.end(), e);
    if (at != order.end()) out.push_back(size_t(at - order.begin()));
  }
  // Sorting and dropping repeats makes this a comparison of sets: elements found at 5, 2 and 5
  // become 2 5, so the order in which a finder yields them, or yielding one twice, makes no
  // difference.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Text rather than a vector, so that a failing comparison prints both sides as readable positions,
// such as "0 4 7 ".
std::string listed(const std::vector<size_t>& p) {
  std::string out;
  for (size_t i : p) out += std::to_string(i) + " ";
  return out;
}

// Owns the modest side. The member initializers at the end create the objects in the order of
// declaration, before the constructor body initializes them and parses the page, so that order and
// the body's belong together.
struct peer {
  peer() {
    myhtml_init(html, MyHTML_OPTIONS_DEFAULT, 1, 0);
    myhtml_tree_init(tree, html);
    myhtml_parse(tree, MyENCODING_UTF_8, differential_page, strlen(differential_page));
    mycss_init(css);
    mycss_entry_init(css, entry);
  }
  // Users go before what they were set up with: the entry before its mycss object, the tree before
  // its myhtml object.
  ~peer() {
    modest_finder_destroy(finder, true);
    mycss_entry_destroy(entry, true);
    mycss_destroy(css, true);
    myhtml_tree_destroy(tree);
    myhtml_destroy(html);
  }
  // The nodes returned belong to the tree and stay valid as long as this peer does. The parsed
  // selector list and the collection are temporary and are released before returning.
  std::vector<myhtml_tree_node_t*> select(const char* text) {
    mystatus_t status = 0;
    mycss_selectors_list_t* list = mycss_selectors_parse(mycss_entry_selectors(entry), MyENCODING_UTF_8, text, strlen(text), &status);
    myhtml_collection_t* found = nullptr;
    modest_finder_by_selectors_list(finder, myhtml_tree_get_document(tree), list, &found);
    std::vector<myhtml_tree_node_t*> out;
    // found starts as null and is tested on each round, so a query that leaves it null gives an
    // empty result.
    for (size_t i = 0; found && i < found->length; ++i) out.push_back(found->list[i]);
    myhtml_collection_destroy(found);
    mycss_selectors_list_destroy(mycss_entry_selectors(entry), list, true);
    return out;
  }
  myhtml_t* html = myhtml_create();
  myhtml_tree_t* tree = myhtml_tree_create();
  mycss_t* css = mycss_create();
  mycss_entry_t* entry = mycss_entry_create();
  modest_finder_t* finder = modest_finder_create_simple();
};

// Works in two stages: first it proves that both trees hold the same elements at the same indices,
// then it runs each selector on both sides and compares the indices matched.
TEST(SelectorDifferential, MatchesWhatModestsFinderMatches) {
  markup_test::parsed ours = markup_test::parse_markup(differential_page);
  peer theirs;
  std::vector<html::element*> our_order;
  walk_ours(ours.doc.ptr(), our_order);
  std::vector<myhtml_tree_node_t*> their_order;
  walk_peer(theirs.tree, myhtml_tree_get_document(theirs.tree), their_order);
  // The same element tree first.
  ASSERT_EQ(our_order.size(), their_order.size());
  // The sizes were asserted equal above, so one index serves both vectors. A differing name ends
  // the test, since positions would mean nothing from there on.
  for (size_t i = 0; i < our_order.size(); ++i)
    ASSERT_EQ(our_name(our_order[i]), peer_name(theirs.tree, their_order[i])) << "element " << i;

  tool::handle<markup_test::serving_view> v(new markup_test::serving_view());
  v->shown = ours.doc.ptr();
  for (const char* text : selectors) {
    SCOPED_TRACE(text);
    tool::ustring wide = dom_test::utf16(text);
    // Every element, the root included; select_all under the root must give the same, in order.
    html::selector_context context(nullptr, wide.to_slice(), false, false);
    // A selector that fails to parse would match nothing and could pass for a real empty result,
    // so this stops the test.
    ASSERT_FALSE(context.selectors.is_empty());
    std::vector<html::element*> matched;
    // Walking our_order keeps matched in document order, so the root, if it matches, is
    // matched[0].
    for (html::element* e : our_order)
      if (context.accept(v.ptr(), e)) matched.push_back(e);
    html::element_list below;
    html::select_all(v.ptr(), below, ours.doc.ptr(), wide.to_slice());
    // select_all is compared without the root, so the root is cut from the front: the added
    // condition is 1 for "*", where matched[0] is the html element, and 0 for "li". Testing the
    // size first keeps an empty vector from being indexed.
    std::vector<html::element*> below_root(matched.begin() + (matched.size() && matched[0] == ours.doc.ptr()), matched.end());
    std::vector<html::element*> walked;
    for (const html::element_handle& e : below) walked.push_back(e.ptr());
    EXPECT_EQ(walked, below_root);

    std::string mine = listed(positions(our_order, matched));
    std::string peers = listed(positions(their_order, theirs.select(text)));
    // A listed difference has to go on differing. If both sides come to agree, the test fails
    // until the entry is taken out of the map, so the list cannot go stale.
    if (matching_differences.count(text))
      EXPECT_NE(mine, peers) << "a listed difference no longer differs: " << matching_differences.at(text);
    else
      EXPECT_EQ(mine, peers);
  }
}

}  // namespace
