// Inherited readings and searches over a chain far deeper than a small stack would allow for one
// frame per level.
#include <gtest/gtest.h>

#include "element_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/dom/holders.h"
#include "support/small_stack.h"

namespace {

using namespace element_fixture;
namespace attr = html::attribute;
namespace st = html::state;

TEST(DeepChain, inherited_readings_and_searches_use_no_stack_per_level) {
  test_support::run_on_small_stack([] {
    constexpr int depth = test_support::deep_chain_levels;
    handle<element> root = tree("div[lang=nl][theme=t][for=f]");
    root->state |= st::disabled | st::readonly;
    root->set_style_set(tool::string("deep"), tool::string(), 0);
    element* leaf = chain_below(root.ptr(), depth);
    leaf->attributes.set(attr::id_id, u"leaf");
    leaf->tag = html::tag::id_p;

    EXPECT_EQ(leaf->effective_state() & (st::disabled | st::readonly), st::disabled | st::readonly);
    EXPECT_EQ(leaf->get_lang(), tool::ustring(u"nl"));
    EXPECT_EQ(leaf->get_theme(), tool::ustring(u"t"));
    EXPECT_EQ(leaf->resolve_style_set(), root->style_set.ptr());
    EXPECT_EQ(root->find_by_id(u"leaf"), leaf);
    EXPECT_EQ(root->find_by_tag(html::tag::id_p, false, true), leaf);
    EXPECT_EQ(leaf->find_by_for_attribute(u"f", nullptr), root.ptr());
    EXPECT_EQ(leaf->find_by_id_excluding(u"none", nullptr, true), nullptr);
  }, test_support::deep_chain_stack);
}

}  // namespace
