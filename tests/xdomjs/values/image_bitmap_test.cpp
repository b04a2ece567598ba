// createImageBitmap on a page: encoded bytes from a buffer and from a typed array at an offset,
// Images, straight RGBA image data (short bytes leave pixels transparent), the rectangle form
// with its edges, and the errors: sources that give no image, negative and oversized sides.
#include <gtest/gtest.h>

#include <string>

#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/script_view_fixture.h"

namespace {

class ImageBitmap : public testing::Test {
protected:
  // The helpers are declared with var so that they stay global for the later evals. failure gives
  // the image's sides when nothing is thrown, so a case that wrongly succeeds reports something
  // like 2x1. The closing 'ready' is reached only if every line before it ran, and a failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    // two: the raw reader's 2 x 1 image, opaque red then half-transparent white; raw: an
    // image's premultiplied B, G, R, A bytes. Each case runs in a block of its own.
    ASSERT_EQ(page.eval("var hex = t => new Uint8Array(t.match(/../g).map(b => parseInt(b, 16))).buffer;"
              "var two = Graphics.Image.fromBytes(hex('4247524100000002000000010000ffffffffff7f'));"
              "var png = two.toBytes('png');"
              "var raw = i => Array.from(new Uint8Array(i.toBytes('raw'))).join();"
              "var side = i => i.width + 'x' + i.height;"
              "var big = new Graphics.Image(100, 100, 'rgb(0, 0, 255)', () => {});"
              "var failure = f => { try { return side(f()); } catch (e) { return String(e); } }; 'ready'"), "ready");
  }
  // The braces give each source its own scope. Two cases of one test both declare const p, which
  // would be a redeclaration error at the top level. The value of a block is that of its last
  // expression, so eval still returns the result.
  void expect_cases(std::initializer_list<script_test::eval_case> cases) {
    for (const script_test::eval_case& c : cases) EXPECT_EQ(page.eval(("{ " + std::string(c.source) + " }").c_str()), c.expected) << c.source;
  }
  script_test::scripted_page page{"<html><body></body></html>"};
};

// The encoded bytes sit 16 bytes into a larger buffer in two cases. A view that starts at 16 must
// be read from its own offset, while the whole buffer starts with zeros and gives no image.
TEST_F(ImageBitmap, SourcesOfEveryKind) {
  // Straight R, G, B, A input comes out as premultiplied B, G, R, A: 255, 0, 0, 128 gives 255 *
  // 128 / 255 = 128 for red, hence 0,0,128,128. Spare bytes at the end are ignored. For the 2 x 2
  // image six bytes fill one pixel, and the two left over make no pixel, so the other three stay
  // transparent.
  expect_cases({
      {"createImageBitmap.length", "6"},
      {"side(createImageBitmap(png))", "2x1"},
      {"raw(createImageBitmap(png)) == raw(two)", "true"},
      {"const all = new Uint8Array(16 + png.byteLength); all.set(new Uint8Array(png), 16);"
       "side(createImageBitmap(new Uint8Array(all.buffer, 16, png.byteLength)))",
       "2x1"},
      {"const whole = new Uint8Array(16 + png.byteLength); whole.set(new Uint8Array(png), 16);"
       "failure(() => createImageBitmap(whole.buffer))",
       "TypeError: createImageBitmap: cannot get an image from source"},
      {"side(createImageBitmap(two, {}))", "2x1"},
      {"raw(createImageBitmap({width: 1, height: 1, data: new Uint8Array([255, 0, 0, 128])}))", "0,0,128,128"},
      {"raw(createImageBitmap({width: 1, height: 1, data: new Uint8Array([9, 255, 0, 0, 255, 7]).subarray(1)}))",
       "0,0,255,255"},
      {"raw(createImageBitmap({width: 2, height: 2, data: new Uint8Array([0, 0, 255, 255, 9, 9]).buffer}))",
       "255,0,0,255,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"raw(createImageBitmap({width: 2, height: 1}))", "0,0,0,0,0,0,0,0"},
      {"side(createImageBitmap({width: 0, height: 5, data: new Uint8Array(8)}))", "0x5"},
  });
}

// A rectangle is cut to the source: from (90, 95) only 100 - 90 = 10 by 100 - 95 = 5 pixels
// remain, and one that starts at -10 keeps the 10 that lie inside. A width of 0 stands for the
// whole image. A start at 120, past the right edge, gives a transparent image 20 wide, the
// distance from that edge.
TEST_F(ImageBitmap, RectanglesOfTheSource) {
  expect_cases({
      {"side(createImageBitmap(big, 10, 10, 20, 20))", "20x20"},
      {"const p = createImageBitmap(big, 10, 10, 20, 20).colorAt(19, 19); [p.R, p.G, p.B].join()", "0,0,255"},
      {"side(createImageBitmap(big, 0, 0, 0, 20))", "100x100"},
      {"side(createImageBitmap(big, 90, 95, 20, 20))", "10x5"},
      {"side(createImageBitmap(big, -10, -10, 20, 20))", "10x10"},
      {"[raw(createImageBitmap(two, 0, 0, 1, 1)), raw(createImageBitmap(two, 1, 0, 1, 1))].join(' ')", "0,0,255,255 127,127,127,127"},
      {"const p = createImageBitmap(big, 120, 0, 10, 10); [side(p), p.colorAt(0, 0).A].join()", "20x10,0"},
      {"failure(() => createImageBitmap(big, 2e9, 0, 10, 10))", "RangeError: dimensions are too large"},
      {"failure(() => createImageBitmap(big, 0, 0, Symbol(), 10))", "TypeError: int expected"},
  });
}

// Negative sides count as no image, while sides that are too large raise a RangeError, and callers
// can tell the two apart. The value -2147483648 is the smallest 32-bit integer, which has no
// positive counterpart. With 10^9 on both sides the product does not fit in 32 bits, so the sides
// have to be checked before any size is worked out from them.
TEST_F(ImageBitmap, SourcesThatGiveNoImage) {
  const char* none = "TypeError: createImageBitmap: cannot get an image from source";
  expect_cases({
      {"failure(() => createImageBitmap('picture.png'))", none},
      {"failure(() => createImageBitmap(42))", none},
      {"failure(() => createImageBitmap())", none},
      {"failure(() => createImageBitmap({width: 4}))", none},
      {"failure(() => createImageBitmap(new Uint8Array([1, 2, 3])))", none},
      {"failure(() => createImageBitmap(new Uint8Array(0)))", none},
      {"failure(() => createImageBitmap(document.body))", none},
      {"failure(() => createImageBitmap({width: -1, height: 2}))", none},
      {"failure(() => createImageBitmap({width: 3, height: -2147483648}))", none},
      {"failure(() => createImageBitmap({width: 16385, height: 1}))", "RangeError: dimensions are too large"},
      {"failure(() => createImageBitmap({width: 1e9, height: 1e9, data: new Uint8Array(4)}))",
       "RangeError: dimensions are too large"},
      {"failure(() => createImageBitmap({width: Symbol(), height: 1}))", "TypeError: int expected"},
  });
}

TEST_F(ImageBitmap, AViewOfADetachedBufferGivesNoBytes) {
  // slice(0) copies the bytes, so detaching the copy leaves png whole. The source ends in
  // view.buffer to hand the ArrayBuffer to the native side, while var keeps the view itself
  // reachable for the last eval.
  const char source[] = "var view = new Uint8Array(png.slice(0)); view.buffer";
  // JS_Eval takes the length without the terminating zero, hence the - 1. The reference it returns
  // is the caller's to free, so it is handed to an hvalue.
  qjs::hvalue buffer = qjs::hvalue::adopt(JS_Eval(page.js(), source, sizeof source - 1, "view.js", JS_EVAL_TYPE_GLOBAL));
  JS_DetachArrayBuffer(page.js(), buffer.get());
  // The view is still a Uint8Array but has no memory behind it. The error therefore speaks of
  // bytes, unlike the message for bytes that no reader accepts.
  EXPECT_EQ(page.eval("failure(() => createImageBitmap(view))"), "TypeError: createImageBitmap: cannot get bytes from source");
}

}  // namespace
