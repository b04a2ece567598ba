// A host that destroys its last window from a callback that a running script reached (the debug
// sink of console.log, a host function, the load-data callback of loadScript): the script runs
// to its end, the window goes when the script has returned to the loop, and the script runtime
// outlives every frame that uses it.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "value_record.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/runtime/runtime.h"

namespace {

using api_test::ApiFixture;
using api_test::value_record;

class WindowsUnderScripts : public ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    hwnd = show("<html><body>last window</body></html>");
    ASSERT_TRUE(hwnd);
  }
  // Destroys the window through the table, as a host does from its callback.
  static void destroy(HWND hwnd) { trovex::get_api()->window_operation(hwnd, 1, 0, 1); }
  // Evaluates the script in the window; its result as an integer (-1 for none).
  int32_t evaluate(const char16_t* script) {
    value_record out;
    if (api->evaluate_in_window(hwnd, script, uint32_t(std::char_traits<char16_t>::length(script)), &out) != 1) return -1;
    return out.get().get_int32(-1);
  }
  // The window went once the loop ran, and a new window gets a working runtime.
  void expect_gone_after_the_script() {
    EXPECT_TRUE(IsWindow(hwnd)) << "not while its script ran";
    advance(20);  // the window's idle turn runs its posted work
    EXPECT_FALSE(IsWindow(hwnd)) << "gone once the script returned to the loop";
    hwnd = show("<html><body>next window</body></html>");
    EXPECT_EQ(evaluate(u"6 * 7"), 42);
  }
  HWND hwnd = nullptr;
};

TEST_F(WindowsUnderScripts, TheDebugSinkOfConsoleLog) {
  api->set_debug_sink(hwnd, &hwnd, [](void* param, uint32_t, uint32_t, const trovex_wchar*, uint32_t) {
    destroy(*static_cast<HWND*>(param));
  });
  EXPECT_EQ(evaluate(u"console.log('bye'); let after = []; for (let i = 0; i < 100; ++i) after.push({i}); after.length"),
            100);
  expect_gone_after_the_script();
}

TEST_F(WindowsUnderScripts, AHostFunction) {
  value_record bye;
  ASSERT_EQ(api->value_make_host_callable(
                &bye, [](void* tag, uint32_t, const trovex_value*, trovex_value*) { destroy(*static_cast<HWND*>(tag)); },
                nullptr, &hwnd),
            TROVEX_VALUE_OK);
  ASSERT_EQ(api->put_global_variable(hwnd, "bye", &bye), 0);
  EXPECT_EQ(evaluate(u"bye(); [1, 2, 3].map((n) => ({n})).length"), 3);
  expect_gone_after_the_script();
}

// The script's own load asks the host for its bytes, and the host destroys the window first.
TEST_F(WindowsUnderScripts, TheLoadDataCallbackOfLoadScript) {
  api->set_host_callback(
      hwnd,
      [](trovex_notification* record, void* param) -> uint32_t {
        if (record->code != TROVEX_LOAD_DATA) return TROVEX_LOAD_DEFAULT;
        static const char script[] = "var loaded = 5;";
        auto* load = reinterpret_cast<trovex_load_data*>(record);
        destroy(*static_cast<HWND*>(param));
        load->data = reinterpret_cast<const uint8_t*>(script);
        load->data_length = sizeof script - 1;
        return TROVEX_LOAD_TAKEN_OVER + 1;  // beyond the named answers: these bytes serve it
      },
      &hwnd);
  EXPECT_EQ(evaluate(u"loadScript('host:loaded.js'); loaded"), 5);
  expect_gone_after_the_script();
}

// A host that destroys the window itself, as its system lets it, takes the window at once; the
// thread's script runtime still outlives the script, and goes at the loop's idle turn.
TEST_F(WindowsUnderScripts, TheRuntimeOutlivesAScriptWhoseWindowWentAtOnce) {
  api->set_debug_sink(hwnd, &hwnd, [](void* param, uint32_t, uint32_t, const trovex_wchar*, uint32_t) {
    DestroyWindow(*static_cast<HWND*>(param));
  });
  JSRuntime* engine = qjs::runtime::engine_of_thread();
  evaluate(u"console.log('bye'); let after = []; for (let i = 0; i < 100; ++i) after.push({i}); after.length");
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(qjs::runtime::engine_of_thread(), engine) << "the teardown waits for the script";
  qjs::idle_pump();
  EXPECT_EQ(qjs::runtime::engine_of_thread(), nullptr) << "the last window took its runtime along";
  hwnd = show("<html><body>next window</body></html>");
  EXPECT_EQ(evaluate(u"6 * 7"), 42);
}

}  // namespace
