#include "html/document.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/attribute_names.h"
#include "html/document_context.h"
#include "html/element_class.h"
#include "html/layout_data.h"
#include "html/svg_document.h"
#include "html/tags.h"
#include "tree_invariants.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::describe_children;

using document_handle = tool::handle<document>;

document_handle make_document(const char16_t* url = u"http://example.com/dir/page.htm", uint32_t t = tag::id_html) {
  return document_handle(new document(tool::wchars(url), t));
}

std::string str(tool::chars s) { return std::string(s.start, s.length); }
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
  EXPECT_EQ(d->media_version, 0);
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
  d->media_version = 3;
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
  EXPECT_EQ(copy->media_version, 0);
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
  EXPECT_EQ(d->get_style_bag().get_style_set(tool::chars("set")), nullptr);
  // The tree stays: disposal is not removal.
  EXPECT_EQ(describe_children(d.ptr()), "body(p#x)");
}

TEST(Document, DeepTreesCloneDisposeAndGoWithoutRecursion) {
  document_handle d = make_document();
  element_handle top = build_element("div");
  element_fixture::chain_below(top.ptr(), 100000);
  d->append_child(top, nullptr);
  node_handle copy = d->clone_node();
  int depth = 0;
  for (node* n = copy.ptr(); n->has_child_nodes(); n = n->get_first_child()) ++depth;
  EXPECT_EQ(depth, 100001);
  static_cast<document*>(copy.ptr())->dispose_node(nullptr);
  copy.reset();
  d.reset();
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
