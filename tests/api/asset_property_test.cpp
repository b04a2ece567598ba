/*
 * Checks how set_asset_property picks what receives a write and what becomes of the value's
 * reference. The fixture builds a passport with one method, three properties and a generic setter,
 * and hangs it on a box whose fields show which setter ran. Each test writes by name, then
 * compares the returned bool, the box's fields or a string's reference count with what that route
 * must give.
 */
#include "api/asset_property.h"

#include <gtest/gtest.h>


#include "api/atom_intern.h"
#include "support/test_atoms.h"
#include "api/iasset.h"
#include "api/passport.h"

namespace {

using tool::value;
using tool::wchars;

// Counting and deletion do nothing because the box is a plain member of the fixture, which owns
// its storage; it must not be freed through the interface.
struct box : trovex::om::iasset {
  int32_t width = 0;
  std::u16string last_key;
  const trovex::om::passport* pp = nullptr;

  int32_t asset_add_ref() override { return 1; }
  int32_t asset_release() override { return 1; }
  bool asset_get_interface(const char*, iasset**) override { return false; }
  trovex::om::passport* asset_class_def() override { return const_cast<trovex::om::passport*>(pp); }
  void destroy_and_delete() override {}
  void asset_delete() override {}
};

bool set_width(trovex::om::iasset* a, value* v) {
  // Strings pass as well as integers, so the text of the release test reaches a setter that
  // accepts it. A bool is refused, which gives the table a false that comes from the setter
  // itself.
  if (!v->is_string() && v->type() != value::t_int) return false;
  static_cast<box*>(a)->width = v->get_int32();
  return true;
}
bool set_item(trovex::om::iasset* a, const value* key, const value*) {
  wchars k = key->get_chars();
  static_cast<box*>(a)->last_key.assign(k.start, k.length);
  // The answer doubles as a check of the key: the write comes back true only when the name arrived
  // as a plain string value.
  return key->type() == value::t_string && key->units() == value::string_plain;
}
bool close(trovex::om::iasset*, uintptr_t, const value*, value*) { return true; }

class AssetProperty : public testing::Test {
protected:
  void SetUp() override {
    methods[0] = {0, engine_api::atom_intern("close"), 0, trovex::om::native<close>};
    properties[0].kind = trovex::om::property_def::accessor;
    properties[0].atom = engine_api::atom_intern("width");
    properties[0].getter = nullptr;
    properties[0].setter = trovex::om::native<set_width>;
    properties[1].kind = trovex::om::property_def::accessor;
    properties[1].atom = engine_api::atom_intern("height");
    properties[1].setter = nullptr;
    properties[2].kind = trovex::om::property_def::int32_constant;
    properties[2].atom = engine_api::atom_intern("limit");
    properties[2].int32_value = 7;
    properties[2].setter = trovex::om::native<set_width>;  // ignored: constants cannot be set
    // The passport only points at the fixture's arrays, so they have to live as long as the asset
    // is used.
    pp.methods = methods;
    pp.method_count = 1;
    pp.properties = properties;
    pp.property_count = 3;
    pp.set = trovex::om::native<set_item>;
    asset.pp = &pp;
  }

  trovex::om::method_def methods[1];
  trovex::om::property_def properties[3];
  trovex::om::passport pp{};
  box asset;
};

TEST_F(AssetProperty, methods_refuse_setters_take_and_others_go_to_the_generic_setter) {
  struct {
    const char* name;
    value v;
    bool taken;
  } cases[] = {
      {"close", value::make_int(1), false},
      {"width", value::make_int(42), true},
      {"width", value::make_bool(true), false},  // the setter's own answer
      {"height", value::make_int(1), false},     // read-only
      {"limit", value::make_int(1), false},      // a constant
      {"colour", value::make_int(1), true},      // the generic setter
  };
  // set_item answers true for a plain string name, so the false expected for close, height and
  // limit also shows that those writes did not fall through to it.
  for (auto& c : cases) EXPECT_EQ(trovex::om::set_asset_property(&asset, c.name, c.v), c.taken) << c.name;
  EXPECT_EQ(asset.width, 42);
  EXPECT_EQ(asset.last_key, u"colour");

  // These steps come after the table because they take away the generic setter and then the whole
  // passport, which its rows rely on.
  pp.set = nullptr;
  EXPECT_FALSE(trovex::om::set_asset_property(&asset, "colour", value::make_int(1)));
  asset.pp = nullptr;
  EXPECT_FALSE(trovex::om::set_asset_property(&asset, "width", value::make_int(1))) << "no passport";
}

TEST_F(AssetProperty, the_value_is_released_in_every_case) {
  tool::ustring text(u"held");
  for (const char* name : {"close", "width", "height", "colour", "\xc3\xa9t\xc3\xa9"}) {
    EXPECT_EQ(text.ref_count(), 1);
    // The shared value holds a reference besides the one in text, so a count back at 1 means it
    // was given up on this route, whether the write was taken or refused.
    trovex::om::set_asset_property(&asset, name, value::make_string_shared(text));
    EXPECT_EQ(text.ref_count(), 1) << name;
  }
  EXPECT_EQ(asset.last_key, u"\u00e9t\u00e9") << "the name reaches the generic setter decoded from UTF-8";
}

}  // namespace
