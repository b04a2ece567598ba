// Runtime properties of virtual nodes on elements: states raised and lowered (in and out of a
// mutation scope), markup parsed once per text, values compared before they are written and
// held for elements outside a document, data for the script object, and unknown names.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "html/dom/document_context.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/dom/styled_page.h"
#include "html/markup/attribute_names.h"
#include "html/view/mutation_scope.h"

namespace {

using dom_test::utf8;

// Element values kept by the view, as controls keep theirs.
class properties_view : public dom_test::recording_view {
public:
  // Keyed by the element's address, so the map neither keeps an element alive nor notices when one
  // goes away.
  std::map<const html::element*, tool::value> values;
  int writes = 0;
  // Returning false separates an element with no stored value from one whose stored value is
  // undefined, and leaves out untouched.
  bool get_element_value(html::element* e, tool::value& out) override {
    auto found = values.find(e);
    if (found == values.end()) return false;
    out = found->second;
    return true;
  }
  bool set_element_value(html::element* e, const tool::value& v) override {
    values[e] = v;
    // Counts each call, even one that stores an equal value, so the tests can tell whether the
    // caller compared before writing.
    ++writes;
    return true;
  }
};

// Has only a view to offer its callers; data meant for the script object ends up in a list that a
// test can read.
class page_context : public html::context {
public:
  html::document* get_document() const override { return nullptr; }
  html::view* get_view() const override { return view; }
  tool::async::dispatch* get_view_object() const override { return nullptr; }
  // The element is dropped and just the data kept, in the order of the calls.
  void set_element_data(html::element*, const tool::value& data) override { stored.push_back(data); }
  // Not owned. The page declares its view handle before its context, so the context is destroyed
  // while the view still exists.
  html::view* view = nullptr;
  std::vector<tool::value> stored;
};

struct page {
  explicit page(const char* markup) {
    html::init_name_registries(true);
    view = new properties_view();
    doc = new html::document(u"test://page.htm", html::tag::id_html);
    doc->attach_view(view.ptr());
    // strlen stops at the first zero byte, so the markup reaches the parser without its
    // terminator.
    html::istream in(tool::bytes(reinterpret_cast<const uint8_t*>(markup), strlen(markup)), "test://page.htm", false);
    html::parse_document(view.ptr(), in, doc.ptr());
    doc->number_children();
    context.view = view.ptr();
  }
  // A destructor's body runs before the members are released, so the document is taken apart while
  // the view and the context still exist.
  ~page() { doc->dispose_node(nullptr); }
  // Turns the names into attribute ids and hands all pairs over in one call, in the given order
  // and with repeats kept, which the readonly case below depends on. The result is the element's
  // own answer.
  bool apply(html::element* e, std::initializer_list<std::pair<const char*, tool::value>> items) {
    tool::array<html::id_value> list;
    for (const auto& [name, value] : items) list.push({html::attribute_id_of(tool::string(name)), value});
    return e->apply_runtime_properties(context, list.to_slice());
  }
  html::element* at(const char* id) { return dom_test::by_id(doc.ptr(), id); }

  // Declared first and so released last, after the document it is attached to.
  tool::handle<properties_view> view;
  tool::handle<html::document> doc;
  page_context context;
};

tool::value markup_text(const char16_t* s) { return tool::value::make_string(tool::wchars(s)); }

// A default-constructed value raises a state just as true does, while false and the integer 0
// lower it.
TEST(ElementRuntimeProperties, StatesRiseAndFallByTheValuesTruth) {
  page p("<html><body><div id=t></div><div id=o class=tree></div></body></html>");
  html::element* t = p.at("t");
  ASSERT_TRUE(t);
  EXPECT_TRUE(p.apply(t, {{"checked", tool::value()}, {"disabled", tool::value::make_bool(true)}}));
  EXPECT_TRUE(t->has_state(html::state::checked) && t->has_state(html::state::disabled));
  EXPECT_TRUE(p.apply(t, {{"disabled", tool::value::make_int(0)}}));
  EXPECT_FALSE(t->has_state(html::state::disabled));
  // The last pair of a name wins.
  p.apply(t, {{"readonly", tool::value::make_bool(true)}, {"readonly", tool::value::make_bool(false)}});
  EXPECT_FALSE(t->has_state(html::state::readonly));

  html::element* option = p.at("o");
  // Starting from collapsed shows that a false expanded does more than clear its own state: the
  // opposite state has to survive it.
  option->set_state(p.view.ptr(), html::state::collapsed);
  p.apply(option, {{"expanded", tool::value::make_bool(false)}});
  EXPECT_TRUE(option->has_state(html::state::collapsed) && !option->has_state(html::state::expanded))
      << "a false expanded keeps a collapsed option collapsed";
  // The two states exclude each other, so raising expanded must also take collapsed away.
  p.apply(option, {{"expanded", tool::value::make_bool(true)}});
  EXPECT_TRUE(option->has_state(html::state::expanded) && !option->has_state(html::state::collapsed));
}

TEST(ElementRuntimeProperties, InAMutationScopeStatesChangeInPlace) {
  page p("<html><body><div id=s><p id=in></p></div></body></html>");
  html::element* inner = p.at("in");
  inner->set_state(p.view.ptr(), html::state::expanded);
  p.view->absorb = true;
  {
    html::mutation_scope scope(p.view.ptr(), p.at("s"));
    // Cleared after the scope has opened, so an "absorbed" entry found below comes from the two
    // apply calls and not from the opening.
    p.view->log.clear();
    p.apply(inner, {{"expanded", tool::value::make_bool(true)}, {"current", tool::value::make_bool(true)}});
    // Lowering expanded with the integer 0 must leave the element collapsed, not without either
    // state.
    p.apply(inner, {{"expanded", tool::value::make_int(0)}});
    // Read before the scope closes, so that nothing its destructor logs can satisfy the check.
    EXPECT_NE(p.view->take().find("absorbed"), std::string::npos);
  }
  EXPECT_TRUE(inner->has_state(html::state::current));
  EXPECT_TRUE(inner->has_state(html::state::collapsed) && !inner->has_state(html::state::expanded));
  EXPECT_TRUE(inner->has_flag(html::flag::states_derived));
}

TEST(ElementRuntimeProperties, MarkupIsParsedOncePerText) {
  page p("<html><body><div id=h></div></body></html>");
  html::element* h = p.at("h");
  ASSERT_TRUE(p.apply(h, {{"html", markup_text(u"<b>bold</b>")}}));
  ASSERT_EQ(h->child_count(), 1);
  // The node's identity is what proves the point: a second parse of the same text would give
  // children that look the same, so comparing their description could not tell the two apart.
  html::node* first = h->children[0].ptr();
  EXPECT_TRUE(p.apply(h, {{"html", markup_text(u"<b>bold</b>")}}));
  ASSERT_EQ(h->child_count(), 1);
  EXPECT_EQ(h->children[0].ptr(), first) << "the same markup again parses nothing";
  // A new text replaces the earlier content instead of adding to it: two i elements remain and the
  // b is gone.
  p.apply(h, {{"html", markup_text(u"<i>a</i><i>b</i>")}});
  EXPECT_EQ(dom_test::describe_children(h), "i(\"a\") i(\"b\")");
}

TEST(ElementRuntimeProperties, ValuesAreComparedThenWrittenOrHeld) {
  page p("<html><body><input id=i></body></html>");
  html::element* input = p.at("i");
  p.apply(input, {{"value", markup_text(u"one")}});
  // The second call finds "one" already stored in the view, so the write count stays at 1.
  p.apply(input, {{"value", markup_text(u"one")}});
  EXPECT_EQ(p.view->writes, 1) << "an equal value is not written again";
  EXPECT_EQ(utf8(p.view->values[input].to_string().to_slice()), "one");

  html::element_handle loose = dom_test::build_element("input");
  p.apply(loose.ptr(), {{"value", markup_text(u"later")}});
  EXPECT_EQ(p.view->writes, 1) << "an element outside a document holds its value";
  EXPECT_TRUE(loose->has_flag(html::flag::value_held));
  // The held value reaches the view after the element has been inserted and styled and the posted
  // work drained. The count is read only after all three steps, so the test does not say which of
  // them writes.
  p.at("i")->parent()->append_child(loose, p.view.ptr());
  loose->style_for_view(p.view.ptr());
  p.view->drain_posted(false);
  EXPECT_EQ(p.view->writes, 2);
  EXPECT_EQ(utf8(p.view->values[loose.ptr()].to_string().to_slice()), "later");
  EXPECT_FALSE(loose->has_flag(html::flag::value_held));
}

TEST(ElementRuntimeProperties, DataGoesToTheScriptObjectAndUnknownNamesDoNothing) {
  page p("<html><body><div id=d></div></body></html>");
  html::element* d = p.at("d");
  // Taking the whole state word catches a change to any bit, not just to a state with a similar
  // name.
  uint64_t before = d->state;
  p.view->log.clear();
  // False means that neither pair was taken: the unknown name and title both leave the state and
  // the view's log as they were.
  EXPECT_FALSE(p.apply(d, {{"no-such-state", tool::value::make_bool(true)}, {"title", markup_text(u"x")}}));
  EXPECT_EQ(d->state, before);
  EXPECT_EQ(p.view->take(), "");
  EXPECT_TRUE(p.apply(d, {{"data", tool::value::make_int(7)}}));
  ASSERT_EQ(p.context.stored.size(), 1u);
  EXPECT_EQ(p.context.stored[0].get_int32(), 7);
}

}  // namespace
