// Inline runs of edited content wrapped in TEXT children: runs holding more than white space are
// wrapped, blocks between them are left in place and wrapped inside, tags that keep their
// content as parsed are left alone, and a second pass changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"
#include "support/small_stack.h"

namespace {

// The element's children as tags, TEXT wrappers with their content in parentheses.
std::string wrap_shape(html::element* e) {
  std::string out;
  for (const html::node_handle& n : e->children) {
    if (!out.empty()) out += ' ';
    if (!n->is_element()) {
      out += n->is_blank() ? "_" : "t";
      continue;
    }
    auto* c = static_cast<html::element*>(n.ptr());
    int32_t id = int32_t(c->tag_id());
    out += html::tag_name_of(id).c_str();
    if (c->tag_id() == html::tag::id_text || c->tag_id() == html::tag::id_div) out += "(" + wrap_shape(c) + ")";
  }
  return out;
}

TEST(TextBlockWrap, InlineRunsAreWrappedOnce) {
  struct {
    const char* markup;
    bool wrapped;
    const char* shape;
  } cases[] = {
      {"<div id=x>one <span>two</span><p>three</p>four</div>", true, "text(t span) p text(t)"},
      // White space around a block stays as it is.
      {"<div id=x>  <p>a</p>  </div>", false, "_ p _"},
      // Blocks below are wrapped too; a lone child element is looked into.
      {"<div id=x><div>a<p>b</p></div></div>", true, "div(text(t) p)"},
      // A tag that keeps its content as parsed is never wrapped.
      {"<div id=x><pre>a<p>b</p>c</pre></div>", false, "pre"},
  };
  for (auto& c : cases) {
    layout_test::laid_out r = layout_test::load(c.markup, 400, 300);
    html::element* x = r.by_id(u"x");
    ASSERT_NE(x, nullptr) << c.markup;
    EXPECT_EQ(x->normalize_text_blocks(r.view.ptr()), c.wrapped) << c.markup;
    EXPECT_EQ(wrap_shape(x), c.shape) << c.markup;
    EXPECT_FALSE(x->normalize_text_blocks(r.view.ptr())) << c.markup;
    EXPECT_EQ(wrap_shape(x), c.shape) << c.markup;
  }
}

TEST(TextBlockWrap, DeepChainsAreWalkedWithoutRecursion) {
  test_support::run_on_small_stack([] {
    layout_test::laid_out r = layout_test::load("<div id=x></div>", 400, 300);
    html::element* at = r.by_id(u"x");
    for (int i = 0; i < test_support::deep_chain_levels; ++i) {
      html::element_handle d(new html::element(html::tag::id_div));
      at->append_child(html::node_handle(d.ptr()), nullptr);
      at = d.ptr();
    }
    EXPECT_FALSE(r.by_id(u"x")->normalize_text_blocks(r.view.ptr()));
  }, test_support::deep_chain_stack);
}

}  // namespace
