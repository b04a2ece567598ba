// A passport described by names carries the atoms of its thread's script runtime, and the
// atoms of the new runtime once the old one was torn down and another made.
#include "api/named_passport.h"

#include <gtest/gtest.h>

#include "xdomjs/on_fresh_thread.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using qjs::runtime;
using trovex::om::named_method;
using trovex::om::named_passport;
using trovex::om::named_property;

bool noop_method(trovex::om::iasset*, uintptr_t, const tool::value*, tool::value*) { return true; }
bool noop_getter(trovex::om::iasset*, tool::value*) { return true; }

constexpr named_method gadget_methods[] = {{"velkoRun", 2, trovex::om::native<noop_method>}};
constexpr named_property gadget_properties[] = {{"velkoLevel", trovex::om::native<noop_getter>, nullptr}};

void expect_atoms_of_this_runtime(const trovex::om::passport& p) {
  EXPECT_EQ(p.name, runtime::intern("VelkoGadget"));
  ASSERT_EQ(p.method_count, 1u);
  EXPECT_EQ(p.methods[0].atom, runtime::intern("velkoRun"));
  EXPECT_EQ(p.methods[0].parameter_count, 2u);
  EXPECT_EQ(p.methods[0].function, trovex::om::native<noop_method>);
  ASSERT_EQ(p.property_count, 1u);
  EXPECT_EQ(p.properties[0].atom, runtime::intern("velkoLevel"));
  EXPECT_EQ(p.properties[0].getter, trovex::om::native<noop_getter>);
  EXPECT_EQ(p.properties[0].setter, nullptr);
}

TEST(NamedPassport, AtomsFollowTheThreadsRuntime) {
  on_fresh_thread([] {
    named_passport record("VelkoGadget", gadget_methods, gadget_properties);
    runtime& r = runtime::current();
    trovex::om::passport* p = record.current();
    expect_atoms_of_this_runtime(*p);
    EXPECT_EQ(record.current(), p);
    uint64_t old_name = p->name;
    r.release();
    r.init();
    // Other names first, so that the new runtime numbers the passport's names otherwise.
    for (const char* name : {"velkoFirst", "velkoSecond", "velkoThird"}) runtime::intern(name);
    ASSERT_NE(runtime::intern("VelkoGadget"), old_name);
    expect_atoms_of_this_runtime(*record.current());
    r.release();
  });
}

}  // namespace
