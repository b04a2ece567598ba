// The native operations every part of "@sys" shares: promise records, ArrayBuffers over native
// blocks, operations in flight that a context ending its script life lets go, and the check
// that ends the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "sys_page.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/uv/array_buffers.h"
#include "xdomjs/uv/assertion.h"
#include "xdomjs/uv/pending_operation.h"
#include "xdomjs/uv/promise_record.h"

namespace {

void set_global(JSContext* ctx, const char* name, JSValue v) {
  JSValue global = JS_GetGlobalObject(ctx);
  JS_SetPropertyStr(ctx, global, name, v);
  JS_FreeValue(ctx, global);
}

TEST(SysFrame, PromiseRecordsSettleOnceAndLetGoOfEverything) {
  sys_test::sys_page page;
  JSContext* ctx = page.page.js();
  qjs::uv::promise_record resolved, rejected;
  set_global(ctx, "p1", qjs::uv::init_promise(ctx, resolved));
  set_global(ctx, "p2", qjs::uv::init_promise(ctx, rejected));
  page.eval("globalThis.seen = []; p1.then(v => seen.push('resolved ' + v)); p2.catch(e => seen.push('rejected ' + e));");
  qjs::uv::settle_promise(ctx, resolved, false, JS_NewInt32(ctx, 7));
  qjs::uv::settle_promise(ctx, rejected, true, JS_NewString(ctx, "no"));
  for (JSValue v : {resolved.promise, resolved.resolve, resolved.reject, rejected.promise}) EXPECT_TRUE(JS_IsUndefined(v));
  EXPECT_TRUE(page.pump_until("seen.length == 2"));
  EXPECT_EQ(page.eval("seen.join()"), "resolved 7,rejected no");

  JSValue values[] = {JS_NewString(ctx, "first"), JS_NewString(ctx, "second")};
  set_global(ctx, "p3", qjs::uv::new_resolved_promise(ctx, 2, values));
  set_global(ctx, "p4", qjs::uv::new_resolved_promise(ctx, 0, nullptr));
  page.eval("p3.then(v => seen.push(v)); p4.then(v => seen.push(v));");
  EXPECT_TRUE(page.pump_until("seen.length == 4"));
  EXPECT_EQ(page.eval("seen.slice(2).join()"), "first,");

  // A record its owner drops unsettled lets go through the runtime.
  qjs::uv::promise_record dropped;
  JS_FreeValue(ctx, qjs::uv::init_promise(ctx, dropped));
  qjs::uv::free_promise_rt(JS_GetRuntime(ctx), dropped);
  EXPECT_TRUE(JS_IsUndefined(dropped.resolve));
}

TEST(SysFrame, AnAdoptedBlockIsTheBuffersStorage) {
  sys_test::sys_page page;
  JSContext* ctx = page.page.js();
  auto* block = static_cast<uint8_t*>(std::malloc(4));
  std::memcpy(block, "abcd", 4);
  JSValue buffer = qjs::uv::adopt_array_buffer(ctx, block, 3);
  size_t length = 0;
  EXPECT_EQ(JS_GetArrayBuffer(ctx, &length, buffer), block);
  EXPECT_EQ(length, 3u);
  set_global(ctx, "adopted", buffer);
  EXPECT_EQ(page.eval("String.fromCharCode(...new Uint8Array(adopted))"), "abc");
  page.eval("adopted = undefined");  // collected with the page: LeakSanitizer sees the block go
}

// An operation that holds a promise and a reference of its engine context, as a libuv request
// does while it runs.
class held_operation final : public qjs::uv::pending_operation {
public:
  explicit held_operation(JSContext* ctx) : pending_operation(ctx) { promise = qjs::uv::init_promise(ctx, record); }
  ~held_operation() override = default;
  void complete() {
    if (JSContext* ctx = engine_context()) {
      JS_FreeValue(ctx, promise);
      qjs::uv::settle_promise(ctx, record, false, JS_UNDEFINED);
    }
    delete this;
  }
  void free_script_values(JSRuntime* rt) override {
    JS_FreeValueRT(rt, promise);
    qjs::uv::free_promise_rt(rt, record);
    ++lets_go;
  }
  qjs::uv::promise_record record;
  JSValue promise;
  int lets_go = 0;
};

TEST(SysFrame, AContextEndingItsScriptLifeLetsGoOfItsOperations) {
  held_operation* left = nullptr;
  {
    sys_test::sys_page page;
    auto* settled = new held_operation(page.page.js());
    left = new held_operation(page.page.js());
    EXPECT_NE(settled->engine_context(), nullptr);
    settled->complete();
    page.page.ctx->release_script_state();
    EXPECT_EQ(left->engine_context(), nullptr);
    EXPECT_EQ(left->lets_go, 1);
  }
  left->complete();  // after its context, as a completion that comes late: only native work
}

TEST(SysFrameDeathTest, ABrokenInvariantEndsTheProcessWithOneLine) {
  auto check = [](int n) { VELKO_UV_CHECK(n == 2); };
  EXPECT_DEATH(check(1), "sys_frame_test.cpp:[0-9]+:operator\\(\\): Assertion `n == 2' failed.");
  static const qjs::uv::assertion_info unnamed{"file.cpp:3", "x", ""};
  EXPECT_DEATH(qjs::uv::assert_failed(unnamed), "^file.cpp:3: Assertion `x' failed.\n");
}

}  // namespace
