// Restyling: what a changed style asks of the view, read from the recording view, the behavior
// lists, generated pseudo-elements, and the invalidations of attribute changes.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl_factory.h"
#include "html/dom/styled_page.h"
#include "html/layout/box_tree_dump.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/style/css_content.h"

namespace {

using dom_test::styled_page;

const char* restyle_sheet =
    "<style>"
    "p, div { display: block } .red { color: red } .gone { display: none } .wide { width: 50px }"
    "#pos { position: absolute; left: 1px } #pos.moved { left: 9px }"
    "p:checked { color: blue } [data-k=on] { font-size: 30pt }"
    "p:disabled { color: gray } p:lang(de) { color: green }"
    "</style>";

// Changes the element without notifications, restyles it through the view's queue and answers
// what the restyle asked of the view.
std::string restyled(styled_page& page, html::element* e) {
  page.view->log.clear();
  e->request_restyle(page.view.ptr());
  page.view->on_idle();
  return page.view->take();
}

TEST(ElementRestyle, UpdateKindsOfStyleChanges) {
  struct row {
    const char* name;
    const char* target;
    void (*change)(html::element*);
    const char* expected;
  } rows[] = {
      {"colour", "t", [](html::element* e) { e->attributes.set(html::attribute::id_class, u"red"); }, "repaint html"},
      {"display", "t", [](html::element* e) { e->attributes.set(html::attribute::id_class, u"gone"); },
       "update p#t 5; update div#box 5"},
      {"width", "t", [](html::element* e) { e->attributes.set(html::attribute::id_class, u"wide"); }, "update p#t 4"},
      {"left of a positioned element", "pos",
       [](html::element* e) { e->attributes.set(html::attribute::id_class, u"moved"); }, "repaint html; update p#pos 3"},
      {"a state bit", "t", [](html::element* e) { e->state |= html::state::checked; }, "repaint html"},
      {"an attribute a rule selects on", "t",
       [](html::element* e) { e->attributes.set(html::attribute_id_of_cstr("data-k"), u"on"); }, "update p#t 5"},
      {"lang", "box",
       [](html::element* e) { e->set_attribute(html::attribute::id_lang, u"de", e->get_owner_document()->get_document_view()); },
       "repaint html; repaint html"},
      {"disabled on an ancestor", "box",
       [](html::element* e) { e->set_attribute(html::attribute::id_disabled, u"", e->get_owner_document()->get_document_view()); },
       "repaint html; repaint html"},
  };
  for (const row& r : rows) {
    styled_page page(std::string(restyle_sheet) + "<div id=box><p id=t>x</p><p id=pos>y</p></div>");
    page.style_all();
    page.view->record_repaints = true;
    html::element* e = page.at(r.target);
    r.change(e);
    EXPECT_EQ(restyled(page, e), r.expected) << r.name;
  }
}

TEST(ElementRestyle, EachElementIsStyledOnce) {
  styled_page page(std::string(restyle_sheet) + "<div id=box><p id=t>x</p><p id=u>y</p></div>");
  page.style_all();
  html::element* box = page.at("box");
  html::element* u = page.at("u");
  const html::style* before = u->used_style.ptr();
  box->attributes.set(html::attribute::id_class, u"red");
  box->restyle_now(page.view.ptr());
  EXPECT_FALSE(u->used_style->is_placeholder());
  EXPECT_NE(u->used_style.ptr(), before) << "the children inherit the new colour";
  EXPECT_EQ(page.property("u", "color"), "rgb(255,0,0)");
  const html::style* after = u->used_style.ptr();
  page.view->on_idle();
  EXPECT_EQ(u->used_style.ptr(), after) << "the queue does not redo what restyling now did";
}

TEST(ElementRestyle, AttributeChangesInvalidate) {
  styled_page page(std::string(restyle_sheet) + "<div id=box lang=en><p id=t>x</p><p id=t2>z</p></div>");
  page.style_all();
  html::element* box = page.at("box");
  html::element* t = page.at("t");
  EXPECT_EQ(t->get_lang(), u"en");
  box->set_attribute(html::attribute::id_lang, u"de", page.view.ptr());
  EXPECT_EQ(t->get_lang(), u"de") << "the cached language of the subtree was forgotten";
  // "disabled" on an ancestor: descendants read their inherited states again.
  EXPECT_FALSE(t->is_disabled());
  box->set_attribute(html::attribute::id_disabled, u"", page.view.ptr());
  EXPECT_TRUE(box->has_state(html::state::disabled));
  EXPECT_TRUE(t->is_disabled());
  box->remove_attribute(html::attribute::id_disabled, page.view.ptr());
  EXPECT_FALSE(t->is_disabled());
  // An attribute a rule selects on restyles the element.
  page.view->log.clear();
  t->set_attribute(html::attribute_id_of_cstr("data-k"), u"on", page.view.ptr());
  EXPECT_EQ(page.view->take(), "update p#t 5") << "a deep restyle re-lays the element out";
  EXPECT_FALSE(t->set_attribute(html::attribute_id_of_cstr("data-k"), u"on", page.view.ptr())) << "same value";
  EXPECT_EQ(page.view->take(), "");
  EXPECT_EQ(page.property("t", "font-size"), "30pt");
}

TEST(ElementRestyle, IdsFollowIdChanges) {
  styled_page page("<div id=a>x</div><p id=b>y</p>");
  html::element* a = page.at("a");
  EXPECT_EQ(page.doc->find_by_id(u"a"), a);
  a->set_attribute(html::attribute::id_id, u"c", page.view.ptr());
  EXPECT_EQ(page.doc->find_by_id(u"a"), nullptr) << "the old id no longer names the element";
  EXPECT_EQ(page.doc->find_by_id(u"c"), a);
  a->remove_attribute(html::attribute::id_id, page.view.ptr());
  EXPECT_EQ(page.doc->find_by_id(u"c"), nullptr);
  html::element_handle b(page.at("b"));
  EXPECT_EQ(page.doc->find_by_id(u"b"), b.ptr());
  b->remove_from_parent(false, page.view.ptr());
  EXPECT_EQ(page.doc->find_by_id(u"b"), nullptr) << "an element that left the document";
}

// A behavior that records its attachment in a shared log.
std::string behavior_log;

class named_behavior : public html::ctl {
public:
  explicit named_behavior(const char* n) : name_(n) {}
  tool::string get_name() const override { return tool::string(name_); }
  bool attach(html::view*, html::element*) override { return behavior_log += "+" + std::string(name_), true; }
  void detach(html::view*, html::element*) override { behavior_log += "-" + std::string(name_); }

private:
  const char* name_;
};

class named_factory : public html::ctl_factory {
public:
  explicit named_factory(const char* n) : name_(n) {}
  tool::handle<html::ctl> create(html::element*) override { return new named_behavior(name_); }

private:
  const char* name_;
};

TEST(ElementRestyle, BehaviorListsAttachAndDetachByName) {
  for (const char* n : {"test-a", "test-b", "test-c"}) html::register_ctl_factory(tool::chars(n), new named_factory(n));
  styled_page page(
      "<style>.ab { behavior: test-a test-b } .bc { behavior: test-b test-c } .none { behavior: none }</style>"
      "<div id=d class=ab>x</div>");
  behavior_log.clear();
  page.style_all();
  EXPECT_EQ(behavior_log, "+test-a+test-b");
  html::element* d = page.at("d");
  struct row {
    const char16_t* cls;
    const char* expected;
  } rows[] = {{u"bc", "-test-a+test-c"}, {u"none", "-test-c-test-b"}};
  for (const row& r : rows) {
    behavior_log.clear();
    d->attributes.set(html::attribute::id_class, r.cls);
    restyled(page, d);
    EXPECT_EQ(behavior_log, r.expected);
  }
}

TEST(ElementRestyle, ContentCreatesAndDisposesPseudoElements) {
  styled_page page("<style>p { content: \"gen\" } p.before::before { color: red }</style><p id=p class=before>x</p>");
  html::element* p = page.at("p");
  page.style_of(p);
  ASSERT_TRUE(p->generated());
  ASSERT_TRUE(p->generated()->generated_text);
  EXPECT_EQ(p->generated()->generated_text->get_text(), u"gen");
  EXPECT_TRUE(p->generated()->before);
  p->attributes.set(html::attribute::id_class, u"plain");
  restyled(page, p);
  EXPECT_FALSE(p->generated()->before) << "the rule no longer asks for ::before";
  EXPECT_TRUE(p->generated()->generated_text);
}

// The text of an element's generated content, or of one of its pseudo-elements'.
std::u16string generated_text(html::element* e) {
  html::css_content* g = e ? e->generated() : nullptr;
  if (!g || !g->generated_text) return u"(none)";
  tool::ustring t = g->generated_text->get_text();
  return std::u16string(t.to_slice().start, t.to_slice().length);
}

TEST(ElementRestyle, GeneratedContentFollowsTheAttributeItShows) {
  // No rule selects on the attributes: only the content reads them.
  const std::string markup =
      "<style>#own { content: attr(title) } #box::before { content: attr(title) }"
      "#child::after { content: parent-attr(data-n) } #other { content: attr(lang) }"
      "#list { content: \"[\" attr(title) \"]\" }</style>"
      "<div id=own title=a>x</div><div id=box title=a data-n=1><p id=child>y</p></div><div id=other>z</div>"
      "<div id=list title=a>w</div>";
  enum shown { by_target, by_before, by_child_after };
  struct row {
    const char* name;
    const char16_t* target;
    const char* attribute;
    const char16_t* value;
    shown shown_by;
    const char16_t* shown_text;
  } rows[] = {
      {"the element's own content", u"own", "title", u"b", by_target, u"b"},
      {"a pseudo-element's content", u"box", "title", u"b", by_before, u"b"},
      {"a child's pseudo-element reading the parent", u"box", "data-n", u"2", by_child_after, u"2"},
      {"an item of a content list", u"list", "title", u"b", by_target, u"[b]"},
  };
  // Each change on a page of its own, laid out and settled.
  for (const row& r : rows) {
    layout_test::laid_out page = layout_test::lay_out(markup, 400, 300);
    html::view* v = page.view.ptr();
    v->current_document = page.doc;
    v->on_idle();
    html::element* box = page.by_id(u"box");
    html::element* child = page.by_id(u"child");
    ASSERT_TRUE(box->generated() && box->generated()->before);
    ASSERT_TRUE(child->generated() && child->generated()->after);
    html::element* target = page.by_id(r.target);
    html::element* shown_by = r.shown_by == by_target ? target
                              : r.shown_by == by_before ? box->generated()->before.ptr()
                                                        : child->generated()->after.ptr();
    uint32_t id = html::attribute_id_of_cstr(r.attribute);
    EXPECT_TRUE(target->content_uses_attribute(id)) << r.name;
    target->set_attribute(id, r.value, v);
    v->on_idle();
    EXPECT_EQ(generated_text(shown_by), r.shown_text) << r.name;
    EXPECT_FALSE(box->content_uses_attribute(html::attribute_id_of_cstr("data-unused")));
    EXPECT_FALSE(child->content_uses_attribute(html::attribute_id_of_cstr("data-n"))) << "parent-attr() reads the parent";
    EXPECT_FALSE(page.by_id(u"other")->content_uses_attribute(html::attribute_id_of_cstr("title"))) << "another attribute";
    EXPECT_FALSE(page.by_id(u"list")->content_uses_attribute(html::attribute_id_of_cstr("lang"))) << "not in the list";
    v->current_document.reset();
  }
}

}  // namespace

namespace {

// Two changes one after the other, on neighbouring elements whose generated content shows the
// attribute, before the view settles: each shows its own new value, as a fresh page does.
TEST(ElementRestyle, GeneratedContentFollowsChangesOnNeighbours) {
  const std::string sheet =
      "<style>p { margin: 0; font: 14px 'DejaVu Sans' } b::before, p.b::before { content: attr(title) }"
      "p.own { content: attr(title) } i::after { content: parent-attr(title) }</style>";
  const struct {
    const char* name;
    const char* body;
  } rows[] = {
      {"inline neighbours", "<p><b id=a title=1>x</b><b id=b title=2>y</b></p>"},
      {"block neighbours", "<p class=b id=a title=1>x</p><p class=b id=b title=2>y</p>"},
      {"own content", "<p class=own id=a title=1>x</p><p class=own id=b title=2>y</p>"},
      {"children reading the parent", "<p id=a title=1><i>x</i></p><p id=b title=2><i>y</i></p>"},
  };
  const char16_t* orders[][2] = {{u"a", u"b"}, {u"b", u"a"}};
  for (const auto& r : rows)
    for (const auto& order : orders) {
      layout_test::laid_out page = layout_test::lay_out(sheet + r.body, 400, 300);
      html::view* v = page.view.ptr();
      v->current_document = page.doc;
      v->on_idle();
      for (const char16_t* id : order)
        page.by_id(id)->set_attribute(html::attribute_id_of_cstr("title"), id[0] == u'a' ? u"one" : u"two", v);
      v->on_idle();
      std::string changed = sheet + r.body;
      changed.replace(changed.find("title=1"), 7, "title=one");
      changed.replace(changed.find("title=2"), 7, "title=two");
      EXPECT_EQ(box_tree::dump(v, page.doc.ptr()), layout_test::lay_out(changed, 400, 300).dump)
          << r.name << ", " << char(order[0][0]) << " first";
      v->current_document.reset();
    }
}

}  // namespace
