// The selection walks and lookups on laid-out plain documents: the elements of a range with
// skips and stops, the inline elements of a range, cells by child position in a multi-cell
// selection, span and selector lookups around a selection, the text block of an element and
// the tag-list test with its reserved ids.
#include "html/behaviors/selection_walkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/attribute_list.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "html/layout/selection_ctx.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

using html::bookmark;
using html::element;
using html::behavior::tag_list;

// Narrows the wide id so it can be compared with the plain literals in the case tables. The
// element is dereferenced at once, so a lookup that may answer null has to be tested first, as the
// loops below do.
std::string walked_id(const element* e) {
  return tool::string::construct_from_wide(e->attributes.get(html::attribute_id_of_cstr("id")).to_slice()).c_str();
}

// The body is wrapped in a div with the id r, and that div is what the tests pass as root or
// scope. The element and view pointers handed out come from doc, so the page has to outlive their
// use.
struct walk_page {
  explicit walk_page(const std::string& body) : doc(layout_test::lay_out("<div id=r>" + body + "</div>", 600, 400)) {}
  element* at(const char16_t* id) const { return doc.by_id(id); }
  html::view* v() const { return doc.view.ptr(); }
  // The position in the first text of the element.
  bookmark in_text(const char16_t* id, int32_t pos) const { return {at(id)->child(0), pos, false}; }
  // Sets the two ends as given, with no check and no reordering, so a test can also build a
  // selection whose ends are unset.
  tool::handle<html::selection_ctx> select(const bookmark& anchor, const bookmark& caret) const {
    tool::handle<html::selection_ctx> s(new html::selection_ctx());
    s->anchor = anchor;
    s->caret = caret;
    return s;
  }
  layout_test::laid_out doc;
};

// The ids handed over, space separated; skip_at passes over that element's content and
// stop_at answers true there.
struct walk_visit_log {
  std::string skip_at, stop_at, out;
  // The id is logged before the answer is decided, so a skipped or stopping element still shows in
  // the log: skipping b gives "a b i c", where u is missing but b is not. The skip flag is written
  // on each call, so no earlier value carries over.
  bool operator()(element* e, bool& skip) {
    std::string id = walked_id(e);
    out += (out.empty() ? "" : " ") + id;
    skip = id == skip_at;
    return id == stop_at;
  }
};

// In document order the elements are a, b, u, i, c. Each begins with a text of its own, which
// in_text relies on when it takes child 0.
const char* const walked_range_body =
    "<p id=a>one<b id=b>t<u id=u>w</u>o</b>three<i id=i>four</i></p><p id=c>five</p>";

TEST(SelectionWalkers, ElementsAndInlineElementsOfARange) {
  walk_page p(walked_range_body);
  // The start lies after the "o" of "one" and the end after the "fi" of "five", so a and c are
  // covered in part and b, u and i in full.
  bookmark start = p.in_text(u"a", 1), end = p.in_text(u"c", 2);
  struct {
    const char* name;
    bool inline_only;
    bool reversed;
    const char* skip_at;
    const char* stop_at;
    const char* visited;
    // What the walk returns: true when the visitor stopped it, false when it ran to its end, skips
    // included.
    bool result;
  } cases[] = {
      {"every element", false, false, "", "", "a b u i c", false},
      {"ends in either order", false, true, "", "", "a b u i c", false},
      {"a skip passes over the content", false, false, "b", "", "a b i c", false},
      {"a true answer stops", false, false, "", "i", "a b u i", true},
      {"inline elements: the blocks around the ends are not", true, false, "", "", "b u i", false},
      {"inline elements with a skip", true, false, "b", "", "b i", false},
      {"inline elements stopped", true, false, "", "u", "b u", true},
  };
  for (const auto& c : cases) {
    walk_visit_log log{c.skip_at, c.stop_at, ""};
    const bookmark& s = c.reversed ? end : start;
    const bookmark& e = c.reversed ? start : end;
    // The inline rows go through for_each_block_in_range in spite of its name. With these
    // arguments it hands over b, u and i but neither paragraph.
    bool result = c.inline_only ? html::behavior::for_each_block_in_range(p.v(), s, e, log, false, p.at(u"r"))
                                : html::behavior::for_each_element_in_range(s, e, log);
    EXPECT_EQ(log.out, c.visited) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
  walk_visit_log none;
  // An unset bookmark at either end makes a walk answer false without calling the visitor. Both
  // calls share one log, so the single check that it is empty covers them both.
  EXPECT_FALSE(html::behavior::for_each_element_in_range(start, bookmark(), none));
  EXPECT_FALSE(html::behavior::for_each_block_in_range(p.v(), bookmark(), end, none, true, p.at(u"r")));
  EXPECT_EQ(none.out, "");
  // A skip at the start's element that reaches the end ends the walk there.
  walk_visit_log skip_first{"a", "", ""};
  // The end lies in i, which is inside a, so skipping the content of a jumps over the end itself.
  // The walk must not run on to c in search of an end it has already passed.
  EXPECT_FALSE(html::behavior::for_each_element_in_range(start, p.in_text(u"i", 1), skip_first));
  EXPECT_EQ(skip_first.out, "a");
}

TEST(SelectionWalkers, EnclosingInlineElementStopsAtTheRoot) {
  // The span s is a block by style inside the inline b, which makes the two kinds of climb differ:
  // by tree parents s finds b, by layout parents it finds nothing. The element top sits directly
  // in the root, with no paragraph between.
  walk_page p("<p id=p><b id=b><span id=s style='display:block'><i id=i>x</i></span></b></p><b id=top>y</b>");
  struct {
    const char* name;
    const html::node* n;
    const char* expected;
    const char* by_layout_parents;
  } cases[] = {
      {"a text in an inline element", p.at(u"i")->child(0).ptr(), "i", "i"},
      // Layout lays the block out beside the inline element, not in it.
      {"a block inside an inline element", p.at(u"s"), "b", ""},
      {"a paragraph", p.at(u"p"), "", ""},
      {"a loose inline run of the root", p.at(u"top")->child(0).ptr(), "top", "top"},
  };
  for (const auto& c : cases) {
    // A null answer is turned into an empty string, so that "no inline element up to the root" can
    // stand in the table like any other result.
    element* e = html::behavior::enclosing_inline_element(p.v(), c.n, p.at(u"r"), false);
    EXPECT_EQ(e ? walked_id(e) : "", c.expected) << c.name;
    e = html::behavior::enclosing_inline_element(p.v(), c.n, p.at(u"r"), true);
    EXPECT_EQ(e ? walked_id(e) : "", c.by_layout_parents) << c.name << " (layout parents)";
  }
}

TEST(SelectionWalkers, MultiCellSelectionVisitsCellsByChildPosition) {
  // The first row has two cells for three columns. With columns 1 and 2 selected, children 1 and 2
  // of each row are looked up: the first row gives c01 and nothing more, the second c11 and c12.
  walk_page p(
      "<table id=t><tr><td id=c00>a</td><td id=c01 colspan=2>b</td></tr>"
      "<tr><td id=c10>c</td><td id=c11>d</td><td id=c12>e</td></tr></table>");
  struct {
    const char* name;
    const char16_t* anchor;
    const char16_t* caret;
    const char* visited;
  } cases[] = {
      {"the whole table: a row without a third cell has nothing there", u"c00", u"c12", "c00 c01 c10 c11 c12"},
      {"columns 1 and 2: the wide cell is the row's second child", u"c01", u"c12", "c01 c11 c12"},
  };
  for (const auto& c : cases) {
    auto s = p.select(p.at(c.anchor)->make_start_position(), p.at(c.caret)->make_end_position());
    // The type is asserted first because the visits expected below hold for a cell selection; with
    // another type the log would say nothing about the lookup by child position.
    ASSERT_EQ(s->selection_type(p.v()), html::selection_ctx::type_cells) << c.name;
    walk_visit_log log;
    EXPECT_FALSE(html::behavior::for_each_selected_range(p.v(), *s, log)) << c.name;
    EXPECT_EQ(log.out, c.visited) << c.name;
  }
}

TEST(SelectionWalkers, SpanLookupsStopBelowTheTextBlock) {
  // Both p1 and b1 carry class x. The row that asks for a p with that class therefore fails
  // because the search ends below the text block, not because the attribute differs.
  walk_page p("<p id=p1 class=x><b id=b1 class=x>bold <i id=i1>it</i></b></p><p id=p2><span id=s lang=en>s</span></p>");
  auto in_italic = p.select(p.in_text(u"i1", 1), p.in_text(u"i1", 1));
  // The element s does not enclose the start of this selection, so finding it takes a walk along
  // the range and not just a climb from the caret.
  auto across = p.select(p.in_text(u"i1", 1), p.in_text(u"s", 1));
  uint32_t b = uint32_t(html::intern_tag_name("b", false)), span = uint32_t(html::intern_tag_name("span", false)), tp = html::tag::id_p;
  uint32_t cls = html::attribute_id_of_cstr("class"), lang = html::attribute_id_of_cstr("lang");
  struct {
    const char* name;
    html::selection_ctx* sel;
    std::vector<uint32_t> tags;
    std::vector<std::pair<uint32_t, const char16_t*>> wanted;
    const char* found;
  } cases[] = {
      {"the bold around the caret", in_italic.ptr(), {b}, {}, "b1"},
      {"with its class", in_italic.ptr(), {b}, {{cls, u"x"}}, "b1"},
      {"another class", in_italic.ptr(), {b}, {{cls, u"y"}}, ""},
      {"an empty value asks presence", in_italic.ptr(), {b}, {{cls, u""}}, "b1"},
      {"a missing attribute", in_italic.ptr(), {b}, {{lang, u""}}, ""},
      {"the text block itself is not found", in_italic.ptr(), {tp}, {{cls, u"x"}}, ""},
      {"a span further on in the range", across.ptr(), {span}, {{lang, u"en"}}, "s"},
      {"-1 as the unknown tag matches nothing here", in_italic.ptr(), {0xFFFFFFFFu}, {}, ""},
  };
  for (const auto& c : cases) {
    html::attribute_list wanted;
    for (const auto& [name, value] : c.wanted) wanted.items.push({name, tool::ustring(value)});
    element* e = html::behavior::find_span_element(p.v(), *c.sel, tag_list(c.tags.data(), c.tags.size()), wanted);
    EXPECT_EQ(e ? walked_id(e) : "", c.found) << c.name;
  }
  // With both ends unset there is no place to search from, and the answer is null.
  EXPECT_EQ(html::behavior::find_span_element(p.v(), *p.select(bookmark(), bookmark()), tag_list(&b, 1), {}), nullptr);
}

TEST(SelectionWalkers, SelectorLookupsAroundTheSelection) {
  walk_page p("<ul id=u><li id=l1>one</li><li id=l2>two</li></ul><ol id=o><li id=l3>three</li></ol><pre id=pre>x</pre>");
  element* scope = p.at(u"r");
  // The range starts in l1 and ends in l3, so l2 lies wholly between them and three items are
  // touched.
  auto two_items = p.select(p.in_text(u"l1", 1), p.in_text(u"l3", 1));
  auto in_pre = p.select(p.in_text(u"pre", 0), p.in_text(u"pre", 0));
  // Both l1 and l2 match this selector; the one that comes first in the document is returned.
  EXPECT_EQ(walked_id(html::behavior::find_element_by_selector(p.v(), *two_items, scope, u"ul>li")), "l1");
  EXPECT_EQ(walked_id(html::behavior::find_element_by_selector(p.v(), *two_items, scope, u"ol>li")), "l3");
  EXPECT_EQ(walked_id(html::behavior::find_element_by_selector(p.v(), *in_pre, scope, u"pre")), "pre");
  EXPECT_EQ(html::behavior::find_element_by_selector(p.v(), *in_pre, scope, u"ul>li"), nullptr);
  // A selector that cannot be parsed gives null, the same answer as one that matches nothing.
  EXPECT_EQ(html::behavior::find_element_by_selector(p.v(), *two_items, scope, u"li)("), nullptr);
  // The scope itself is never the answer.
  EXPECT_EQ(html::behavior::find_element_by_selector(p.v(), *in_pre, scope, u"div"), nullptr);
  tool::array<tool::handle<element>> items;
  // The result tells whether anything was collected. The items arrive in document order across
  // both lists, l2 included although neither end lies in it.
  EXPECT_TRUE(html::behavior::collect_elements_by_selector(p.v(), *two_items, scope, u"ul>li, ol>li", items));
  std::string ids;
  for (const auto& e : items) ids += (ids.empty() ? "" : " ") + walked_id(e.ptr());
  EXPECT_EQ(ids, "l1 l2 l3");
  tool::array<tool::handle<element>> none;
  EXPECT_FALSE(html::behavior::collect_elements_by_selector(p.v(), *in_pre, scope, u"dl>dd,dl>dt", none));
}

TEST(SelectionWalkers, TextBlockOfAndTagLists) {
  walk_page p(
      "<ul id=u><li id=li><b id=b>x</b></li></ul><p id=p><i id=i>y</i></p>"
      "<table><tr><td id=td><em id=em>z</em></td></tr></table><div id=d><li id=li2><p id=p2><b id=b2>w</b></p></li></div>"
      "<img id=img src=none.png>");
  struct {
    const char* name;
    const char16_t* id;
    const char* expected;
  } cases[] = {
      {"a list item", u"b", "li"},
      {"a list container before any block", u"u", ""},
      {"inside a paragraph", u"i", "p"},
      {"a cell", u"em", "td"},
      {"a paragraph in an item outside a list", u"b2", "p2"},
      {"an empty element's content code is not below 2", u"img", "r"},
      {"the root", u"r", "r"},
  };
  for (const auto& c : cases) {
    // The search begins with the element itself, so r answers r. From u it gives null and does not
    // fall back to the root, because a list container is met before any block.
    element* e = html::behavior::text_block_of(p.at(c.id), p.at(u"r"));
    EXPECT_EQ(e ? walked_id(e) : "", c.expected) << c.name;
  }

  // The reserved ids 0, 0xFFFFFFFF and 0xFFFFFFFE meet one another although the numbers differ,
  // while ordinary ids such as 32 meet by equality. An empty list meets nothing, not even 0.
  struct {
    std::vector<uint32_t> a, b;
    bool meet;
  } lists[] = {
      {{1, 2}, {3}, false},          {{32}, {5, 32}, true},           {{0xFFFFFFFFu}, {0}, true},
      {{0xFFFFFFFEu}, {0xFFFFFFFFu}, true}, {{}, {0}, false},          {{0}, {0xFFFFFFFEu, 7}, true},
  };
  for (const auto& l : lists)
    EXPECT_EQ(html::behavior::contains_any(tag_list(l.a.data(), l.a.size()), tag_list(l.b.data(), l.b.size())), l.meet)
        << l.a.size() << " / " << l.b.size();
  for (uint32_t t : {html::tag::id_ul, html::tag::id_ol, html::tag::id_menu, html::tag::id_dir})
    EXPECT_TRUE(html::behavior::is_list_container(t)) << t;
  // A definition list does not count as a list container here, so a caller that means those too
  // has to test for dl itself.
  EXPECT_FALSE(html::behavior::is_list_container(html::tag::id_dl));
}

}  // namespace
