#include "tool/value/asset_members.h"

#include <gtest/gtest.h>

#include <cstring>

#include "api/atom_intern.h"
#include "support/test_atoms.h"
#include "api/iasset.h"

namespace {

using tool::value;
using trovex::om::iasset;
using trovex::om::method_def;
using trovex::om::passport;
using trovex::om::property_def;

uint64_t atom(const char* name) { return engine_api::atom_intern(name); }

// A counted asset that records its own end.
struct gadget : iasset {
  int32_t refs = 0;
  bool* ended = nullptr;
  passport* pp = nullptr;
  std::u16string last_key;
  int lookups = 0;

  int32_t asset_add_ref() override { return ++refs; }
  int32_t asset_release() override {
    int32_t n = --refs;
    if (n == 0 && ended) *ended = true;
    return n;
  }
  bool asset_get_interface(const char*, iasset**) override { return false; }
  passport* asset_class_def() override { return pp; }
  void destroy_and_delete() override {}
  void asset_delete() override {}
};

bool get_width(iasset*, value* out) {
  *out = value::make_int(42);
  return true;
}
bool get_refused(iasset*, value* out) {
  *out = value::make_int(1);  // written, but the getter says no
  return false;
}
bool sum(iasset*, uintptr_t argc, const value* argv, value* out) {
  int32_t total = 0;
  for (uintptr_t i = 0; i < argc; ++i) total += argv[i].get_int32();
  *out = value::make_int(total);
  return true;
}
bool silent(iasset*, uintptr_t, const value*, value*) { return true; }
bool refs_of(iasset* a, uintptr_t, const value*, value* out) {
  *out = value::make_int(static_cast<gadget*>(a)->refs);
  return true;
}
bool fallback(iasset* a, const value* key, value* out) {
  tool::wchars k = key->get_chars();
  static_cast<gadget*>(a)->last_key.assign(k.start, k.length);
  if (!key->is_symbol() || static_cast<gadget*>(a)->last_key != u"extra") return false;
  *out = value::make_string(u"from fallback");
  return true;
}
// Knows "sum" (method 1) and "width" (property 0), and sends "count" to a wrong place.
bool lookup(iasset* a, uint64_t at, uintptr_t* index, uintptr_t* kind) {
  ++static_cast<gadget*>(a)->lookups;
  if (at == atom("sum")) *index = 1, *kind = 1;
  else if (at == atom("width")) *index = 0, *kind = 0;
  else if (at == atom("count")) *index = 0, *kind = 0;  // count is item 2: found further on
  else if (at == atom("both")) *index = 99, *kind = 0;  // out of range: the plain search runs
  else return false;
  return true;
}

class AssetMembers : public testing::Test {
protected:
  void SetUp() override {
    methods[0] = {0, atom("both"), 0, trovex::om::native<silent>};
    methods[1] = {0, atom("sum"), 0, trovex::om::native<sum>};
    methods[2] = {0, atom("refs"), 0, trovex::om::native<refs_of>};
    auto property = [this](int i, const char* name, uintptr_t kind) {
      properties[i].kind = kind;
      properties[i].atom = atom(name);
      properties[i].setter = nullptr;
      return &properties[i];
    };
    property(0, "width", property_def::accessor)->getter = trovex::om::native<get_width>;
    property(1, "refused", property_def::accessor)->getter = trovex::om::native<get_refused>;
    property(2, "count", property_def::int32_constant)->int32_value = -7;
    property(3, "big", property_def::int64_constant)->int64_value = int64_t(1) << 40;
    property(4, "ratio", property_def::double_constant)->double_value = 0.5;
    property(5, "label", property_def::text_constant)->text = "h\xc3\xa9";
    property(6, "odd", 9)->int32_value = 1;
    property(7, "both", property_def::int32_constant)->int32_value = 3;
    property(8, "no_getter", property_def::accessor)->getter = nullptr;
    pp.methods = methods;
    pp.method_count = 3;
    pp.properties = properties;
    pp.property_count = 9;
    pp.get = trovex::om::native<fallback>;
    pp.lookup = trovex::om::native<lookup>;
    asset.pp = &pp;
    asset.ended = &ended;
  }

  method_def methods[3];
  property_def properties[9];
  passport pp{};
  gadget asset;
  bool ended = false;
};

struct member_case {
  const char* name;
  uint32_t type;
  const char* text;  // the display text of the value
};

void check_members(iasset* a, std::initializer_list<member_case> cases) {
  for (const member_case& c : cases) {
    value v = tool::asset_member(a, c.name);
    EXPECT_EQ(v.type(), c.type) << c.name;
    if (c.text) {
      tool::ustring text = v.to_string();
      tool::wchars t = text.to_slice();
      EXPECT_EQ(std::u16string(t.start, t.length), std::u16string(c.text, c.text + strlen(c.text))) << c.name;
    }
  }
}

TEST_F(AssetMembers, properties_methods_and_the_fallback) {
  for (bool hooked : {false, true}) {
    SCOPED_TRACE(hooked ? "with the lookup hook" : "without the lookup hook");
    pp.flags = hooked ? uintptr_t(passport::uses_lookup) : 0;
    check_members(&asset, {
                              {"width", value::t_int, "42"},
                              {"refused", value::t_undefined, nullptr},
                              {"no_getter", value::t_undefined, nullptr},
                              {"count", value::t_int, "-7"},
                              {"big", value::t_int64, nullptr},
                              {"ratio", value::t_float, "0.5"},
                              {"odd", value::t_undefined, nullptr},
                              {"sum", value::t_resource, nullptr},
                              {"both", value::t_resource, nullptr},  // the method wins
                              {"extra", value::t_string, "from fallback"},
                              {"missing", value::t_undefined, nullptr},
                          });
    EXPECT_EQ(asset.last_key, u"missing") << "the fallback getter got the name";
    EXPECT_EQ(asset.lookups > 0, hooked);
    EXPECT_EQ(asset.refs, 0) << "every holder let its asset go";
    EXPECT_EQ(tool::asset_member(&asset, "big").raw_int(), int64_t(1) << 40);
  }
}

TEST_F(AssetMembers, text_constants_come_back_as_symbols) {
  value v = tool::asset_member(&asset, "label");
  EXPECT_TRUE(v.is_symbol());
  EXPECT_EQ(std::u16string(v.get_chars().start, v.get_chars().length), u"h\u00e9");
}

TEST_F(AssetMembers, misses_give_undefined) {
  EXPECT_TRUE(tool::asset_member(nullptr, "width").is_undefined());
  EXPECT_TRUE(tool::asset_member(&asset, nullptr).is_undefined());
  pp.get = nullptr;
  EXPECT_TRUE(tool::asset_member(&asset, "extra").is_undefined());
  asset.pp = nullptr;
  EXPECT_TRUE(tool::asset_member(&asset, "width").is_undefined()) << "no class definition";
}

TEST_F(AssetMembers, a_method_holder_keeps_its_asset_until_it_ends) {
  value held = value::make_asset(&asset);  // the script's reference
  value method = tool::asset_member(&asset, "sum");
  EXPECT_EQ(asset.refs, 2);
  held.clear();  // the script drops the asset
  EXPECT_FALSE(ended);

  auto* holder = static_cast<tool::native_functor_holder*>(method.get_resource());
  value args[] = {value::make_int(2), value::make_int(40)};
  EXPECT_EQ(holder->call(2, args).get_int32(), 42);
  EXPECT_TRUE(holder->call(0, nullptr).get_int32() == 0);
  value quiet = tool::asset_member(&asset, "both");
  EXPECT_TRUE(static_cast<tool::native_functor_holder*>(quiet.get_resource())->call(0, nullptr).is_undefined());
  quiet.clear();
  EXPECT_EQ(static_cast<tool::native_functor_holder*>(tool::asset_member(&asset, "refs").get_resource())->call(0, nullptr).get_int32(), 2)
      << "a fresh holder while the first one lives";

  method.clear();
  EXPECT_TRUE(ended);
}

// What a script runtime would plug in: records the holder it was asked about.
tool::native_functor_holder* asked_for = nullptr;
bool make_function(JSContext*, tool::native_functor_holder* holder, JSValue*) {
  asked_for = holder;
  return true;
}

TEST_F(AssetMembers, the_holder_answers_its_type_names_and_its_script_part) {
  value method = tool::asset_member(&asset, "sum");
  auto* holder = static_cast<tool::native_functor_holder*>(method.get_resource());
  EXPECT_EQ(holder->get_type_name(), tool::chars("tool.native_functor_holder"));
  EXPECT_TRUE(holder->is_of_type(tool::native_functor_holder::type_id()));
  EXPECT_FALSE(holder->is_of_type(nullptr));

  tool::script_expando_interface* expando = holder;
  struct {
    const char* name;
    void* answer;
  } cases[] = {
      {"tool.native_functor_holder", holder},
      {"native_functor_holder.tool", holder},
      {"script_expando.tool", expando},
      {"tool.resource", nullptr},
  };
  for (auto& c : cases) {
    for (bool through_expando : {false, true}) {
      void* out = nullptr;
      bool found = through_expando ? expando->query_by_type_name(c.name, &out) : holder->query_by_type_name(c.name, &out);
      EXPECT_EQ(found, c.answer != nullptr) << c.name << (through_expando ? " through the script part" : "");
      EXPECT_EQ(out, c.answer) << c.name;
    }
  }

  EXPECT_FALSE(expando->get_script_object(nullptr, nullptr)) << "no script runtime yet";
  tool::native_functor_holder::make_script_function = make_function;
  EXPECT_TRUE(expando->get_script_object(nullptr, nullptr));
  EXPECT_EQ(asked_for, holder);
  tool::native_functor_holder::make_script_function = nullptr;
}

}  // namespace
