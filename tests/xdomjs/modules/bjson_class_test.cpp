// The BJSON class: frames fed in any cut, values carried from one context into another, and
// what unpack refuses (shared objects, typed arrays, empty payloads).
#include "xdomjs/modules/bjson_class.h"

#include <gtest/gtest.h>

#include "xdomjs/script_view_fixture.h"

namespace {

using script_test::scripted_page;

// The rows lean on a four-byte length in front of each frame, read big-endian as DataView does by
// default, that does not count itself: a frame of 20 bytes starts with 16.
TEST(BjsonClass, TheClassAndItsFrames) {
  scripted_page page("<html><body></body></html>");
  // Declared with var so that the later evaluations see them. A one-byte bytes.slice copies into a
  // buffer of its own, so its .buffer holds just that byte; a subarray's .buffer would be the
  // whole frame.
  page.eval("var b = new BJSON(), got = [], take = v => got.push(v);"
            "var frame = b.pack({a: [1, 'x'], n: null}), bytes = new Uint8Array(frame);");
  // The rows run in order on one b: joined is declared in one row and used in the next, and what a
  // call leaves unread in b meets the following call. Cutting the frame of 7 after three bytes
  // splits the length itself. The date row expects exactly one value, so the refused calls before
  // it must leave nothing behind in b.
  script_test::expect_evals(
      page,
      {
          {"[typeof BJSON, BJSON.length, Object.prototype.toString.call(b), b.pack.length, b.unpack.length].join()",
           "function,2,[object BJSON],1,2"},
          {"let d = Object.getOwnPropertyDescriptor(globalThis, 'BJSON'); [d.writable, d.enumerable, d.configurable].join()",
           "false,false,true"},
          {"try { BJSON() } catch (e) { e.name }", "TypeError"},
          {"frame instanceof ArrayBuffer && new DataView(frame).getUint32(0) == frame.byteLength - 4", "true"},
          // A byte at a time: the value comes once, after the last byte.
          {"let calls = []; for (let i = 0; i < bytes.length; ++i) { b.unpack(bytes.slice(i, i + 1).buffer, take);"
           " calls.push(got.length); } calls.lastIndexOf(0) == bytes.length - 2 && calls[bytes.length - 1] == 1 && JSON.stringify(got.pop())",
           "{\"a\":[1,\"x\"],\"n\":null}"},
          {"got = []; let joined = (...frames) => new Uint8Array(frames.flatMap(f => [...new Uint8Array(f)])).buffer;"
           " b.unpack(joined(b.pack(1), b.pack('two')), take); JSON.stringify(got)",
           "[1,\"two\"]"},
          {"got = []; let seven = new Uint8Array(b.pack(7)); b.unpack(joined(b.pack('x'), seven.slice(0, 3).buffer), take);"
           " let before = got.length; b.unpack(seven.slice(3).buffer, take); before + JSON.stringify(got)",
           "1[\"x\",7]"},
          {"new Uint8Array(new BJSON().pack([1, 2.5, 'é'])).join() == new Uint8Array(b.pack([1, 2.5, 'é'])).join()", "true"},
          {"try { b.unpack(bytes, take) } catch (e) { e.message }", "ArrayBuffer is expected"},
          {"try { b.unpack(new DataView(frame), take) } catch (e) { e.message }", "ArrayBuffer is expected"},
          {"got = []; try { b.unpack(new Uint8Array([0, 0, 0, 0]).buffer, take) } catch (e) { e.name + got.length }",
           "SyntaxError0"},
          {"try { b.unpack(frame, 5) } catch (e) { e.name }", "TypeError"},
          // A date whose time is past the range of dates reads as an invalid date.
          {"got = []; b.unpack(new Uint8Array([0, 0, 0, 12, 7, 0, 0x13, 6, 156, 117, 0, 136, 60, 228, 55, 126]).buffer, take);"
           " [got.length, String(got[0]), got[0].getTime()].join()",
           "1,Invalid Date,NaN"},
          {"try { b.pack(() => 1) } catch (e) { e.name }", "TypeError"},
          {"try { BJSON.prototype.unpack.call({}, frame, take) } catch (e) { e.name }", "TypeError"},
      });
}

// An object reached twice packs as a reference, which unpack refuses without calling back; the
// stream goes on with the next frame.
TEST(BjsonClass, SharedObjectsPackButDoNotUnpack) {
  scripted_page page("<html><body></body></html>");
  // The last row needs unpack to return something truthy, or the && would not reach got.join().
  // Its lone "next" also shows that neither refused frame delivered a value late.
  script_test::expect_evals(
      page, {
                {"var b = new BJSON(), got = [], take = v => got.push(v), o = {}; o.self = o;"
                 "var cyclic = b.pack(o), shared = b.pack([o, o]); cyclic.byteLength > 4", "true"},
                {"try { b.unpack(cyclic, take) } catch (e) { e.message + ' ' + got.length }",
                 "object references are not allowed 0"},
                {"try { b.unpack(shared, take) } catch (e) { e.message + ' ' + got.length }",
                 "object references are not allowed 0"},
                {"b.unpack(b.pack('next'), take) && got.join()", "next"},
            });
}

TEST(BjsonClass, ValuesCrossContexts) {
  scripted_page sender("<html><body></body></html>");
  scripted_page receiver("<html><body></body></html>");
  // Source text, evaluated once to pack and once for the expected string, so it must give equal
  // values each time: hence the fixed new Date(0). The bigint lies above the signed 64-bit
  // maximum, 9223372036854775807.
  const char* value = "({s: 'π', n: -0.5, big: 12345678901234567890n, list: [true, null, [[]]], d: new Date(0),"
                      " bytes: new Uint8Array([1, 2, 3])})";
  sender.eval((std::string("var frame = new BJSON().pack(") + value + ")").c_str());
  qjs::hvalue sender_global = qjs::hvalue::adopt(JS_GetGlobalObject(sender.js()));
  qjs::hvalue frame = qjs::hvalue::adopt(JS_GetPropertyStr(sender.js(), sender_global.get(), "frame"));
  size_t size = 0;
  // Points into the ArrayBuffer's own storage, so frame has to stay alive until the bytes are
  // copied for the receiver.
  uint8_t* bytes = JS_GetArrayBuffer(sender.js(), &size, frame.get());
  ASSERT_TRUE(bytes);
  JSValue global = JS_GetGlobalObject(receiver.js());
  // Setting the property takes over the reference to the new buffer, which leaves only global to
  // free here.
  JS_SetPropertyStr(receiver.js(), global, "frame", JS_NewArrayBufferCopy(receiver.js(), bytes, size));
  JS_FreeValue(receiver.js(), global);
  // JSON.stringify throws on a bigint, so the replacer turns it into a string such as
  // "12345678901234567890n".
  const char* shown = "v => JSON.stringify(v, (k, x) => typeof x == 'bigint' ? x + 'n' : x)";
  std::string expected = sender.eval((std::string("(") + shown + ")(" + value + ")").c_str());
  // v is read right after unpack, so the callback must have run before unpack returns. It stays
  // declared for the check below.
  EXPECT_EQ(receiver.eval((std::string("let v; new BJSON().unpack(frame, x => v = x); (") + shown + ")(v)").c_str()), expected);
  // JSON shows a Date as a plain string and a typed array as an object with index keys, so the
  // types are checked apart, against the receiver's own constructors.
  EXPECT_EQ(receiver.eval("v.d instanceof Date && v.bytes instanceof Uint8Array && v.bytes.join()"), "1,2,3");
}

}  // namespace
