#include "html/dom/element.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "html/markup/attribute_names.h"
#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/markup/name_registries.h"
#include "html/style/style.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/view/view.h"

namespace html {
namespace {

TEST(Element, UidsCountDownFromTheFirstNodeOfTheProcess) {
  // The default element built at start-up is the process's first node.
  EXPECT_EQ(default_element()->uid(), ~1000);
  element_handle a(new element(44)), b(new element(44));
  EXPECT_EQ(b->uid(), a->uid() - 1);
}

TEST(Element, UidsFromManyThreadsAreDistinct) {
  std::vector<std::vector<int32_t>> seen(4);
  std::vector<std::thread> threads;
  for (auto& ids : seen)
    threads.emplace_back([&ids] {
      for (int i = 0; i < 2000; ++i) ids.push_back(next_node_uid());
    });
  for (auto& t : threads) t.join();
  std::set<int32_t> all;
  for (auto& ids : seen) all.insert(ids.begin(), ids.end());
  EXPECT_EQ(all.size(), 8000u);
}

TEST(Element, DebugNameAndShortSelector) {
  init_name_registries(true);
  struct {
    const char16_t* id;
    const char16_t* classes;
    const char* debug;
    const char16_t* selector;
  } cases[] = {
      {nullptr, nullptr, "Element(DIV)", u"DIV"},
      {u"main", u"a b", "Element(DIV#main.a.b)", u"DIV#main.a b"},
      {nullptr, u" ", "Element(DIV.)", u"DIV. "},
      {nullptr, u"a ", "Element(DIV.a)", u"DIV.a "},
      {nullptr, u"a  b", "Element(DIV.a..b)", u"DIV.a  b"},
  };
  for (auto& c : cases) {
    element_handle e(new element(tag::id_div));
    if (c.id) e->attributes.set(attribute::id_id, tool::ustring(c.id));
    if (c.classes) e->attributes.set(attribute::id_class, tool::ustring(c.classes));
    EXPECT_STREQ(e->get_debug_name().c_str(), c.debug);
    EXPECT_TRUE(e->get_short_selector().to_slice() == tool::wchars(c.selector)) << c.debug;
  }
}

TEST(Element, UnknownTagIdsActAsTagZero) {
  element_handle e(new element(0xFFFFFFFFu));
  EXPECT_EQ(e->tag_id(), 0u);
  EXPECT_EQ(e->clone_element(false, false)->tag, 0u);
}

TEST(Element, TypeInformationFollowsTheLayoutKind) {
  element_handle e(new element(tag::id_div));
  EXPECT_STREQ(std::string(e->get_type_name().start, e->get_type_name().length).c_str(), "html.element");
  e->reclass(block_vertical::instance());
  EXPECT_TRUE(e->is_of_type(block::block_type_id()));
  EXPECT_TRUE(e->is_of_type(element::element_type_id()));
  EXPECT_TRUE(e->is_of_type(node::node_type_id()));
  void* out = nullptr;
  EXPECT_TRUE(e->query_by_type_name(tool::chars("node.html"), &out));
  EXPECT_EQ(out, static_cast<void*>(static_cast<node*>(e.ptr())));
  EXPECT_TRUE(e->query_by_type_name(tool::chars("html.block_vertical"), &out));
  EXPECT_FALSE(e->query_by_type_name(tool::chars("html.block"), &out));
}

TEST(Element, WeakLinksReadNullOnceTheElementIsGone) {
  tool::weak_handle<element> parent_link, owner_link;
  node_handle child(new text(tool::wchars(u"x")));
  {
    element_handle p(new element(tag::id_div));
    p->append_child(child, nullptr);
    parent_link = p.ptr();
    EXPECT_EQ(child->parent(), p.ptr());
  }
  EXPECT_EQ(parent_link.ptr(), nullptr);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(child->get_index(), -1);
}

TEST(Element, DisposedElementAnswersThePlaceholderStyle) {
  element_handle e(new element(tag::id_div));
  e->used_style = new style();
  e->dispose_node(nullptr);
  EXPECT_TRUE(e->is_disposed());
  EXPECT_TRUE(e->get_style(nullptr)->is_placeholder());
}

TEST(Element, SetTextWithoutViewLeavesOneTextChildLinkedOnTheNextAttach) {
  element_handle e(new element(tag::id_div));
  e->append_child(node_handle(new element(tag::id_p)), nullptr);
  e->append_child(node_handle(new element(tag::id_p)), nullptr);
  e->set_text(tool::ustring(u"hello"), nullptr);
  ASSERT_EQ(e->child_count(), 1);
  EXPECT_EQ(e->child(0)->parent(), nullptr);
  element_handle p(new element(tag::id_body));
  p->append_child(node_handle(e.ptr()), nullptr);
  EXPECT_EQ(e->child(0)->parent(), e.ptr());
  EXPECT_TRUE(e->get_text().to_slice() == tool::wchars(u"hello"));
}

TEST(Element, MergedChildrenStayLiveAndReattachedElementsAreLiveAgain) {
  element_handle root(new element(tag::id_div)), a(new element(tag::id_p)), b(new element(tag::id_p));
  element_handle moved(new element(tag::id_div));
  root->append_child(node_handle(a.ptr()), nullptr);
  root->append_child(node_handle(b.ptr()), nullptr);
  b->append_child(node_handle(moved.ptr()), nullptr);
  view v;
  a->merge_with_next_sibling(&v);
  EXPECT_TRUE(b->is_disposed());
  EXPECT_EQ(moved->parent(), a.ptr());
  EXPECT_FALSE(moved->is_disposed()) << "children move over live";

  b->append_child(node_handle(new text(tool::wchars(u"x"))), nullptr);
  root->append_child(node_handle(b.ptr()), nullptr);
  EXPECT_FALSE(b->is_disposed()) << "an element inserted again is live again";
}

TEST(Element, LanguageInheritedUpToTheDocumentComesFromItsView) {
  struct french_view : view {
    tool::ustring get_lang() const override { return tool::ustring(u"fr"); }
  };
  tool::handle<french_view> v(new french_view());
  tool::handle<document> d(new document(tool::wchars(u"file:///a.htm"), tag::id_html));
  d->attach_view(v.ptr());
  element_handle body(new element(tag::id_body)), p(new element(tag::id_p));
  d->append_child(node_handle(body.ptr()), nullptr);
  body->append_child(node_handle(p.ptr()), nullptr);
  EXPECT_TRUE(p->get_lang().to_slice() == tool::wchars(u"fr"));
  element_handle german(new element(tag::id_div)), q(new element(tag::id_p));
  german->attributes.set(attribute::id_lang, tool::ustring(u"DE"));
  d->append_child(node_handle(german.ptr()), nullptr);
  german->append_child(node_handle(q.ptr()), nullptr);
  EXPECT_TRUE(q->get_lang().to_slice() == tool::wchars(u"de")) << "an element's own attribute comes first";
}

// A page without a language or theme caches that answer on the elements that asked, and a
// value set later on an ancestor reaches them, with a view or without one.
TEST(Element, LanguageAndThemeSetAfterAnEmptyReadingReachDescendants) {
  struct reading {
    const char* name;
    int attribute;
    tool::ustring (element::*get)() const;
  } readings[] = {{"lang", attribute::id_lang, &element::get_lang}, {"theme", attribute::id_theme, &element::get_theme}};
  for (const reading& r : readings)
    for (bool with_view : {true, false}) {
      SCOPED_TRACE(std::string(r.name) + (with_view ? " with a view" : " without a view"));
      tool::handle<view> v(with_view ? new view() : nullptr);
      tool::handle<document> d(new document(tool::wchars(u"file:///a.htm"), tag::id_html));
      if (v) d->attach_view(v.ptr());
      element_handle body(new element(tag::id_body)), div(new element(tag::id_div)), p(new element(tag::id_p));
      d->append_child(node_handle(body.ptr()), nullptr);
      body->append_child(node_handle(div.ptr()), nullptr);
      div->append_child(node_handle(p.ptr()), nullptr);
      EXPECT_TRUE(((*p).*r.get)().is_empty());
      EXPECT_TRUE(((*div).*r.get)().is_empty()) << "the cached empty answer reads as empty";
      body->set_attribute(r.attribute, u"fi", v.ptr());
      EXPECT_TRUE(((*p).*r.get)().to_slice() == tool::wchars(u"fi"));
    }
}

// An element that read an empty language or theme and is then moved under an ancestor that has
// one reads that ancestor's.
TEST(Element, AMovedElementReadsItsNewAncestorsLanguageAndTheme) {
  for (bool with_view : {true, false}) {
    SCOPED_TRACE(with_view ? "with a view" : "without a view");
    tool::handle<view> v(with_view ? new view() : nullptr);
    tool::handle<document> d(new document(tool::wchars(u"file:///a.htm"), tag::id_html));
    if (v) d->attach_view(v.ptr());
    element_handle body(new element(tag::id_body)), plain(new element(tag::id_div)), marked(new element(tag::id_div));
    element_handle p(new element(tag::id_p));
    marked->attributes.set(attribute::id_lang, tool::ustring(u"fi"));
    marked->attributes.set(attribute::id_theme, tool::ustring(u"dark"));
    d->append_child(node_handle(body.ptr()), nullptr);
    body->append_child(node_handle(plain.ptr()), nullptr);
    body->append_child(node_handle(marked.ptr()), nullptr);
    plain->append_child(node_handle(p.ptr()), nullptr);
    EXPECT_TRUE(p->get_lang().is_empty());
    EXPECT_TRUE(p->get_theme().is_empty());
    p->remove_from_parent(false, v.ptr());
    marked->append_child(node_handle(p.ptr()), nullptr);
    EXPECT_TRUE(p->get_lang().to_slice() == tool::wchars(u"fi"));
    EXPECT_TRUE(p->get_theme().to_slice() == tool::wchars(u"dark"));
  }
}

TEST(LayoutData, DefaultRecordIsUnmeasuredAndBlockRecordsListLayoutChildren) {
  layout_data* d = layout_data::default_data();
  EXPECT_EQ(d->min_content_width, layout_data::unset);
  EXPECT_EQ(d->extent_height, layout_data::unset);
  EXPECT_FALSE(d->has_settled_size());

  tool::handle<block_layout_data> data(new block_layout_data());
  data->min_content_width = data->min_content_height = data->max_content_width = 10;
  EXPECT_FALSE(data->has_settled_size());
  data->max_content_height = 10;
  EXPECT_TRUE(data->has_settled_size());

  element_handle owner(new element(tag::id_div)), a(new element(tag::id_p)), b(new element(tag::id_p));
  owner->append_child(node_handle(a.ptr()), nullptr);
  data->append_layout_child(nullptr, owner.ptr(), a.ptr());
  data->append_layout_child(nullptr, owner.ptr(), b.ptr());
  EXPECT_EQ(b->parent(), owner.ptr()) << "a child without a parent gets the owner";
  EXPECT_EQ(data->next_layout_child(a.ptr()), b.ptr());
  EXPECT_EQ(data->next_layout_child(b.ptr()), nullptr);
  EXPECT_EQ(data->previous_layout_child(a.ptr()), nullptr);
  EXPECT_FALSE(data->has_settled_size()) << "adding a child asks for a new measure";

  element_handle other(new element(tag::id_div));
  a->set_parent(other.ptr());
  EXPECT_EQ(a->get_layout_parent(), other.ptr());
  data->reset_layout();
  EXPECT_EQ(a->get_layout_parent(), owner.ptr()) << "after a reset the DOM parent answers again";
  EXPECT_TRUE(data->layout_children.is_empty());
}

}  // namespace
}  // namespace html
