// The style walk's chain of ancestors: with its filter, selectors match exactly the elements
// they match without it, and lists count the same levels, on trees with popups, visited in
// document order and shuffled, across attribute changes; and a deep tree styles in time linear
// in its depth.
#include "html/css/style_ancestors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "support/thread_cpu_time.h"

namespace {

using html::element;

tool::handle<html::style_def> selector_of(const std::u16string& text) {
  static tool::handle<html::style_bag> bag = new html::style_bag();
  html::css_scanner s(tool::wchars(text.data(), text.size()), tool::string(), 1);
  html::style_def_list list;
  html::parse_selector_list(bag.ptr(), s, list);
  return list.length() == 1 ? list[0] : nullptr;
}

void in_document_order(element* e, std::vector<element*>& out) {
  out.push_back(e);
  for (element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) in_document_order(c, out);
}

// A tree of 300 elements of a few tags, classes and ids, some of them popups owned elsewhere.
html::element_handle random_tree(std::mt19937& rng) {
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
    if (rng() % 20 == 0) {
      c->state |= html::state::popup;
      c->set_parent(all[rng() % all.size()]);
    }
    all.push_back(c.ptr());
  }
  return root;
}

int lists_up_the_parents(element* e) {
  int n = 0;
  for (; e; e = e->parent()) n += e->tag == html::tag::id_ul || e->tag == html::tag::id_ol || e->tag == html::tag::id_dir;
  return n;
}

TEST(StyleAncestors, TheFilterKeepsWhatSelectorsMatch) {
  const std::u16string selectors[] = {
      u"div p",         u"ul li",        u"ol ul li",   u".a span",         u"#x .b",           u"section > p b",
      u"div.a > ul li", u"#y ~ p span",  u"li + li b",  u".c .d .a",        u"ol *",            u"#z #x",
      u"div p:not(.a)", u"ul > li > ul", u"p > b ~ b",  u".b + .a > span",  u"* > .c",          u"section.b.c li"};
  std::mt19937 rng(7);
  for (int tree = 0; tree < 4; ++tree) {
    html::element_handle root = random_tree(rng);
    std::vector<element*> order;
    in_document_order(root.ptr(), order);
    for (int pass = 0; pass < 3; ++pass) {
      // Shuffled, and then with classes changed: the chain follows whatever comes.
      if (pass > 0) std::shuffle(order.begin(), order.end(), rng);
      if (pass == 2)
        for (int i = 0; i < 10; ++i) order[rng() % order.size()]->attributes.set(html::attribute::id_class, u"a c");
      for (element* e : order)
        ASSERT_EQ(html::style_ancestors::of(*e).list_nesting(*e), lists_up_the_parents(e)) << "tree " << tree;
      for (const std::u16string& text : selectors) {
        tool::handle<html::style_def> s = selector_of(text);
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
  std::string markup = page(depth);
  double start = test_support::thread_cpu_seconds();
  layout_test::laid_out r = layout_test::load(markup, 800, 600);
  return test_support::thread_cpu_seconds() - start;
}

std::string nested_lists(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "<ul><li>x";
  for (int i = 0; i < depth; ++i) s += "</li></ul>";
  return s;
}

std::string divs_under_absent_names(int depth) {
  std::string s = "<style>.absent div, #absent div, ol div { color: red }</style>";
  for (int i = 0; i < depth; ++i) s += "<div class=c>";
  for (int i = 0; i < depth; ++i) s += "</div>";
  return s;
}

// The master sheet's "ol ul", "dir ul" and "dl ul" climbed every ancestor of every list, as the
// list level did: 16,000 nested lists took seconds.
TEST(StyleAncestors, DeepTreesStyleInLinearTime) {
  const struct {
    const char* name;
    std::string (*page)(int);
  } shapes[] = {{"nested lists", nested_lists}, {"divs under rules naming what no ancestor has", divs_under_absent_names}};
  for (const auto& shape : shapes) {
    auto run = [&](int depth) { return styled_seconds(shape.page, depth); };
    std::array<double, 3> t =
        test_support::least_times_until_held(run, {1000, 2000, 4000}, [](const auto& t) { return test_support::grows_linearly(t); });
    EXPECT_TRUE(test_support::grows_linearly(t))
        << shape.name << ": " << t[0] << " s at 1,000 levels, " << t[1] << " s at 2,000, " << t[2] << " s at 4,000";
  }
}

}  // namespace
