// Script object proxies: items, lengths, calls, bytes and deep copies; operations from another
// thread run on the view's thread; a released context's proxies answer nothing.
#include "xdomjs/runtime/script_proxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/idle_pump.h"
#include "xdomjs/on_fresh_thread.h"
#include "xdomjs/runtime/runtime.h"
#include "tool/async/dispatch.h"
#include "tool/value/json.h"
#include "tool/value/value.h"
#include "tool/value/value_items.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

using script_test::scripted_page;
using tool::value;

// The evaluated result is owned here and released once it is converted, so a script object lives
// on only through the returned value, whose get_object() gives its proxy.
value from_script(scripted_page& page, const char* source) {
  JSValue v = page.ctx->eval_script(tool::chars(source), "proxy.js");
  value out = qjs::js_to_value(page.js(), v);
  JS_FreeValue(page.js(), v);
  return out;
}

std::string utf8(const value& v) { return value::to_utf8(v).c_str(); }

TEST(ScriptProxy, ItemsLengthsAndWalks) {
  scripted_page page("<html><body></body></html>");
  value array = from_script(page, "globalThis.a = [10, 20]; a");
  qjs::object_proxy* p = array.get_object();
  // Ends the test on null, since every line below goes through p.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->get_length(), 2);
  EXPECT_EQ(p->get_item_at(1).get_int32(), 20);
  // Writing past the end behaves as in script: the length goes from 2 to 6, and indexes 2 to 4 are
  // holes, which the joined text below shows as the empty places in "x,20,,,,7".
  EXPECT_TRUE(p->set_item_at(5, value::make_int(7)));
  EXPECT_EQ(page.eval("a.length + ':' + a[5]"), "6:7");
  // The generic set_item reaches the script's own array through the value; had the value been a
  // copy, a[0] would still read 10.
  tool::set_item(array, value::make_int(0), value::make_string(u"x"));
  EXPECT_EQ(page.eval("a[0]"), "x");
  EXPECT_EQ(utf8(value::make_string(p->to_string())), "x,20,,,,7");

  // A symbol cannot become a number, so reading this length throws to the C++ caller instead of
  // answering 0.
  value object = from_script(page, "({length: Symbol('many')})");
  EXPECT_THROW(object.get_object()->get_length(), qjs::om::type_error);
  // A write the object refuses is reported as false and does not throw.
  EXPECT_FALSE(from_script(page, "Object.freeze({a: 1})").get_object()->set_item(value::make_string(u"a"), value::make_int(2)));
}

TEST(ScriptProxy, CallsAnswerResultsOrErrorStringsAndLeaveNothingPending) {
  scripted_page page("<html><body></body></html>");
  // An undefined value passed as the receiver must arrive as undefined. Strict mode is what makes
  // this visible: any other receiver would give -1 instead of 2 * 2 = 4.
  value twice = from_script(page, "(function (x) { 'use strict'; return this === undefined ? 2 * x : -1; })");
  value arg = value::make_int(2);
  EXPECT_EQ(twice.get_object()->call(value(), 1, &arg).get_int32(), 4);
  value thrower = from_script(page, "(function () { throw new Error('nope'); })");
  // A throw comes back as an ordinary return value marked as an error string, so callers test
  // is_error_string() and catch nothing.
  value error = thrower.get_object()->call(value(), 0, nullptr);
  EXPECT_TRUE(error.is_error_string());
  // Searching backwards from position 0 matches only a prefix; whatever follows the first line of
  // the error text is left open.
  EXPECT_EQ(utf8(error).rfind("Error: nope\n", 0), 0u) << utf8(error);
  // JS_GetException takes the pending exception out of the context, and null means there was none:
  // call() has already consumed the throw, so it cannot surface in a later, unrelated evaluation.
  JSValue pending = JS_GetException(page.js());
  EXPECT_TRUE(JS_IsNull(pending));
  JS_FreeValue(page.js(), pending);
  value many = from_script(page, "(function () { return arguments.length + ':' + [...arguments].join(); })");
  // Ten arguments check that both the count and the order survive a longer list, not just the
  // single argument used above.
  value args[10];
  for (int i = 0; i < 10; ++i) args[i] = value::make_int(i);
  EXPECT_EQ(utf8(many.get_object()->call(value(), 10, args)), "10:0,1,2,3,4,5,6,7,8,9");
  // Calling an object that is no function gives undefined, not an error string.
  EXPECT_TRUE(from_script(page, "({})").get_object()->call(value(), 0, nullptr).is_undefined());
}

TEST(ScriptProxy, BytesAreCopiedWithTheirElementKind) {
  scripted_page page("<html><body></body></html>");
  // Expected sizes are those of the view, not of its buffer: three floats from byte 4 of a 16-byte
  // buffer are 12 bytes, and a DataView from byte 1 of 5 is 4. A DataView and a bare ArrayBuffer
  // have no element type, so they count as unsigned single bytes.
  struct row {
    const char* source;
    size_t bytes;
    uint32_t element_size;
    bool is_signed, is_float;
  } rows[] = {
      {"new Float32Array(new ArrayBuffer(16), 4, 3)", 12, 4, true, true},
      {"new Uint8Array([1, 2, 3])", 3, 1, false, false},
      {"new Int16Array(2)", 4, 2, true, false},
      {"new BigUint64Array(1)", 8, 8, false, false},
      {"new DataView(new ArrayBuffer(5), 1)", 4, 1, false, false},
      {"new ArrayBuffer(7)", 7, 1, false, false},
  };
  for (const row& r : rows) {
    value v = from_script(page, r.source);
    qjs::typed_bytes got;
    ASSERT_TRUE(v.get_object() && v.get_object()->get_typed_bytes(got)) << r.source;
    EXPECT_EQ(got.data.length(), r.bytes) << r.source;
    EXPECT_EQ(got.element_size, r.element_size) << r.source;
    EXPECT_EQ(got.is_signed, r.is_signed) << r.source;
    EXPECT_EQ(got.is_float, r.is_float) << r.source;
  }
  // Each byte of the buffer holds its own index, so the first copied byte tells where the copy
  // began: 4 for this view, 0 if the offset had been ignored.
  value offset = from_script(page, "const b = new Uint8Array(16).map((_, i) => i); new Float32Array(b.buffer, 4, 3)");
  tool::array<uint8_t> copied;
  ASSERT_TRUE(offset.get_object()->get_bytes(copied));
  EXPECT_EQ(copied[0], 4);
  // A plain array of numbers is not a byte source, even if its items would fit in bytes.
  EXPECT_FALSE(from_script(page, "[1, 2]").get_object()->get_bytes(copied));
}

TEST(ScriptProxy, DeepCopiesLeaveNoProxiesInside) {
  scripted_page page("<html><body></body></html>");
  value nested = from_script(page, "({a: [1, {b: 2}]})");
  value copy;
  // The copy is walked down two levels, through the array under "a" to the map inside it, because
  // a shallow copy would pass a check of the outer level alone.
  ASSERT_TRUE(nested.get_object()->to_value(copy));
  value a = copy.get_item_by_name("a");
  ASSERT_TRUE(a.is_array());
  EXPECT_EQ(tool::item_at(a, 0).get_int32(), 1);
  value inner = tool::item_at(a, 1);
  ASSERT_TRUE(inner.is_map());
  EXPECT_EQ(inner.get_item_by_name("b").get_int32(), 2);
}

// Objects that are neither arrays nor plain objects copy as maps of their own enumerable
// properties, wherever they are nested: no object value is left, and none copies itself anew.
TEST(ScriptProxy, DeepCopiesOfBuffersFunctionsAndClassObjectsEnd) {
  scripted_page page("<html><body></body></html>");
  // Only own enumerable properties count. A typed array has its indexes as such properties, hence
  // the keys "0" and "1", while an ArrayBuffer, a Map and a function's name and length contribute
  // nothing.
  struct {
    const char* source;
    const char* copied;  // as JSON without white space
  } cases[] = {
      {"new ArrayBuffer(2)", "{}"},
      {"new Uint8Array([5, 6])", "{\"0\":5,\"1\":6}"},
      {"(function () {})", "{}"},
      {"new Map([[1, 2]])", "{}"},
      {"({b: new ArrayBuffer(2), f() {}, m: new Map()})", "{\"b\":{},\"f\":{},\"m\":{}}"},
      {"[new Uint8Array([7])]", "[{\"0\":7}]"},
  };
  for (const auto& c : cases) {
    value copy;
    ASSERT_TRUE(from_script(page, c.source).get_object()->to_value(copy)) << c.source;
    std::string json = tool::string::construct_from_wide(tool::xjson::emit(copy)).c_str();
    // White space is dropped so that the emitter's layout does not matter; none of the expected
    // strings contains any.
    std::erase_if(json, [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; });
    EXPECT_EQ(json, c.copied) << c.source;
  }
}

TEST(ScriptProxy, OperationsFromAnotherThreadRunOnTheViewsThread) {
  scripted_page page("<html><body></body></html>");
  // The three proxies are made on the view's thread before the other thread starts; that thread
  // only uses them.
  value array = from_script(page, "globalThis.seen = []; [1, 2, 3]");
  value push = from_script(page, "(x) => { seen.push(x); return seen.length; }");
  value bytes = from_script(page, "new Uint8Array([5, 6])");
  std::atomic<bool> done{false};
  int length = 0, pushed = 0;
  tool::array<uint8_t> copied;
  // The plain results are written before done is set, and read here only after the join, so they
  // need no lock of their own.
  std::thread caller([&] {
    length = array.get_object()->get_length();
    value x = value::make_int(9);
    pushed = push.get_object()->call(value(), 1, &x).get_int32();
    bytes.get_object()->get_bytes(copied);
    done = true;
  });
  // This thread has to keep serving posted work while the caller runs. Joining straight away would
  // leave the caller waiting for operations that nobody carries out.
  while (!done) {
    page.view->drain_posted(true);
    std::this_thread::yield();
  }
  caller.join();
  EXPECT_EQ(length, 3);
  EXPECT_EQ(pushed, 1);
  EXPECT_EQ(page.eval("seen.join()"), "9");
  ASSERT_EQ(copied.length(), 2u);
  EXPECT_EQ(copied[1], 6);
}

TEST(ScriptProxy, AViewlessContextsProxiesEndedElsewhereAreFreedOnItsThread) {
  on_fresh_thread([] {
    // The thread's dispatcher, which the pump makes, goes with this handle.
    tool::handle<tool::async::dispatch> loop = tool::async::dispatch::current();
    qjs::runtime& r = qjs::runtime::current();
    JSContext* ctx = JS_NewContext(r.engine);
    // Counts the live objects of the whole engine runtime, so the checks below compare differences
    // and not absolute numbers.
    auto objects = [&r] {
      JSMemoryUsage usage;
      JS_ComputeMemoryUsage(r.engine, &usage);
      return usage.obj_count;
    };
    JSValue object = JS_NewObject(ctx);
    value held = qjs::js_to_value(ctx, object);
    // With the creating reference gone, the proxy's is the last one, and dropping it must lower
    // the count by exactly one.
    JS_FreeValue(ctx, object);
    int64_t with_proxy = objects();
    // The value is moved into the thread's function, so it is cleared there and nothing on this
    // thread still holds the object. The lambda is mutable because clear() changes the captured
    // value.
    std::thread([held = std::move(held)]() mutable { held.clear(); }).join();
    EXPECT_EQ(objects(), with_proxy) << "nothing of the script may be touched off its thread";
    // The release left behind by the other thread is carried out here, while the context still
    // exists.
    qjs::idle_pump();
    EXPECT_EQ(objects(), with_proxy - 1);
    JS_FreeContext(ctx);
  });
}

TEST(ScriptProxy, AReleasedContextsProxiesAnswerNothing) {
  scripted_page page("<html><body></body></html>");
  value array = from_script(page, "[1, 2]");
  value f = from_script(page, "() => 1");
  page.ctx->release_script_state();
  // The value still gives its proxy after the release; it is the proxy's operations that turn into
  // neutral answers, such as length 0 for an array that had two items.
  qjs::object_proxy* p = array.get_object();
  EXPECT_EQ(p->get_length(), 0);
  EXPECT_TRUE(p->get_item_at(0).is_undefined());
  EXPECT_FALSE(p->set_item_at(0, value::make_int(1)));
  EXPECT_TRUE(p->to_string().is_empty());
  value copy;
  EXPECT_FALSE(p->to_value(copy));
  qjs::typed_bytes b;
  EXPECT_FALSE(p->get_typed_bytes(b));
  EXPECT_TRUE(f.get_object()->call(value(), 0, nullptr).is_undefined());
}

}  // namespace
