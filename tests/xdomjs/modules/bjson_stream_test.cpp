// Framed binary JSON messages: the length prefix, values back through the stream in any cut
// of the bytes, and the bytes a stream refuses: oversized lengths, bytecode, garbage.
#include "xdomjs/modules/bjson_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

using bytes = std::vector<uint8_t>;

// Each test gets its own page, whose script function take collects every delivered value in the
// global got, and one stream that keeps its unread bytes from one feed to the next. A test packs
// values, feeds slices of the bytes and then looks at got.
class BjsonStream : public ::testing::Test {
protected:
  BjsonStream() {
    // take pushes the value before it throws, so a value whose handler fails is still found in
    // got.
    page.eval("globalThis.got = []; globalThis.take = v => { got.push(v); if (v === 'throw') throw new Error('handler broke'); };");
    take = qjs::hvalue::adopt(JS_GetPropertyStr(js(), global().get(), "take"));
  }
  JSContext* js() { return page.js(); }
  qjs::hvalue global() { return qjs::hvalue::adopt(JS_GetGlobalObject(js())); }

  // The expression is run as a global script, so an object literal needs parentheses around it; a
  // bare brace would open a block. The bytes come back as a copy, since the array buffer is
  // released when this returns.
  bytes pack(const char* expression) {
    qjs::hvalue value = qjs::hvalue::adopt(JS_Eval(js(), expression, std::strlen(expression), "v", JS_EVAL_TYPE_GLOBAL));
    qjs::hvalue buffer = qjs::hvalue::adopt(qjs::bjson_stream::pack(js(), value.get()));
    size_t size = 0;
    uint8_t* p = JS_GetArrayBuffer(js(), &size, buffer.get());
    return bytes(p, p + size);
  }
  // What the feed ended in: "" when it returned true, else the error's text.
  std::string feed(const bytes& b, size_t from = 0, size_t to = SIZE_MAX) {
    // The default end is past any vector and is cut to its size here, so a plain feed(b) sends
    // everything and feed({}) sends an empty slice.
    to = std::min(to, b.size());
    try {
      EXPECT_TRUE(stream.feed(js(), tool::bytes(b.data() + from, to - from), take.get()));
      return "";
    } catch (const qjs::om::error& e) {
      return e.what();
    } catch (const qjs::exec_exception&) {
      // The C++ exception only signals the failure; the script error is still pending in the
      // context. Taking it out gives its text and also clears it, so that the next eval starts
      // without it.
      qjs::hvalue error = qjs::hvalue::adopt(JS_GetException(js()));
      tool::string text = qjs::js_to_string(js(), error.get());
      return std::string(text.c_str(), text.length());
    }
  }
  // The values delivered so far, as JSON, and forgotten.
  std::string delivered() { return page.eval("JSON.stringify(got.splice(0))"); }

  // Declared first so that it is destroyed last: take holds a reference into this page's context
  // and has to let go of it before the context ends.
  script_test::scripted_page page{"<html><body></body></html>"};
  qjs::bjson_stream stream;
  qjs::hvalue take;
};

TEST_F(BjsonStream, PackPrefixesTheLengthBigEndian) {
  // The values grow so that more than the lowest length byte counts: 300 letters need the second,
  // and 70000 elements pass 65535 and need the third.
  for (const char* value : {"1", "'text'", "({a: [1, 2.5, null, true], b: 'x'.repeat(300)})", "new Array(70000).fill(7)"}) {
    bytes b = pack(value);
    // Four bytes of prefix and at least one of value, checked before the prefix is indexed.
    ASSERT_GE(b.size(), 5u) << value;
    uint32_t length = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    EXPECT_EQ(length, b.size() - 4) << value;
  }
}

TEST_F(BjsonStream, ValuesComeBackWhereverTheBytesAreCut) {
  bytes all;
  const char* values[] = {"({n: 1, s: 'é', list: [1, 2.5, null, false], nested: {deep: [[]]}})", "'second'", "[3n, -0, 1e300]"};
  for (const char* v : values) {
    bytes b = pack(v);
    all.insert(all.end(), b.begin(), b.end());
  }
  // JSON.stringify throws on a BigInt, so the replacer writes 3n as the string "3n". The delivered
  // values go through the same replacer below, which makes the two texts comparable.
  std::string expected = page.eval(
      "JSON.stringify([{n: 1, s: 'é', list: [1, 2.5, null, false], nested: {deep: [[]]}}, 'second', [3n, -0, 1e300]],"
      " (k, v) => typeof v === 'bigint' ? v + 'n' : v)");
  // Whole, a byte at a time, and cut inside a prefix, inside a value and between messages.
  std::vector<std::vector<size_t>> cuts = {{}, {}, {1, 2, 3}, {2, 9}, {all.size() / 2}};
  // Fills the second list with every position inside the bytes, which gives one byte per feed. The
  // first list stays empty and sends everything at once.
  for (size_t i = 1; i < all.size(); ++i) cuts[1].push_back(i);
  for (const auto& cut : cuts) {
    size_t from = 0;
    // Each cut ends one feed and starts the next, and the rest goes after the loop. The list {2,
    // 9} sends bytes 0 to 1, then 2 to 8, then 9 to the end.
    for (size_t to : cut) {
      // An unfinished message is no error; the stream keeps it and waits.
      EXPECT_EQ(feed(all, from, to), "");
      from = to;
    }
    EXPECT_EQ(feed(all, from), "");
    EXPECT_EQ(page.eval("JSON.stringify(got.splice(0), (k, v) => typeof v === 'bigint' ? v + 'n' : v)"), expected)
        << cut.size() << " cuts";
    EXPECT_EQ(stream.buffered(), 0u);
  }
}

TEST_F(BjsonStream, SharedAndCyclicObjectsKeepTheirShape) {
  EXPECT_EQ(feed(pack("(() => { const o = {}; const a = {o, again: o}; a.self = a; return a; })()")), "");
  // JSON cannot show a cycle or a shared object, so the identities are compared in script.
  EXPECT_EQ(page.eval("const [a] = got.splice(0); a.o === a.again && a.self === a"), "true");
}

TEST_F(BjsonStream, TwoMessagesAndHalfAThird) {
  bytes all = pack("1");
  bytes second = pack("2"), third = pack("'third'");
  all.insert(all.end(), second.begin(), second.end());
  size_t whole = all.size();
  all.insert(all.end(), third.begin(), third.end());
  // The cut falls inside the third message. If that message had 12 bytes, 6 of them, prefix
  // included, would stay buffered after the first feed.
  size_t half = whole + third.size() / 2;
  EXPECT_EQ(feed(all, 0, half), "");
  EXPECT_EQ(delivered(), "[1,2]");
  EXPECT_EQ(stream.buffered(), half - whole);
  EXPECT_EQ(feed(all, half), "");
  EXPECT_EQ(delivered(), "[\"third\"]");
}

TEST_F(BjsonStream, RefusedBytes) {
  size_t code_length = 0;
  const char source[] = "globalThis.ran = true;";
  // Compiling only gives a function that has not run, so ran can become true only if the stream
  // were to execute what it was sent. The size leaves out the closing zero.
  qjs::hvalue fn = qjs::hvalue::adopt(JS_Eval(js(), source, sizeof source - 1, "f", JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_COMPILE_ONLY));
  uint8_t* code = JS_WriteObject(js(), &code_length, fn.get(), JS_WRITE_OBJ_BYTECODE | JS_WRITE_OBJ_REFERENCE);
  ASSERT_TRUE(code);
  bytes bytecode = {uint8_t(code_length >> 24), uint8_t(code_length >> 16), uint8_t(code_length >> 8), uint8_t(code_length)};
  bytecode.insert(bytecode.end(), code, code + code_length);
  js_free(js(), code);
  // Hand-made messages after the reader's version byte and an empty atom table.
  uint8_t version = pack("0")[4];
  // Puts the version and the atom count before the body and only then measures it, so the prefix
  // covers them too. A body of 6 bytes becomes 8 and gets the prefix 0, 0, 0, 8.
  auto framed = [&](bytes body) {
    body.insert(body.begin(), {version, 0});
    uint32_t n = uint32_t(body.size());
    body.insert(body.begin(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    return body;
  };
  constexpr uint8_t null_tag = 1, string_tag = 7, object_tag = 8, typed_array_tag = 16, reference_tag = 21;
  // The two oversized rows carry few bytes or none after the prefix, so the refusal has to come
  // from the length alone and not wait for the rest. 0x04000001 is 64 MiB plus one byte, the
  // smallest length over the limit.
  struct row {
    const char* name;
    bytes frame;
    const char* error;
  } rows[] = {
      {"bytecode", bytecode, "SyntaxError"},
      {"string longer than its message", framed({string_tag, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "SyntaxError"},
      {"property named by the null atom", framed({object_tag, 1, 0, null_tag}), "invalid property name"},
      {"typed array whose buffer is itself", framed({typed_array_tag, 0, 0, 0, reference_tag, 0}), "invalid object reference"},
      {"garbage", {0, 0, 0, 5, 0xFF, 0xFE, 0x13, 0x00, 0x42}, "SyntaxError"},
      {"empty message", {0, 0, 0, 0}, "SyntaxError"},
      {"cut value", {0, 0, 0, 3, 0x08, 0x05, 0x01}, "SyntaxError"},
      {"over 64 MiB", {0x04, 0x00, 0x00, 0x01, 1, 2, 3}, "message longer than 64 MiB"},
      {"largest length", {0xFF, 0xFF, 0xFF, 0xFF}, "message longer than 64 MiB"},
  };
  // A good message sent after every refusal, to show that the same stream goes on reading from a
  // clean start.
  bytes next = pack("'next'");
  for (const row& r : rows) {
    std::string error = feed(r.frame);
    EXPECT_NE(error.find(r.error), std::string::npos) << r.name << ": " << error;
    EXPECT_EQ(delivered(), "[]") << r.name;
    // Refused bytes are dropped, including those that followed an oversized prefix; anything left
    // would be read as the start of the next message.
    EXPECT_EQ(stream.buffered(), 0u) << r.name;
    EXPECT_EQ(feed(next), "") << r.name << ": the stream goes on";
    EXPECT_EQ(delivered(), "[\"next\"]") << r.name;
  }
  EXPECT_EQ(page.eval("globalThis.ran"), "undefined");
  // A BigInt's mantissa as sent, unnormalized and with a fraction, reads as a whole number.
  constexpr uint8_t big_int_tag = 10;
  EXPECT_EQ(feed(framed({big_int_tag, 0x18, 1, 0x01})), "");
  // Adding 1n shows that the value also calculates as zero and does not merely print as it.
  EXPECT_EQ(page.eval("const [b] = got.splice(0); typeof b + ' ' + String(b) + ' ' + (b + 1n)"), "bigint 0 1");
}

TEST_F(BjsonStream, AThrowingHandlerLeavesTheRestForTheNextFeed) {
  bytes all = pack("'throw'");
  bytes after = pack("'after'");
  all.insert(all.end(), after.begin(), after.end());
  EXPECT_NE(feed(all).find("handler broke"), std::string::npos);
  EXPECT_EQ(delivered(), "[\"throw\"]");
  // The first message was already taken out of the buffer when its handler threw, so it is not
  // delivered twice. The second one is still there whole.
  EXPECT_EQ(stream.buffered(), after.size());
  // No new bytes are needed: an empty feed delivers what was kept.
  EXPECT_EQ(feed({}), "");
  EXPECT_EQ(delivered(), "[\"after\"]");
}

}  // namespace
