#include "html/dom/document.h"
#include "html/markup/name_registries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/dom/document_context.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/dom/svg_document.h"
#include "html/markup/tags.h"
#include "support/small_stack.h"
#include "support/strings.h"
#include "tool/async/dispatch.h"
#include "tool/codecs/cabinet.h"
#include "tree_invariants.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::describe_children;

using document_handle = tool::handle<document>;

document_handle make_document(const char16_t* url = u"http://example.com/dir/page.htm", uint32_t t = tag::id_html) {
  return document_handle(new document(tool::wchars(url), t));
}

using test_support::str;
std::string href(const tool::url& u) { return std::string(u.href.c_str(), u.href.length()); }

// A frame element inside an outer document, holding its own document as its child.
struct framed {
  document_handle outer = make_document(u"http://example.com/outer.htm");
  element_handle frame = build_element("frame");
  document_handle inner = make_document(u"http://example.com/inner.htm");
  framed() {
    outer->append_child(frame, nullptr);
    frame->append_child(inner, nullptr);
  }
};

TEST(Document, TagIdsAtTheTopOfTheRangeBecomeZero) {
  struct {
    uint32_t given, expected;
  } cases[] = {{0xFFFFFFFFu, 0}, {0xFFFFFFFEu, 0}, {0xFFFFFFFDu, 0xFFFFFFFDu}, {tag::id_html, tag::id_html}};
  for (auto& c : cases) {
    document_handle d = make_document(u"", c.given);
    EXPECT_EQ(d->tag, c.expected) << std::hex << c.given;
  }
}

TEST(Document, IsAVerticalBlockThatAnswersForItself) {
  document_handle d = make_document();
  EXPECT_EQ(str(d->get_type_name()), "html.document");
  for (const void* id : {document::document_type_id(), block_vertical::block_vertical_type_id(),
                         block::block_type_id(), element::element_type_id(), node::node_type_id()})
    EXPECT_TRUE(d->is_of_type(id));
  EXPECT_FALSE(d->is_of_type(svg_document::svg_document_type_id()));
  EXPECT_EQ(d->get_node_type(), node::type_document);
  EXPECT_TRUE(d->is_document());
  EXPECT_EQ(d->get_owner_document(), d.ptr());
  EXPECT_EQ(d->get_document_host(), d.ptr());
  // Its own block record in place of the shared default one.
  EXPECT_NE(d->layout.ptr(), layout_data::default_data());
  EXPECT_TRUE(d->layout->is_of_type(block_layout_data::block_type_id()));
}

TEST(Document, FieldsStartAtTheirConstructionValues) {
  document_handle d = make_document();
  EXPECT_TRUE(d->host_flag_first && d->style_switch && d->host_flag_third);
  EXPECT_FALSE(d->is_master || d->isolated || d->debug_mode);
  EXPECT_EQ(d->ready_state, 255);
  EXPECT_EQ(d->pending_resources, document::count_unset);
  EXPECT_EQ(d->pending_style_sheets, document::count_unset);
  EXPECT_EQ(d->style_block_counter, 64);
  EXPECT_EQ(d->own_media_version, 0);
  EXPECT_EQ(href(d->get_url()), "http://example.com/dir/page.htm");
  EXPECT_EQ(d->get_url().host.c_str(), std::string("example.com"));
  EXPECT_EQ(d->get_style_bag().get_parent(), nullptr);
}

TEST(Document, TheStyleBagCountsTheDocument) {
  document_handle d = make_document();
  int32_t before = d->get_ref_count();
  tool::handle<style_bag> bag(&d->get_style_bag());
  EXPECT_EQ(d->get_ref_count(), before + 1);
  bag.reset();
  EXPECT_EQ(d->get_ref_count(), before);
}

TEST(Document, TheCaseInsensitivePoolSharesNamesThatDifferInCase) {
  document_handle d = make_document();
  tool::auto_lock guard(d->wide_pool_ci.get_lock());
  int64_t first = d->wide_pool_ci.find_or_add(tool::ustring(u"Arial"));
  EXPECT_EQ(d->wide_pool_ci.find_or_add(tool::ustring(u"ARIAL")), first);
  tool::auto_lock exact_guard(d->wide_pool.get_lock());
  EXPECT_NE(d->wide_pool.find_or_add(tool::ustring(u"Arial")), d->wide_pool.find_or_add(tool::ustring(u"ARIAL")));
}

TEST(Document, BaseUrlFallsBackToTheDocumentUrl) {
  document_handle d = make_document(u"http://example.com/a/page.htm");
  EXPECT_EQ(href(d->get_base_url()), "http://example.com/a/page.htm");
  d->set_base_url(tool::url(tool::chars("")));
  EXPECT_EQ(href(d->get_base_url()), "http://example.com/a/page.htm");
  d->set_base_url(tool::url(tool::chars("http://cdn.example.com/")));
  EXPECT_EQ(href(d->get_base_url()), "http://cdn.example.com/");
  d->set_url(tool::url(tool::chars("file:///x.htm")));
  EXPECT_EQ(href(d->get_url()), "file:///x.htm");
}

TEST(Document, TopLevelDocumentsAnswerThroughTheirViewLink) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  document_handle d = make_document();
  EXPECT_FALSE(d->is_top_level());
  EXPECT_FALSE(d->is_connected());
  EXPECT_EQ(d->get_document_view(), nullptr);

  d->attach_view(v.ptr());
  EXPECT_TRUE(d->is_top_level());
  EXPECT_TRUE(d->is_connected());
  EXPECT_EQ(d->get_document_view(), v.ptr());

  // The view dies: the document answers as disconnected.
  v.reset();
  EXPECT_FALSE(d->is_top_level());
  EXPECT_FALSE(d->is_connected());
  EXPECT_EQ(d->get_document_view(), nullptr);
}

TEST(Document, FrameDocumentsAnswerThroughTheirFrameElement) {
  tool::handle<dom_test::recording_view> outer_view(new dom_test::recording_view());
  tool::handle<dom_test::recording_view> own_view(new dom_test::recording_view());
  framed f;
  f.outer->attach_view(outer_view.ptr());
  f.inner->attach_view(own_view.ptr());
  // Never top level, even with a view link of its own.
  EXPECT_FALSE(f.inner->is_top_level());
  EXPECT_EQ(f.inner->get_document_view(), outer_view.ptr());
  EXPECT_TRUE(f.inner->is_connected());
  EXPECT_EQ(f.frame->get_owner_document(), f.outer.ptr());

  // A frame with a frame link that no longer numbers it among its children.
  f.inner->set_index(-1);
  EXPECT_FALSE(f.inner->is_connected());
}

TEST(Document, StyleRefreshAndSandboxAreQuestionsOfTopLevelAndFrames) {
  framed f;
  f.outer->internal_flags |= flag::synthetic_structure;
  f.inner->internal_flags |= flag::synthetic_structure;
  EXPECT_TRUE(f.outer->needs_style_refresh());
  EXPECT_FALSE(f.inner->needs_style_refresh());
  f.outer->internal_flags &= ~flag::synthetic_structure;
  EXPECT_FALSE(f.outer->needs_style_refresh());

  EXPECT_FALSE(f.inner->is_sandboxed());
  f.frame->attributes.set(attribute::id_sandbox, tool::ustring());
  EXPECT_TRUE(f.inner->is_sandboxed());
  EXPECT_FALSE(f.outer->is_sandboxed());
}

TEST(Document, CloningCopiesWhatTheCopyKeepsAndStartsTheRestAfresh) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  document_handle d = make_document(u"http://example.com/page.htm");
  d->attach_view(v.ptr());
  d->append_child(build_element("head"), nullptr);
  d->append_child(build_element("body(div#a(\"one\") p.x)"), nullptr);
  d->attributes.set(attribute::id_id, tool::ustring(u"doc"));
  d->set_base_url(tool::url(tool::chars("http://cdn.example.com/")));
  d->entities(tool::string("copy")) = tool::ustring(u"(c)");
  d->ids(tool::ustring(u"a")) = tool::weak_handle<element>(d.ptr());
  d->style_block_counter = 70;
  d->own_media_version = 3;
  d->ready_state = 1;
  d->state = state::hover | state::disabled | state::is_document;

  node_handle n = d->clone_node();
  ASSERT_TRUE(n && n->is_document());
  auto* copy = static_cast<document*>(n.ptr());
  EXPECT_EQ(describe_children(copy), describe_children(d.ptr()));
  EXPECT_TRUE(dom_test::tree_is_sound(copy));
  EXPECT_EQ(copy->attributes.get(attribute::id_id).length(), 3u);
  EXPECT_EQ(href(copy->get_url()), "http://example.com/page.htm");
  EXPECT_EQ(href(copy->get_base_url()), "http://example.com/page.htm");
  EXPECT_EQ(copy->get_document_view(), v.ptr());
  EXPECT_TRUE(copy->isolated);
  EXPECT_EQ(copy->entities.size(), 1u);
  EXPECT_EQ(copy->ids.size(), 0u);
  EXPECT_EQ(copy->style_block_counter, 70);
  EXPECT_EQ(copy->own_media_version, 0);
  tool::ustring entity;
  EXPECT_TRUE(copy->resolve_entity(tool::chars("copy"), entity));
  EXPECT_EQ(copy->find_by_id(u"a"), dom_test::by_id(copy, "a"));
  EXPECT_NE(copy->find_by_id(u"a"), dom_test::by_id(d.ptr(), "a"));
  EXPECT_EQ(copy->ready_state, 255);
  EXPECT_EQ(copy->state, state::disabled);
  EXPECT_NE(copy->layout.ptr(), d->layout.ptr());
  EXPECT_EQ(d->children.length(), 2u);
}

TEST(Document, DisposalMarksTheDocumentAndDisposesItsFloatingElements) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  document_handle d = make_document();
  d->append_child(build_element("body(p#x)"), nullptr);
  element_handle popup = build_element("div#tip");
  d->floating_elements.push(popup);
  d->get_style_bag().style_sets()(tool::string("set")) = tool::handle<style_bag>(new style_bag());

  d->dispose_node(v.ptr());
  EXPECT_EQ(d->ready_state, 0);
  EXPECT_TRUE(d->floating_elements.is_empty());
  EXPECT_TRUE(popup->is_disposed());
  EXPECT_TRUE(d->is_disposed());
  EXPECT_EQ(d->get_style_bag().find_set(tool::chars("set")), nullptr);
  // The tree stays: disposal is not removal.
  EXPECT_EQ(describe_children(d.ptr()), "body(p#x)");
}

// A document below a frame is disposed through its own operation, at any depth of frames.
TEST(Document, DisposingAFrameDisposesItsDocumentAsADocument) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  framed f;
  document_handle deeper = make_document(u"http://example.com/deeper.htm");
  element_handle inner_frame = build_element("frame");
  f.inner->append_child(build_element("body(p#x)"), nullptr);
  f.inner->append_child(inner_frame, nullptr);
  inner_frame->append_child(deeper, nullptr);
  element_handle popup = build_element("div#tip"), deeper_popup = build_element("div#tip2");
  f.inner->adopt_floating_element(popup.ptr());
  deeper->adopt_floating_element(deeper_popup.ptr());
  for (document* d : {f.inner.ptr(), deeper.ptr()})
    d->get_style_bag().style_sets()(tool::string("set")) = tool::handle<style_bag>(new style_bag());

  f.frame->dispose_node(v.ptr());
  for (document* d : {f.inner.ptr(), deeper.ptr()}) {
    SCOPED_TRACE(href(d->document_url));
    EXPECT_EQ(d->ready_state, document::ready_disposed);
    EXPECT_TRUE(d->is_disposed());
    EXPECT_TRUE(d->floating_elements.is_empty());
    EXPECT_EQ(d->get_style_bag().find_set(tool::chars("set")), nullptr);
  }
  EXPECT_TRUE(popup->is_disposed());
  EXPECT_TRUE(deeper_popup->is_disposed());
  EXPECT_TRUE(dom_test::by_id(f.inner.ptr(), "x")->is_disposed());
  EXPECT_FALSE(f.outer->is_disposed());
  EXPECT_NE(f.outer->ready_state, document::ready_disposed);
}

TEST(Document, DeepTreesCloneDisposeAndGoWithoutRecursion) {
  test_support::run_on_small_stack([] {
    document_handle d = make_document();
    element_handle top = build_element("div");
    element* bottom = element_fixture::chain_below(top.ptr(), test_support::deep_chain_levels);
    bottom->attributes.set(attribute::id_id, tool::ustring(u"bottom"));
    d->append_child(top, nullptr);
    d->debug_mode = true;
    EXPECT_EQ(d->find_by_id(u"bottom"), bottom);
    EXPECT_TRUE(bottom->is_debug_mode());
    d->debug_mode = false;
    node_handle copy = d->clone_node();
    int depth = 0;
    for (node* n = copy.ptr(); n->has_child_nodes(); n = n->get_first_child()) ++depth;
    EXPECT_EQ(depth, test_support::deep_chain_levels + 1);
    static_cast<document*>(copy.ptr())->dispose_node(nullptr);
    copy.reset();
    d.reset();
  }, test_support::deep_chain_stack);
}

TEST(Document, BodyAndHeadAreFoundOrMadeOnceAndLookedForAgainWhenGone) {
  document_handle d = make_document();
  d->append_child(build_element("p"), nullptr);
  element* body = d->get_body();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(describe_children(d.ptr()), "p body");
  EXPECT_EQ(d->get_body(), body);
  EXPECT_EQ(describe_children(d.ptr()), "p body");

  // Removed and destroyed: the next call looks for a BODY child before making one.
  body->remove_from_parent(true, nullptr);
  element_handle other = build_element("body#second");
  d->insert_child_at(0, other, nullptr);
  EXPECT_EQ(d->get_body(), other.ptr());
  EXPECT_EQ(describe_children(d.ptr()), "body#second p");

  // A HEAD child already there is taken; none is made.
  element_handle head = build_element("head");
  d->append_child(head, nullptr);
  EXPECT_EQ(d->get_head(), head.ptr());
  EXPECT_EQ(d->find_head_child(), head.ptr());
  EXPECT_EQ(describe_children(d.ptr()), "body#second p head");
  EXPECT_TRUE(dom_test::tree_is_sound(d.ptr()));
}

TEST(Document, ALargeBodyHoldsMoreThanSixtyFourChildNodes) {
  struct {
    int elements, texts;
    bool large;
  } cases[] = {{64, 0, false}, {65, 0, true}, {32, 32, false}, {32, 33, true}, {0, 0, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.elements << " elements, " << c.texts << " texts");
    document_handle d = make_document();
    d->append_child(build_element("head"), nullptr);
    element* body = d->get_body();
    for (int i = 0; i < c.elements; ++i) body->append_child(build_element("p"), nullptr);
    for (int i = 0; i < c.texts; ++i) body->append_child(dom_test::build("\"t\""), nullptr);
    EXPECT_EQ(d->has_large_body(), c.large);
  }
  // No BODY child at all, however large the rest.
  document_handle d = make_document();
  element_handle div = build_element("div");
  for (int i = 0; i < 70; ++i) div->append_child(build_element("p"), nullptr);
  d->append_child(div, nullptr);
  EXPECT_FALSE(d->has_large_body());
}

TEST(Document, IdsAreFoundInDocumentOrderAndCachedOnTheWay) {
  document_handle d = make_document();
  d->append_child(build_element("body(div#twin.first(p#inner) div#twin.second p#last)"), nullptr);
  element* first = dom_test::by_id(d.ptr(), "inner")->parent();
  element* second = first->get_next_element_sibling();
  element* last = dom_test::by_id(d.ptr(), "last");

  // A fresh table: the first in document order.
  EXPECT_EQ(d->find_by_id(u"twin"), first);

  // A lookup of a later id passes both twins: the table keeps the second for their id.
  document_handle e(static_cast<document*>(d->clone_node().ptr()));
  element* copy_second = dom_test::by_id(e.ptr(), "inner")->parent()->get_next_element_sibling();
  EXPECT_EQ(e->find_by_id(u"last"), dom_test::by_id(e.ptr(), "last"));
  EXPECT_EQ(e->ids(tool::ustring(u"twin")).ptr(), copy_second);
  EXPECT_EQ(e->find_by_id(u"twin"), copy_second);

  // Case-sensitive; an unknown id is null after a full walk that cached what it met.
  EXPECT_EQ(d->find_by_id(u"TWIN"), nullptr);
  EXPECT_EQ(d->find_by_id(u"missing"), nullptr);
  EXPECT_EQ(d->ids(tool::ustring(u"last")).ptr(), last);

  // A cached element that died counts as absent, and so does one that left the tree: the
  // walk finds the element that still carries the id.
  element_handle kept(second);
  second->remove_from_parent(true, nullptr);
  d->ids(tool::ustring(u"twin")) = tool::weak_handle<element>(second);
  EXPECT_EQ(d->find_by_id(u"twin"), first);
  {
    element_handle gone = build_element("p#gone");
    d->ids(tool::ustring(u"inner")) = tool::weak_handle<element>(gone.ptr());
  }
  EXPECT_EQ(d->find_by_id(u"inner"), dom_test::by_id(d.ptr(), "inner"));
}

TEST(Document, IdLookupsDoNotEnterTheDocumentsOfFrames) {
  framed f;
  f.frame->attributes.set(attribute::id_id, tool::ustring(u"frame"));
  f.inner->attributes.set(attribute::id_id, tool::ustring(u"inner-doc"));
  f.inner->append_child(build_element("p#deep"), nullptr);
  f.outer->append_child(build_element("p#after"), nullptr);
  EXPECT_EQ(f.outer->find_by_id(u"deep"), nullptr);
  // The frame's document itself is met on the way, its contents are not.
  EXPECT_EQ(f.outer->find_by_id(u"inner-doc"), f.inner.ptr());
  EXPECT_EQ(f.outer->find_by_id(u"after"), dom_test::by_id(f.outer.ptr(), "after"));
  EXPECT_EQ(f.inner->find_by_id(u"deep"), dom_test::by_id(f.inner.ptr(), "deep"));
}

TEST(Document, AnIdSetOnTheDocumentItselfKeepsItsEntry) {
  document_handle d = make_document();
  d->append_child(build_element("body(p#x)"), nullptr);
  element* p = dom_test::by_id(d.ptr(), "x");

  d->attributes.set(attribute::id_id, tool::ustring(u"root"));
  d->on_id_set(d.ptr(), u"root");
  EXPECT_EQ(d->find_by_id(u"root"), d.ptr());

  p->attributes.set(attribute::id_id, tool::ustring(u"root"));
  d->on_id_set(p, u"root");
  EXPECT_EQ(d->find_by_id(u"root"), d.ptr());

  // An ordinary element takes the entry of the id it was given, ahead of earlier holders.
  element_handle q = build_element("p#y");
  d->get_body()->insert_child_at(0, q, nullptr);
  p->attributes.set(attribute::id_id, tool::ustring(u"y"));
  d->on_id_set(p, u"y");
  EXPECT_EQ(d->find_by_id(u"y"), p);
}

TEST(Document, FloatingElementsAreKeptOutsideTheTreeAndCollectedAfterIt) {
  document_handle d = make_document();
  element_handle body = build_element("body");
  d->append_child(body, nullptr);
  element_handle tip = build_element("div#tip");
  element_handle menu = build_element("menu#m");
  d->adopt_floating_element(tip.ptr());
  d->adopt_floating_element(menu.ptr());
  EXPECT_EQ(tip->parent(), d.ptr());
  EXPECT_EQ(tip->get_layout_parent(), d.ptr());
  EXPECT_EQ(tip->get_index(), -2);
  EXPECT_EQ(tip->get_owner_document(), d.ptr());
  EXPECT_EQ(describe_children(d.ptr()), "body");

  // One with a parent of its own keeps that parent.
  element_handle holder = build_element("div");
  element_handle owned = build_element("p#owned");
  holder->append_child(owned, nullptr);
  d->adopt_floating_element(owned.ptr());
  EXPECT_EQ(owned->parent(), holder.ptr());

  // The layout children of the block first (none before layout), then the floating elements
  // still owned here, the last first; the one owned elsewhere leaves the list.
  element_list out;
  d->collect_element_children(out);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_EQ(out[0].ptr(), menu.ptr());
  EXPECT_EQ(out[1].ptr(), tip.ptr());
  EXPECT_EQ(d->floating_elements.length(), 2u);
}

TEST(Document, EntitiesGoUpTheFrameChainBeforeTheBuiltInNames) {
  framed f;
  tool::ustring out = u"unchanged";
  EXPECT_FALSE(f.inner->resolve_entity(tool::chars("nowhere"), out));
  EXPECT_EQ(out, u"unchanged");

  struct {
    const char* name;
    const char16_t* text;
  } builtins[] = {{"platform-cmd-mod", u"Ctrl"}, {"platform-shift-mod", u"Shift"}};
  for (auto& b : builtins) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(f.inner->resolve_entity(tool::chars(b.name), out));
    EXPECT_EQ(out, b.text);
  }
  EXPECT_FALSE(f.inner->resolve_entity(tool::chars("Platform-cmd-mod"), out));

  // A definition up the chain wins over the built-in name, and the first definition stays.
  f.outer->define_entity(tool::chars("platform-cmd-mod"), u"Cmd");
  f.outer->define_entity(tool::chars("platform-cmd-mod"), u"Meta");
  EXPECT_TRUE(f.inner->resolve_entity(tool::chars("platform-cmd-mod"), out));
  EXPECT_EQ(out, u"Cmd");
  f.inner->define_entity(tool::chars("platform-cmd-mod"), u"Own");
  EXPECT_TRUE(f.inner->resolve_entity(tool::chars("platform-cmd-mod"), out));
  EXPECT_EQ(out, u"Own");
  // The outer document does not see the inner one's.
  f.inner->define_entity(tool::chars("inner-only"), u"x");
  EXPECT_FALSE(f.outer->resolve_entity(tool::chars("inner-only"), out));
}

TEST(Document, MediaVersionsAddUpTheFrameChain) {
  framed f;
  f.outer->own_media_version = 5;
  f.inner->own_media_version = 2;
  EXPECT_EQ(f.inner->media_version(), 7);
  EXPECT_EQ(f.outer->media_version(), 5);
}

TEST(Document, TheEvaluationGuardRefusesAnEvaluationAlreadyRunning) {
  document_handle d = make_document();
  element_handle a = build_element("p"), b = build_element("p");
  auto* x = reinterpret_cast<const tool::eval::conduit*>(0x10);
  auto* y = reinterpret_cast<const tool::eval::conduit*>(0x20);
  EXPECT_TRUE(d->enter_evaluation(a.ptr(), x));
  EXPECT_FALSE(d->enter_evaluation(a.ptr(), x));
  EXPECT_TRUE(d->enter_evaluation(a.ptr(), y));
  EXPECT_TRUE(d->enter_evaluation(b.ptr(), x));
  d->leave_evaluation(a.ptr(), y);
  ASSERT_EQ(d->evaluation_guard.length(), 2u);
  EXPECT_EQ(d->evaluation_guard[0].target, a.ptr());
  EXPECT_EQ(d->evaluation_guard[1].target, b.ptr());
  d->leave_evaluation(a.ptr(), x);
  EXPECT_TRUE(d->enter_evaluation(a.ptr(), x));
  // Leaving what was never entered changes nothing.
  d->leave_evaluation(b.ptr(), y);
  EXPECT_EQ(d->evaluation_guard.length(), 2u);
}

// A view with a language, a theme and a debug switch of its own.
struct configured_view : dom_test::recording_view {
  tool::ustring lang = u"fr", theme = u"dark";
  bool debug = false;
  tool::ustring get_lang() const override { return lang; }
  tool::ustring get_theme() const override { return theme; }
  bool is_debug_mode() const override { return debug; }
};

TEST(Document, LanguageAndThemeFallBackToTheView) {
  tool::handle<configured_view> v(new configured_view());
  document_handle d = make_document();
  EXPECT_EQ(d->get_lang(), u"");
  EXPECT_EQ(d->get_theme(), u"");
  d->attach_view(v.ptr());
  EXPECT_EQ(d->get_lang(), u"fr");
  EXPECT_EQ(d->get_theme(), u"dark");

  document_handle own = make_document();
  own->attach_view(v.ptr());
  own->attributes.set(attribute::id_lang, tool::ustring(u"DE"));
  own->attributes.set(attribute::id_theme, tool::ustring(u"light"));
  EXPECT_EQ(own->get_lang(), u"de");
  EXPECT_EQ(own->get_theme(), u"light");
}

TEST(Document, DebugModeComesFromTheDocumentsUpTheChainElseTheTopView) {
  tool::handle<configured_view> v(new configured_view());
  framed f;
  element_handle p = build_element("p");
  f.inner->append_child(p, nullptr);
  EXPECT_FALSE(p->is_debug_mode());
  f.outer->attach_view(v.ptr());
  v->debug = true;
  EXPECT_TRUE(p->is_debug_mode());
  v->debug = false;
  f.outer->debug_mode = true;
  EXPECT_TRUE(p->is_debug_mode());
  EXPECT_TRUE(f.inner->is_debug_mode());
  f.outer->debug_mode = false;
  f.inner->debug_mode = true;
  EXPECT_TRUE(p->is_debug_mode());
  EXPECT_FALSE(f.outer->is_debug_mode());
  // An element in no document.
  EXPECT_FALSE(build_element("p")->is_debug_mode());
}

TEST(Document, IsFocusableByTheFirstThreeTestsOnly) {
  document_handle d = make_document();
  element_fixture::show(d.ptr());
  // No tab index and no overflow: an element would not take focus, the document does.
  EXPECT_TRUE(d->is_focusable(nullptr));
  element* as_element = d.ptr();
  EXPECT_TRUE(as_element->is_focusable(nullptr));
  for (uint64_t s : {state::never_focusable, state::disabled}) {
    d->state = s;
    EXPECT_FALSE(d->is_focusable(nullptr)) << std::hex << s;
  }
  d->state = 0;
  // A computed style without tab index or overflow.
  d->used_style = new style();
  EXPECT_FALSE(d->is_focusable(nullptr));
}

TEST(Document, DebugNamesDescribeTheRootElement) {
  init_name_registries(true);
  struct {
    const char* id;
    const char* classes;
    const char* expected;
  } cases[] = {{nullptr, nullptr, "Document(HTML)"},
               {"main", nullptr, "Document(HTML#main)"},
               {"main", "a b", "Document(HTML#main.a.b)"},
               {nullptr, "a ", "Document(HTML.a)"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.expected);
    document_handle d = make_document();
    if (c.id) d->attributes.set(attribute::id_id, dom_test::utf16(c.id));
    if (c.classes) d->attributes.set(attribute::id_class, dom_test::utf16(c.classes));
    EXPECT_EQ(str(d->get_debug_name().to_slice()), c.expected);
  }
}

TEST(Document, MountedArchivesServeTheUrlsBelowTheirPrefix) {
  auto archive = [](const char* name, const char* text) {
    tool::handle<tool::cabinet> c(new tool::cabinet());
    tool::array<uint8_t> data;
    data.append(tool::bytes(reinterpret_cast<const uint8_t*>(text), strlen(text)));
    c->add_item(tool::string(name), std::move(data), 0, false);
    c->add_item(tool::string("dir/"), tool::array<uint8_t>(), 0, true);
    return c;
  };
  framed f;
  tool::handle<tool::cabinet> app = archive("main.htm", "<p>app</p>");
  f.outer->add_mount(tool::string("this://app"), app);
  EXPECT_EQ(str(app->base_url.to_slice()), "this://app/");
  f.inner->add_mount(tool::string("this://frame/"), archive("page.htm", "frame"));

  struct {
    const char* url;
    bool found;
    const char* bytes;
  } cases[] = {
      {"this://app/main.htm", true, "<p>app</p>"},
      {"this://frame/page.htm", true, "frame"},
      {"this://app/missing.htm", true, ""},  // the prefix decides: no later source
      {"this://app/dir/", true, ""},
      {"this://APP/main.htm", false, ""},
      {"this://app", false, ""},
      {"http://example.com/", false, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    tool::array<uint8_t> out;
    out.push(uint8_t('?'));
    bool found = f.inner->find_mounted(tool::chars(c.url), out);
    EXPECT_EQ(found, c.found);
    if (found) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.length()), c.bytes);
    }
  }
  // The outer document does not see the frame's mounts.
  tool::array<uint8_t> out;
  EXPECT_FALSE(f.outer->find_mounted(tool::chars("this://frame/page.htm"), out));

  // A second archive under the same prefix replaces the first.
  f.outer->add_mount(tool::string("this://app/"), archive("main.htm", "second"));
  EXPECT_EQ(f.outer->mounts.size(), 1u);
  EXPECT_TRUE(f.outer->find_mounted(tool::chars("this://app/main.htm"), out));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), out.length()), "second");
}

TEST(DocumentContext, HoldsTheOwnerDocumentAndItsView) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  framed f;
  f.outer->attach_view(v.ptr());
  element_handle p = build_element("p");
  f.inner->append_child(p, nullptr);
  document_context inside(p.ptr());
  EXPECT_EQ(inside.get_document(), f.inner.ptr());
  EXPECT_EQ(inside.get_view(), v.ptr());
  element_handle loose = build_element("p");
  document_context nowhere(loose.ptr());
  EXPECT_EQ(nowhere.get_document(), nullptr);
  EXPECT_EQ(nowhere.get_view(), nullptr);
  // The view's thread dispatcher, none without a view.
  EXPECT_EQ(inside.get_view_object(), tool::async::dispatch::current());
  EXPECT_EQ(nowhere.get_view_object(), nullptr);
}

TEST(SvgDocument, IsADocumentLaidOutAsAnSvgRoot) {
  tool::handle<svg_document> d(new svg_document(tool::wchars(u"file:///pic.svg"), tag::id_svg));
  EXPECT_EQ(str(d->get_type_name()), "html.svg_document");
  for (const void* id : {svg_document::svg_document_type_id(), document::document_type_id(),
                         block::block_type_id(), element::element_type_id(), node::node_type_id()})
    EXPECT_TRUE(d->is_of_type(id));
  EXPECT_EQ(d->get_layout_kind(), 16);
  EXPECT_TRUE(d->is_svg_root());
  EXPECT_EQ(d->tag, uint32_t(tag::id_svg));
  EXPECT_EQ(href(d->get_url()), "file:///pic.svg");
  EXPECT_EQ(d->style_source.ptr(), nullptr);

  auto* data = dynamic_cast<svg_document::layout_data*>(d->layout.ptr());
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->is_of_type(block_layout_data::block_type_id()));
  EXPECT_EQ(str(data->get_type_name()), "html.layout_data");
  EXPECT_EQ(data->get_layout_kind(), 16);
  EXPECT_TRUE(data->dirty);
  EXPECT_EQ(data->aspect, 0x24);
  EXPECT_EQ(data->width, 0.0f);
  EXPECT_EQ(data->viewbox_width, 0.0f);
  // Settled from the start, unlike a block's record.
  EXPECT_TRUE(data->has_settled_size());
  EXPECT_EQ(data->min_content_width, layout_data::unset);
}

}  // namespace
}  // namespace html
