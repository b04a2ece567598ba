/*
 * Exercises a style bag as a store of definitions, as a link in a chain of parents and as a
 * counted object that scripts can hold. A helper fills the constants table; the tests then look
 * names up through the chain, clear or release bags, and read the effect from table sizes and
 * reference counts. The order in which handles are dropped matters, because several checks are
 * about who still holds what at that moment.
 */
#include "html/css/style_bag.h"

#include <gtest/gtest.h>

#include <string>

#include "api/atom_intern.h"
#include "support/test_atoms.h"
#include "api/passport.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_def.h"

namespace {

using html::style_bag;
using tool::chars;
using tool::handle;
using tool::value;
using tool::wchars;

// The table is keyed by the wide name while the definition carries a narrow copy, made by casting
// each unit to char, so names given here must be plain ASCII.
void define(style_bag& bag, const char16_t* name, value v) {
  tool::string narrow;
  for (const char16_t* p = name; *p; ++p) narrow += char(*p);
  bag.constants()(wchars(name)) = new style_bag::const_def(narrow, v, tool::string("K"));
}

TEST(StyleBag, ConstantsComeFromTheNearestBagThatDefinesThem) {
  handle<style_bag> top = new style_bag();
  handle<style_bag> nested = new style_bag(top.ptr());
  top->style_sets()(chars("nested")) = nested;
  define(*top, u"only-top", value::make_int(1));
  define(*top, u"both", value::make_int(2));
  define(*nested, u"both", value::make_int(3));

  struct lookup {
    const char* name;
    style_bag* bag;
    value expected;
  } cases[] = {
      {"only-top", nested.ptr(), value::make_int(1)},
      {"both", nested.ptr(), value::make_int(3)},
      {"both", top.ptr(), value::make_int(2)},
      {"nowhere", nested.ptr(), value()},
  };
  for (const lookup& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.bag == top.ptr() ? " from the top bag" : " from the nested bag"));
    EXPECT_EQ(c.bag->find_constant(chars(c.name)), c.expected);
    std::u16string wide(c.name, c.name + strlen(c.name));
    // A stale 99 goes in, so the "nowhere" case proves that a failed resolve overwrites the output
    // and does not merely leave it alone.
    value out = value::make_int(99);
    tool::eval::const_resolver* resolver = c.bag;
    EXPECT_EQ(resolver->resolve(wchars(wide.c_str()), out), !c.expected.is_undefined());
    EXPECT_EQ(out, c.expected) << "a miss leaves undefined";
  }
}

TEST(StyleBag, ClearDropsRulesSetsAndStylesButKeepsDefinitions) {
  handle<style_bag> bag = new style_bag();
  handle<html::style_def> rule = new html::style_def();
  handle<html::mixin> mix = new html::mixin();
  bag->add_rule(tool::string("A"), rule.ptr(), nullptr);
  bag->style_sets()(chars("set")) = new style_bag(bag.ptr());
  define(*bag, u"c", value::make_int(5));
  bag->mixins()(wchars(u"m")) = mix;
  bag->keyframe_table()(wchars(u"k")) = new html::keyframes();
  ASSERT_NE(bag->find_set(chars("set")), nullptr);

  bag->clear();
  EXPECT_EQ(bag->find_set(chars("set")), nullptr);
  EXPECT_EQ(bag->find_constant(chars("c")), value::make_int(5));
  // The one reference left is the local handle's; a count of 2 would mean that the cleared bag
  // still held the rule.
  EXPECT_EQ(rule->get_ref_count(), 1) << "the rule list was released";
  EXPECT_TRUE(bag->rules().is_empty());
  EXPECT_EQ(bag->rule_counter(), 0u);
  EXPECT_EQ(bag->style_pool().size(), 0u);
  EXPECT_EQ(bag->mixins().size(), 1u);
  EXPECT_EQ(bag->keyframe_table().size(), 1u);

  // The mixin table survived clear(), so its reference to mix goes only with the bag itself; the
  // local handle is then the last one.
  bag = nullptr;
  EXPECT_EQ(mix->get_ref_count(), 1) << "destruction released the definitions";
}

TEST(StyleBag, ANestedBagOutlivingItsParentStopsAtItself) {
  handle<style_bag> top = new style_bag();
  handle<style_bag> nested = new style_bag(top.ptr());
  define(*top, u"c", value::make_int(1));
  // Nothing else holds the parent, so this ends it. The nested bag's link back must be gone by
  // then, or the lookup below would climb into a dead bag.
  top = nullptr;
  EXPECT_EQ(nested->get_parent(), nullptr);
  EXPECT_TRUE(nested->find_constant(chars("c")).is_undefined());
}

// A document stand-in that embeds its bag.
struct owner : tool::resource {
  static inline bool ended = false;
  html::doc_style_bag bag{*this};
  ~owner() override { ended = true; }
};

TEST(StyleBag, ADocumentBagCountsItsDocument) {
  owner::ended = false;
  handle<owner> doc = new owner();
  handle<style_bag> bag = &doc->bag;
  // One reference is doc's and one comes from the handle on the embedded bag, which passes its
  // counting on to the document that contains it.
  EXPECT_EQ(doc->get_ref_count(), 2);
  EXPECT_EQ(bag->get_parent(), nullptr);
  EXPECT_EQ(bag->get_type_name(), chars("html.doc_style_bag"));

  value asset = value::make_asset(bag.ptr());
  EXPECT_EQ(doc->get_ref_count(), 3) << "an asset value holds the document too";
  bag->asset_delete();  // the document's storage: nothing to free
  doc = nullptr;
  bag = nullptr;
  EXPECT_FALSE(owner::ended);
  asset = value();
  EXPECT_TRUE(owner::ended) << "the last reference to the bag ended the document";
}

TEST(StyleBag, ScriptsSeeAStyleSet) {
  handle<style_bag> bag = new style_bag();
  trovex::om::iasset* asset = bag.ptr();
  trovex::om::passport* pp = asset->asset_class_def();
  ASSERT_NE(pp, nullptr);
  EXPECT_EQ(pp->name, engine_api::atom_intern("StyleSet"));
  EXPECT_EQ(asset->asset_add_ref(), 2);
  EXPECT_EQ(asset->asset_release(), 1);
  // Starts non-null, so that the check below shows a refused interface clearing the output
  // pointer.
  trovex::om::iasset* other = asset;
  EXPECT_FALSE(asset->asset_get_interface("anything", &other));
  EXPECT_EQ(other, nullptr);
}

}  // namespace
