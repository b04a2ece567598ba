// Patching element trees to match vnodes: keyed lists reordered, thinned and grown against a
// model of which elements must survive (by the keyed walk and by the kid-by-kid walk), text
// updated in place, matching by tag, key, type and component code, component props kept across
// re-renders, array patches, and elements whose behavior keeps its children.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "reactor_fixture.h"

namespace reactor_test {
namespace {

// The JSX of a keyed list of the keys, with a trailing text kid when `tail` is set (which
// makes the patch take the kid-by-kid walk).
std::string keyed_list(const std::vector<int>& keys, bool tail) {
  std::string out = "<ul id='list'>{[";
  for (int k : keys) out += "<li key='k" + std::to_string(k) + "'>" + std::to_string(k) + "</li>,";
  out += tail ? "'tail']}</ul>" : "]}</ul>";
  return out;
}

// Patches the list from `before` to `after` and checks the model: children in the new order,
// every element whose key stays is the element it was, and the others are new.
void expect_keyed_patch(reactor_page& page, const std::vector<int>& before, const std::vector<int>& after, bool tail) {
  std::string label = "tail=" + std::to_string(tail) + " after=";
  for (int k : after) label += std::to_string(k) + " ";
  page.eval(("patch('root', <div id='root'>" + keyed_list(before, tail) + "</div>)").c_str());
  html::element* list = page.at("list");
  ASSERT_TRUE(list) << label;
  std::vector<html::node*> old_children;
  for (const html::node_handle& n : list->children) old_children.push_back(n.ptr());
  page.eval(("patch('root', <div id='root'>" + keyed_list(after, tail) + "</div>)").c_str());
  ASSERT_EQ(page.at("list"), list) << label;
  ASSERT_EQ(list->children.length(), after.size() + (tail ? 1 : 0)) << label;
  for (size_t i = 0; i < after.size(); ++i) {
    html::node* n = list->children[i].ptr();
    ASSERT_TRUE(n->is_element()) << label;
    EXPECT_EQ(dom_test::utf8(static_cast<html::element*>(n)->attributes.get(html::attribute::id_key).to_slice()),
              "k" + std::to_string(after[i]))
        << label;
    auto was = std::find(before.begin(), before.end(), after[i]);
    bool reused = was != before.end() && old_children[size_t(was - before.begin())] == n;
    EXPECT_EQ(reused, was != before.end()) << label << " key " << after[i];
  }
}

TEST(ReactorPatch, KeyedListsKeepTheirElementsWhicheverWalkRuns) {
  reactor_page page("<div id=root></div>");
  std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> reversed(ten.rbegin(), ten.rend());
  std::vector<int> thinned = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> inserted = {0, 1, 2, 3, 4, 42, 5, 6, 7, 8, 9};
  std::mt19937 random(44);
  for (bool tail : {false, true}) {
    expect_keyed_patch(page, ten, reversed, tail);
    expect_keyed_patch(page, ten, thinned, tail);
    expect_keyed_patch(page, ten, inserted, tail);
    expect_keyed_patch(page, ten, {}, tail);
    for (int round = 0; round < 12; ++round) {
      std::vector<int> after = ten;
      std::shuffle(after.begin(), after.end(), random);
      after.resize(random() % 11);
      for (int extra = 0, n = int(random() % 4); extra < n; ++extra)
        after.insert(after.begin() + long(random() % (after.size() + 1)), 20 + extra);
      expect_keyed_patch(page, ten, after, tail);
    }
  }
}

TEST(ReactorPatch, ChildrenAreMatchedByTagKeyTypeAndText) {
  reactor_page page("<div id=root></div>");
  reactor_test::expect_evals(page, {
      {"build(<div id='t'>a<b>x</b><span/></div>); var t = kids('t'); patch('t', <div id='t'>c<b>y</b><span/></div>);"
       "var now = kids('t'); [t[0] === now[0], t[1] === now[1], tree('t')].join()",
       "true,true,\"c\" b(\"y\") span"},
      {"patch('t', <div id='t'><span/><b>y</b></div>); tree('t')", "span b(\"y\")"},
      {"var before = kids('t'); patch('t', <div id='t'><p/><b>y</b><i/><i/></div>);"
       "var after = kids('t'); [before[0] === after[0], before[1] === after[1], tree('t')].join()",
       "false,true,p b(\"y\") i i"},
      {"patch('t', <div id='t'><p/></div>); tree('t')", "p"},
      {"build(<div id='f'><input type='text'/><input type='radio'/></div>); var f = kids('f');"
       "patch('f', <div id='f'><input type='radio'/></div>); kids('f')[0] === f[1]",
       "true"},
      {"build(<div id='g'><input key='k' type='text'/></div>); var g = kids('g');"
       "patch('g', <div id='g'><input key='k' type='radio'/></div>); kids('g')[0] === g[0]",
       "true"},
      {"patch('t', [<em/>, 'x']) === null || tree('t')", "em \"x\""},
      {"patch('t', <div id='t' title='kept'/>) !== null && tree('root').indexOf('div#t[title=\\\"kept\\\"]') >= 0", "true"},
  });
}

TEST(ReactorPatch, ComponentsMatchByCodeAndKeyAndKeepTheirProps) {
  reactor_page page("<div id=root></div>");
  page.eval("var made = 0, renders = 0;"
            "function make() { return class Row { constructor() { made++ } render(p) { renders++; return <li class='row'>{p.text}</li> } } }"
            "var A = make(), B = make();"
            "build(<ul id='u'><A key='1' text='one'/><A key='2' text='two'/></ul>);");
  EXPECT_EQ(page.tree("u"), "li.row[key=\"1\"](\"one\") li.row[key=\"2\"](\"two\")");
  // Another class of the same code keeps the element and makes a new instance; a plain li of
  // the same tag never matches a component's element.
  reactor_test::expect_evals(page, {
      {"var before = kids('u'); patch('u', <ul id='u'><B key='2' text='deux'/><li key='1'>plain</li></ul>);"
       "var after = kids('u'); [after[0] === before[1], made, tree('u')].join()",
       "false,3,li.row[key=\"2\"](\"deux\") li[key=\"1\"](\"plain\")"},
  });
  page.settle();
  page.eval("class Card { render() { return <section class='own'>{this.n || 0}</section> } }"
            "build(<Card id='c' name='nm' class='wide'/>);");
  EXPECT_EQ(page.tree("root").substr(page.tree("root").find("section")), "section#c.own.wide[name=\"nm\"](\"0\")");
  page.eval("document.getElementById('c').n = 5; update('c');");
  page.settle();
  EXPECT_EQ(page.tree("root").substr(page.tree("root").find("section")), "section#c.own.wide[name=\"nm\"](\"5\")")
      << "a re-render keeps the component's id, name and class on the root";
}

// A behavior that keeps its element's children to itself.
class keeping_ctl : public html::ctl {};

TEST(ReactorPatch, AnElementWhoseBehaviorKeepsItsChildrenIsLeftAlone) {
  reactor_page page("<div id=root><p id=kept><b>mine</b></p></div>");
  html::element* kept = page.at("kept");
  ASSERT_TRUE(kept);
  kept->attach_behavior(page.view.ptr(), new keeping_ctl());
  page.eval("patch('kept', <p id='kept' title='t'><i>theirs</i></p>)");
  EXPECT_EQ(dom_test::describe(kept), "p#kept[title=\"t\"](b(\"mine\"))");
}

TEST(ReactorPatch, DeepPatchesEndInARangeError) {
  reactor_page page("<div id=root></div>");
  reactor_test::expect_evals(page, {
      {"var v = <b/>; for (let i = 0; i < 400; i++) v = <i>{v}</i>; build(<div id='d'>{v}</div>) && 1", "1"},
      {"var w = <b/>; for (let i = 0; i < 100000; i++) w = JSX('i', null, [w]);"
       "try { patch('d', <div id='d'>{w}</div>) } catch (e) { e.name + ': ' + e.message }",
       "RangeError: vnode tree too deep"},
  });
}

}  // namespace
}  // namespace reactor_test
