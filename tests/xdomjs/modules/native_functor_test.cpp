// NativeFunctor objects: every argument reaches the native function, "new" is a plain call,
// and scripts cannot make one.
#include "xdomjs/modules/native_functor.h"

#include <gtest/gtest.h>

#include <string>

#include "xdomjs/script_view_fixture.h"
#include "tool/value/native_functor_holder.h"
#include "tool/value/value.h"

namespace {

using script_test::scripted_page;

// Answers the sum of its integer arguments and counts them.
class summing_holder : public tool::native_functor_holder {
public:
  // Records argc once per call, so the test can check the argument counts as well as the sums.
  // With no arguments the loop is skipped and the answer is 0.
  tool::value call(size_t argc, const tool::value* argv) override {
    int32_t sum = 0;
    for (size_t i = 0; i < argc; ++i) sum += argv[i].get_int32();
    calls.push_back(argc);
    return tool::value::make_int(sum);
  }
  std::vector<size_t> calls;
};

TEST(NativeFunctor, CallsTheHolderWithEveryArgument) {
  scripted_page page("<html><body></body></html>");
  qjs::register_native_functor(page.js());
  tool::handle<summing_holder> holder(new summing_holder());
  JSValue f;
  ASSERT_TRUE(tool::native_functor_holder::make_script_function(page.js(), holder.ptr(), &f));
  JSValue global = JS_GetGlobalObject(page.js());
  // JS_SetPropertyStr takes over the reference to f, so only global is freed here; freeing f as
  // well would release it twice.
  JS_SetPropertyStr(page.js(), global, "sum", f);
  JS_FreeValue(page.js(), global);
  EXPECT_EQ(page.eval("sum(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)"), "55");
  EXPECT_EQ(page.eval("sum(1, 2)"), "3");
  EXPECT_EQ(page.eval("new sum(4, 5)"), "9");
  EXPECT_EQ(page.eval("typeof sum"), "function");
  EXPECT_EQ(page.eval("Object.prototype.toString.call(sum)"), "[object NativeFunctor]");
  EXPECT_EQ(page.eval("new NativeFunctor()"), "TypeError");
  EXPECT_EQ(page.eval("NativeFunctor.length"), "2");
  // One entry for each sum that ran, in order: ten arguments, two, then the two of "new sum(4,
  // 5)". The refused "new NativeFunctor()" adds none.
  EXPECT_EQ(holder->calls, (std::vector<size_t>{10, 2, 2}));
  // Drops the script's reference to the function, which would otherwise keep the holder
  // referenced. The one left is the test's own handle.
  page.eval("sum = undefined");
  JS_RunGC(JS_GetRuntime(page.js()));
  EXPECT_EQ(holder->get_ref_count(), 1) << "the object's reference goes with it";
}

}  // namespace
