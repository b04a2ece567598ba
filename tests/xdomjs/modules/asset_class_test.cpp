// The Asset class over a native asset whose passport the test sets up: reads, writes, the "in"
// test, method calls, iteration, string conversion and the static functions.
#include "xdomjs/modules/asset_class.h"

#include <string>

#include "api/passport.h"
#include "xdomjs/dom_script_fixture.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using trovex::om::iasset;
using trovex::om::method_def;
using trovex::om::passport;
using trovex::om::property_def;

// A counted asset with a value property, a read-only one, constants, two methods and an
// iteration over three items; what the methods received is recorded.
struct gadget final : iasset {
  // Starts at 1 for the test's own hold on the gadget. Script objects add to it and release it, so
  // TearDown can tell by a return to 1 that none of them still holds the asset.
  int32_t references = 1;
  passport* definition = nullptr;
  tool::value stored = tool::value::make_int(1);
  int remaining = 3;
  // Stays -1 until add runs, so a call with no arguments (0) differs from no call.
  int last_argc = -1;
  int32_t asset_add_ref() override { return ++references; }
  // Only counts, and deletes nothing at zero, because the gadget is a member of the fixture and
  // not a heap object.
  int32_t asset_release() override { return --references; }
  bool asset_get_interface(const char*, iasset**) override { return false; }
  passport* asset_class_def() override { return definition; }
  void destroy_and_delete() override {}
  void asset_delete() override {}
};

gadget& of(iasset* a) { return *static_cast<gadget*>(a); }

bool get_stored(iasset* a, tool::value* out) {
  *out = of(a).stored;
  return true;
}
// Refuses in two ways, which the script sees differently: a string leaves an error value in v,
// whose text becomes the exception's message; null leaves v alone, so the message names the
// property instead. Neither changes stored.
bool set_stored(iasset* a, tool::value* v) {
  if (v->is_string()) {
    *v = tool::value::make_error("strings refused");
    return false;
  }
  if (v->is_null()) return false;
  of(a).stored = *v;
  return true;
}
bool add(iasset* a, uintptr_t argc, const tool::value* argv, tool::value* out) {
  of(a).last_argc = int(argc);
  int sum = 0;
  for (uintptr_t i = 0; i < argc; ++i) sum += argv[i].get_int32(0);
  *out = tool::value::make_int(sum);
  return true;
}
// Fails without writing an error to its result, so the exception's message can only name the class
// and method: "method Gadget::broken".
bool fail(iasset*, uintptr_t, const tool::value*, tool::value*) { return false; }
// Counts down 3, 2, 1 and then ends the iteration. The count stays at 0, so later calls report the
// end again.
bool step(iasset* a, tool::value*, tool::value* out) {
  if (of(a).remaining == 0) return false;
  *out = tool::value::make_int(of(a).remaining--);
  return true;
}
bool generic_get(iasset*, const tool::value* key, tool::value* out) {
  *out = tool::value::make_string(key->to_string().to_slice());
  return key->type() == tool::value::t_int;
}

class AssetClass : public DomScript {
protected:
  // Fills the passport before g is wrapped and published. The second asset, nameless, keeps a null
  // definition, so "bare" shows how an asset without a passport behaves.
  void SetUp() override {
    DomScript::SetUp();
    qjs::register_asset(ctx);
    auto atom = [](const char* name) { return qjs::runtime::intern(name); };
    properties[0] = {property_def::accessor, atom("value"), {.getter = trovex::om::native<get_stored>}, trovex::om::native<set_stored>};
    // Shares the getter of "value", so both read the same stored number; the null setter is what
    // makes it read-only.
    properties[1] = {property_def::accessor, atom("fixed"), {.getter = trovex::om::native<get_stored>}, nullptr};
    // 1 << 40 is 1099511627776, which does not fit in 32 bits, so a narrowed constant would show.
    properties[2] = {property_def::int64_constant, atom("big"), {.int64_value = int64_t(1) << 40}, nullptr};
    properties[3] = {property_def::text_constant, atom("label"), {.text = "gadget"}, nullptr};
    methods[0] = {0, atom("add"), 2, trovex::om::native<add>};
    // A declared "next" that fails when called: iteration succeeds only if the passport's own next
    // function takes its place.
    methods[1] = {0, atom("next"), 0, trovex::om::native<fail>};
    methods[2] = {0, atom("broken"), 1, trovex::om::native<fail>};
    record.name = atom("Gadget");
    record.properties = properties;
    record.property_count = 4;
    record.methods = methods;
    record.method_count = 3;
    g.definition = &record;
    publish("g", qjs::asset_to_js(ctx, &g));
    publish("bare", qjs::asset_to_js(ctx, &nameless));
  }
  // Overwriting the globals drops the script's references while the context still exists. The
  // count is checked after the base teardown, when the remaining objects are gone too.
  void TearDown() override {
    publish("g", JS_NULL);
    publish("bare", JS_NULL);
    DomScript::TearDown();
    EXPECT_EQ(g.references, 1) << "every object let its asset go";
  }

  // The passport points into these arrays and g points at the passport, so they live in the
  // fixture, which outlasts the script objects.
  property_def properties[4];
  method_def methods[3];
  passport record{};
  gadget g, nameless;
};

// The rows run in order on the same g, so the 5 written by the second row stays stored; the
// refused writes after it must not throw off later rows.
TEST_F(AssetClass, MembersThroughThePassport) {
  struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"g.value + ' ' + g.fixed + ' ' + g.big + ' ' + g.label", "1 1 1099511627776 gadget"},
      {"g.value = 5; g.value", "5"},
      {"try { g.value = 'x' } catch (e) { e.message }", "strings refused"},
      {"try { g.value = null } catch (e) { e.message }", "setting property 'value'"},
      {"try { g.fixed = 2; 'set' } catch (e) { e === undefined }", "true"},
      {"try { g.add = 2; 'set' } catch (e) { e === undefined }", "true"},
      {"try { g.other = 2 } catch (e) { e.message }", "object is not extensible"},
      {"g.add(1, 2, 3, 4)", "3"},
      {"g.add.length + ' ' + (g.add !== g.add)", "2 true"},
      {"try { g.broken(1) } catch (e) { e.message }", "method Gadget::broken"},
      {"['value' in g, 'add' in g, 'other' in g, 'value' in bare].join()", "true,true,false,false"},
      {"String(g) + ' ' + String(bare)", "[asset Gadget] [asset]"},
      {"g.missing + ' ' + bare.value", "undefined undefined"},
      {"[Asset.typeOf(g), Asset.typeOf(bare), Asset.instanceOf(g, 'Gadget'), Asset.instanceOf({}, 'Gadget')].join()",
       "Gadget,Asset,true,false"},
      {"try { Asset.typeOf({}) } catch (e) { e.message }", "Asset expected"},
      {"try { new Asset() } catch (e) { e === undefined }", "true"},
      {"try { Asset() } catch (e) { e.message }", "must be called with new"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.script), c.expected) << c.script;
  // From g.add(1, 2, 3, 4) in the table: two parameters are declared, so add got 1 and 2 and
  // answered 3. Missing arguments are not filled in, as the call with one shows.
  EXPECT_EQ(g.last_argc, 2) << "arguments beyond the declared count are dropped";
  run("g.add(4)");
  EXPECT_EQ(g.last_argc, 1);
}

// An asset with a next function is its own iterator; "next" is the iteration step even where
// the passport declares a member of that name. A generic reader answers the undeclared names it
// knows, and tolerant assets take undeclared writes.
TEST_F(AssetClass, IterationGenericMembersAndTolerance) {
  // g is already wrapped here, so the changes to the record take effect only because the passport
  // is consulted at each use.
  record.next = trovex::om::native<step>;
  EXPECT_EQ(run("[...g].join()"), "3,2,1");
  // The spread has used up the three items, so done is true at once.
  EXPECT_EQ(run("g.next().done + ' ' + (g.next.name)"), "true asset::next");
  record.get = trovex::om::native<generic_get>;
  EXPECT_EQ(run("g[7] + ' ' + g.missing"), "7 undefined");
  // A generic reader alone does not make undeclared writes acceptable; that takes the flag set
  // below.
  EXPECT_EQ(run("try { g.other = 1 } catch (e) { e.message }"), "object is not extensible");
  record.flags = passport::tolerates_undeclared;
  // The tolerated write is dropped, not kept: reading g.other still gives undefined.
  EXPECT_EQ(run("g.other = 1; g.other + ' ' + typeof g[Symbol.toPrimitive]"), "undefined undefined");
}

}  // namespace
