// The Image class on a page: the constructor's forms and errors (sides of 0, negative, 16,385
// and 10^9), the getters, fromBytes of every reader and of bytes cut short or spoiled, colorAt
// (inside and outside the image), crop, update, toBytes (read back by libpng and dwebp), and
// the script objects and native values of native images.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "support/source_tree.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/values/image_object.h"

namespace {

// Each source runs in a block of its own, so that its names stay its own.
void expect_blocks(script_test::scripted_page& page, std::initializer_list<script_test::eval_case> cases) {
  // A block's value is that of the last statement run, so a source may end in a try statement and
  // yield what its catch part evaluates to. The block also lets many cases declare their own i or
  // c with let.
  for (const script_test::eval_case& c : cases) EXPECT_EQ(page.eval(("{ " + std::string(c.source) + " }").c_str()), c.expected) << c.source;
}

// Seed files enter the script as hexadecimal text, because a source is passed as a C string and a
// raw zero byte would end it early.
std::string file_hex(const char* name) {
  std::string bytes = read_file(test_source_path(std::string("../fuzz/seeds/image_create_from_bytes/") + name));
  std::string hex;
  // Two digits and the terminating zero.
  char pair[3];
  // The loop variable has to be unsigned: a negative char would be widened to something like
  // ffffff89, and the buffer would keep only its first two digits, ff.
  for (unsigned char c : bytes) std::snprintf(pair, sizeof pair, "%02x", c), hex += pair;
  return hex;
}

// A page with a helper that makes a buffer from hexadecimal text, and the raw reader's 2 x 1
// image: opaque red, then white at alpha 0x7F (straight).
class ImagePage : public testing::Test {
protected:
  // These are var globals, so the blocks of later cases can use them. hex needs at least one pair
  // of digits, since match gives null for an empty text, and the cases for empty input build an
  // ArrayBuffer(0) instead. text keeps one byte per character, which suits the ASCII markup given
  // to it.
  void SetUp() override {
    page.eval("var hex = t => new Uint8Array(t.match(/../g).map(b => parseInt(b, 16))).buffer;"
              "var I = Graphics.Image; var none = () => {};"
              "var text = t => new Uint8Array(Array.from(t, c => c.charCodeAt(0))).buffer;"
              "var two = I.fromBytes(hex('4247524100000002000000010000ffffffffff7f'));");
  }
  // Evaluates a source that yields a buffer and copies the bytes out while v still holds the
  // script value, so the vector does not depend on the buffer's life.
  std::vector<uint8_t> bytes_of(const char* source) {
    qjs::hvalue v = qjs::hvalue::adopt(JS_Eval(page.js(), source, strlen(source), "bytes.js", JS_EVAL_TYPE_GLOBAL));
    tool::bytes b = qjs::js_to_bytes(page.js(), v.get());
    return std::vector<uint8_t>(b.start, b.start + b.length);
  }
  script_test::scripted_page page{"<html><body></body></html>"};
};

// The painter comes last, with an optional colour before it. It is called at once with document as
// this and the graphics as its one argument, and what it throws reaches the caller of new. Without
// a colour the pixels start out transparent.
TEST_F(ImagePage, ConstructorFormsAndErrors) {
  expect_blocks(page, {
      {"let i = new I(200, 100, none); [i.width, i.height, i.src, i.packaging, String(i), i.size.width, i.size.height].join()",
       "200,100,,image/unknown,[object Image],200,100"},
      {"let c = new I(10, 10, 'red', none).colorAt(3, 3); [c.R, c.G, c.B, c.A].join()", "255,0,0,255"},
      {"let c = new I(4, 4, none).colorAt(0, 0); [c.R, c.A].join()", "0,0"},
      {"let c = new I(4, 4, Color(0, 0, 1), none).colorAt(1, 1); [c.B, c.A].join()", "255,255"},
      {"new I('3px', 5, none).width", "3"},
      {"let seen; new I(2, 2, function (g) { seen = [this === document, String(g), arguments.length]; }); seen.join()",
       "true,[object Graphics2D],1"},
      {"try { new I(2, 2, () => { throw new Error('boom'); }); } catch (e) { String(e) }", "Error: boom"},
      {"new I(2, 2, none) instanceof I && Object.getPrototypeOf(new I(2, 2, none)) === I.prototype", "true"},
      {"class Own extends I {}; new Own(2, 2, none) instanceof Own", "true"},
      {"Object.entries(Object.getOwnPropertyDescriptors(I.prototype)).map(([n, d]) => n + (d.get ? '' : d.value.length)).join()",
       "src,width,height,size,packaging,colorAt2,update2,compose8,toBytes2,crop4,constructor2"},
      {"[I.length, I.fromBytes.length, I.load.length, I.prototype.constructor === I, Graphics.Image === I].join()", "2,1,2,true,true"},
  });
  // The sides are checked before the painter: new I(10, none) has a function where the height
  // belongs and fails on its dimensions, while new I(10, 10) passes that check and fails for want
  // of a painter.
  const script_test::eval_case errors[] = {
      {"new I(0, 10, none)", "RangeError: dimensions are less or equal to zero"},
      {"new I(-5, 10, none)", "RangeError: dimensions are less or equal to zero"},
      {"new I(10, none)", "RangeError: dimensions are less or equal to zero"},
      {"new I(16385, 10, none)", "RangeError: dimensions are too large"},
      {"new I(10, 16385, none)", "RangeError: dimensions are too large"},
      {"new I(1e9, 1e9, none)", "RangeError: dimensions are too large"},
      {"new I('1000000000px', 10, none)", "RangeError: dimensions are too large"},
      {"new I(10, 10)", "TypeError: no element and no painter callback provided"},
      {"new I(10, 10, 'red')", "TypeError: no element and no painter callback provided"},
      {"I(10, 10, none)", "TypeError: must be called with new"},
  };
  for (const auto& c : errors) {
    // A source that does not throw yields 'made', which matches no expected text, so a missing
    // error shows up as a failure.
    std::string wrapped = std::string("try { ") + c.source + "; 'made' } catch (e) { String(e) }";
    EXPECT_EQ(page.eval(wrapped.c_str()), c.expected) << c.source;
  }
  // The largest side allowed is 16384, one less than the sides refused above. A height of 1 keeps
  // the bitmap small.
  EXPECT_EQ(page.eval("new I(16384, 1, none).width"), "16384");
}

// Sizes written in a unit make the painter's scale the view's pixels per unit; numbers are
// device pixels.
TEST_F(ImagePage, SizesInUnitsAtTheViewsResolution) {
  // The resolution has to be set before the images are made. A dip is 1/96 inch, so at 192 pixels
  // per inch 100dip becomes 200 pixels and 50dip becomes 100.
  page.view->set_resolution(192, 192);
  // Declared with var and outside a block, so that d and p become properties of the global object.
  // A let would not, and the lookup by name below would miss them.
  EXPECT_EQ(page.eval("var d = new I('100dip', '50dip', none), p = new I(200, 100, none); [d.width, d.height, p.width].join()"),
            "200,100,200");
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
  for (auto [name, scale] : {std::pair{"d", 2.0f}, std::pair{"p", 1.0f}}) {
    qjs::hvalue object = qjs::hvalue::adopt(JS_GetPropertyStr(page.js(), global.get(), name));
    // The payload is reached through the script object, so object stays in scope until the checks
    // are done.
    qjs::image_payload* payload = qjs::image_of(object.get());
    ASSERT_TRUE(payload && payload->image) << name;
    // An exact comparison is sound, since 192 / 96 = 2 and 1 are both represented exactly in a
    // float.
    EXPECT_EQ(payload->image->scale_x, scale) << name;
    EXPECT_EQ(payload->image->scale_y, scale) << name;
  }
}

// Snapshots of an element: at its own size, laid out at another and back, shrunk to a target.
TEST(ImageSnapshot, ElementSizesAndPixels) {
  // The box is 30 pixels wide plus a left border of 4, so its snapshot is 34 x 20. Pixel (1, 1)
  // lies in the lime border, and (10, 10) and (33, 19) in the red part.
  script_test::scripted_page page(
      "<html><body style='margin:0'><div id=box style='width:30px; height:20px; background:red; border-left:4px solid lime'></div>"
      "<p id=empty style='margin:0; height:0'></p></body></html>");
  page.eval("var box = document.getElementById('box'), empty = document.getElementById('empty');");
  // Laying the box out at 60 x 40 must not last, so the page still measures it as 34 wide
  // afterwards. The last two numbers are a target to fit into: 60 x 40 into 30 x 30 shrinks by the
  // smaller of 30 / 60 and 30 / 40, which gives 30 x 20.
  expect_blocks(page, {
      {"let i = new Graphics.Image(box); [i.width, i.height, i.colorAt(1, 1).G, i.colorAt(10, 10).R, i.colorAt(33, 19).R].join()",
       "34,20,255,255,255"},
      {"let i = new Graphics.Image(box, 60, 40); [i.width, i.height, i.colorAt(50, 30).R, box.getBoundingClientRect().width].join()",
       "60,40,255,34"},
      {"let i = new Graphics.Image(box, 60, 40, 30, 30); [i.width, i.height].join()", "30,20"},
      {"try { new Graphics.Image(empty); } catch (e) { String(e) }", "RangeError: dimensions are less or equal to zero"},
      {"try { new Graphics.Image(box, 16385, 10); } catch (e) { String(e) }", "RangeError: dimensions are too large"},
  });
}

TEST_F(ImagePage, FromBytesOfEveryReader) {
  // JPEG and BMP come through the system component's reader, which names no format.
  const std::pair<const char*, const char*> files[] = {
      {"s.jpg", "image/unknown"}, {"s.gif", "image/gif"}, {"s.bmp", "image/unknown"},
      {"s.ico", "image/vnd.microsoft.icon"}, {"s.webp", "image/webp"},
  };
  // src is empty for an image made from bytes, which is why the expected text ends in a comma.
  for (auto [name, mime] : files) {
    std::string source = "{ let i = I.fromBytes(hex('" + file_hex(name) + "')); [i.packaging, i.width > 0, i.src].join() }";
    EXPECT_EQ(page.eval(source.c_str()), std::string(mime) + ",true,") << name;
  }
  // join writes null as nothing, so ",,,," stands for five results without an image. Input that
  // cannot be read is reported by that result and not by an exception.
  expect_blocks(page, {
      {"let p = I.fromBytes(new I(3, 2, 'lime', none).toBytes()); [p.packaging, p.width, p.height, p.colorAt(2, 1).G].join()",
       "image/png,3,2,255"},
      {"let s = I.fromBytes(text('<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\"/>'));"
       " [s.packaging, s.width, s.height].join()",
       "image/svg,8,4"},
      {"[two.packaging, two.width, two.height, two.colorAt(0, 0).R].join()", "image/bmp,2,1,255"},
      {"let b = new Uint8Array(hex('00' + '4247524100000002000000010000ffffffffff7f'));"
       " I.fromBytes(b.subarray(1)).width",
       "2"},
      {"[I.fromBytes(new ArrayBuffer(0)), I.fromBytes('text'), I.fromBytes(), I.fromBytes({}), I.fromBytes(hex('00112233'))].join()",
       ",,,,"},
      // The raw reader's sizes say more than the bytes hold, or more than any bitmap takes.
      {"[I.fromBytes(hex('42475241000000020000000100')), I.fromBytes(hex('424752413b9aca003b9aca00ffffffff'))].join()", ","},
  });
  // Bytes of each reader cut short and with their middle spoiled: an image or null, never a fault.
  for (const char* name : {"s.jpg", "s.gif", "s.bmp", "s.ico", "s.webp"}) {
    std::string h = file_hex(name);
    // Clearing the lowest bit keeps the number of digits even, so the cut falls between bytes: 30
    // digits give 15, then 14.
    std::string cut = h.substr(0, h.size() / 2 & ~size_t(1));
    std::string spoiled = h;
    // Overwrites 16 digits without changing the length. If the start is odd they touch nine bytes:
    // of 100 digits, 33 to 48 are changed, which is half of byte 16, bytes 17 to 23 and half of
    // byte 24.
    for (size_t i = spoiled.size() / 3; i < spoiled.size() / 3 + 16 && i < spoiled.size(); ++i) spoiled[i] = 'f';
    for (const std::string& bytes : {cut, spoiled}) {
      // Either outcome is accepted, since a reader may still get a picture from damaged bytes.
      // Only an exception, a crash or some other value fails the test.
      std::string source = "{ let i = I.fromBytes(hex('" + bytes + "')); i === null || i.width >= 0 }";
      EXPECT_EQ(page.eval(source.c_str()), "true") << name;
    }
  }
}

// colorAt gives undefined outside the image, and a coordinate such as 1e10, which does not fit in
// 32 bits, must not wrap round to a pixel inside. Missing coordinates count as 0.
TEST_F(ImagePage, PixelsCropAndUpdate) {
  // Unlike createImageBitmap, crop keeps the requested size where it can: 50 x 50 from (90, 90) of
  // a 100 x 100 image stays 50 x 50 and is red to its far corner, and only a width of 500 is
  // reduced to 100. An empty or negative size gives no image. update paints over the old pixels
  // unless a valid colour is given to clear them first. Both methods refuse an SVG image, which
  // has no bitmap.
  expect_blocks(page, {
      // Channels as stored (premultiplied): white at alpha 0x7F reads 0x7F in every channel.
      {"let c = two.colorAt(1, 0); [c.R, c.G, c.B, c.A].join()", "127,127,127,127"},
      {"let c = two.colorAt(); [c.R, c.B].join()", "255,0"},
      {"[two.colorAt(-1, 0), two.colorAt(2, 0), two.colorAt(0, 1), two.colorAt(0, -1), two.colorAt(1e10, 0),"
       " two.colorAt(0x7fffffff, 0x7fffffff)].map(String).join()",
       "undefined,undefined,undefined,undefined,undefined,undefined"},
      {"try { two.colorAt(Symbol()); } catch (e) { String(e) }", "TypeError: int expected"},
      {"let i = new I(100, 100, 'red', none); let c = i.crop(90, 90, 50, 50), d = i.crop(0, 0, 500, 10);"
       " [c.width, c.height, d.width, d.height, c.colorAt(49, 49).R].join()",
       "50,50,100,10,255"},
      {"let c = two.crop(1, 0, 1, 1); [c.width, c.colorAt(0, 0).A, two.crop(-5, 0, 1, 1).colorAt(0, 0).R].join()", "1,127,255"},
      {"[two.crop(0, 0, 0, 1), two.crop(0, 0, 1, 0), two.crop(0, 0, -3, 1), two.crop()].join()", ",,,"},
      {"let i = new I(4, 4, 'red', none); [i.update(none), i.colorAt(0, 0).R].join()", "true,255"},
      {"let i = new I(4, 4, 'red', none); [i.update(none, 'white'), i.colorAt(0, 0).G].join()", "true,255"},
      {"let i = new I(4, 4, 'red', none); [i.update(none, 'nonsense'), i.update(none, {}), i.colorAt(0, 0).G].join()", "true,true,0"},
      {"let i = new I(4, 4, 'red', none); let seen; i.update(function (g) { seen = this === document; }); seen", "true"},
      {"try { two.update(5); } catch (e) { String(e) }", "TypeError: painter is not a function"},
      {"let s = I.fromBytes(text('<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\"/>'));"
       " let out = []; for (let f of [() => s.update(none), () => s.crop(0, 0, 1, 1)]) try { f(); } catch (e) { out.push(String(e)); } out.join()",
       "TypeError: image is not a bitmap,TypeError: not a bitmap"},
  });
}

TEST_F(ImagePage, ToBytesPackagings) {
  // Leaving the packaging out means PNG, but passing undefined or null is an error, so the number
  // of arguments matters and not just the value. Names are matched by case, which is why 'PNG'
  // fails. The WebP colour is compared loosely because that encoding may lose a little.
  expect_blocks(page, {
      {"Array.from(new Uint8Array(two.toBytes('bgra'))).join()", "0,0,255,255,127,127,127,127"},
      {"Array.from(new Uint8Array(two.toBytes('raw'))).join() === Array.from(new Uint8Array(two.toBytes('bgra'))).join()", "true"},
      {"let a = new Uint8Array(two.toBytes()), b = new Uint8Array(two.toBytes('png'));"
       " [a.length > 8, a.join() === b.join(), a.join() === new Uint8Array(two.toBytes('', 10)).join()].join()",
       "true,true,true"},
      {"let w = I.fromBytes(new I(6, 3, 'blue', none).toBytes('webp', 90)); [w.packaging, w.width, w.colorAt(5, 2).B > 240].join()",
       "image/webp,6,true"},
      {"let out = []; for (let p of ['PNG', 'jpeg', undefined, null]) try { two.toBytes(p); } catch (e) { out.push(String(e)); } out.join('|')",
       "TypeError: unknown packaging|TypeError: unknown packaging|TypeError: unknown packaging|TypeError: unknown packaging"},
  });
  // PNG as libpng reads it: straight RGBA.
  std::vector<uint8_t> png = bytes_of("two.toBytes('png')");
  // libpng's simplified reader needs the structure zeroed and the version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // The format is chosen after the header is read, because that call fills in the file's own
  // format. PNG_IMAGE_SIZE depends on it: 2 x 1 pixels of 4 bytes make 8.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  EXPECT_EQ(image.width, 2u);
  EXPECT_EQ(image.height, 1u);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  // The second pixel starts at byte 4, with its alpha at byte 7. Its stored 127 is divided by its
  // alpha again on the way out, 127 * 255 / 127 = 255, and the tolerances leave room for rounding.
  EXPECT_NEAR(rgba[7], 127, 1);
  EXPECT_NEAR(rgba[4], 255, 2);
  // WebP as dwebp reads it, written out as a PAM (RGBA).
  std::vector<uint8_t> webp = bytes_of("new I(5, 4, 'lime', none).toBytes('webp', 100)");
  // The process id keeps test runs that go on side by side from sharing files.
  std::string base = testing::TempDir() + "image-class-" + std::to_string(::getpid());
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // dwebp opens the file.
  std::ofstream(base + ".webp", std::ios::binary).write(reinterpret_cast<const char*>(webp.data()), std::streamsize(webp.size()));
  ASSERT_EQ(std::system(("dwebp -quiet -pam '" + base + ".webp' -o '" + base + ".pam'").c_str()), 0);
  std::ifstream in(base + ".pam", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. The whole file is
  // in memory before it is removed.
  std::string pam((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove((base + ".webp").c_str());
  std::remove((base + ".pam").c_str());
  ASSERT_NE(pam.find("WIDTH 5\nHEIGHT 4\n"), std::string::npos);
  // The pixels begin right after the header's closing line, whose text is 7 characters long with
  // its newline.
  size_t body = pam.find("ENDHDR\n") + 7;
  // Exactly 80 bytes must follow the header, which also keeps the indexing below in range.
  ASSERT_EQ(pam.size() - body, 5u * 4u * 4u);
  // Lime is red 0 and green 255. The margin of 8 allows for loss in the encoding, while alpha has
  // to be exact.
  EXPECT_LE(uint8_t(pam[body]), 8);
  EXPECT_GE(uint8_t(pam[body + 1]), 247);
  EXPECT_EQ(uint8_t(pam[body + 3]), 255);
}

TEST_F(ImagePage, ScriptObjectsOfNativeImages) {
  tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{7, 3}, true, true));
  JSContext* ctx = page.js();
  JSValue out = JS_UNDEFINED;
  // The object comes back through out as a reference the caller owns, so it is adopted on the next
  // line.
  ASSERT_TRUE(b->get_script_object(ctx, &out));
  qjs::hvalue object = qjs::hvalue::adopt(out);
  // Wrapping the same bitmap again makes a second script object. The check a !== b below fixes
  // this, so scripts cannot compare images by identity.
  qjs::hvalue wrapped = qjs::hvalue::adopt(qjs::xcontext(ctx).wrap_image(b));
  qjs::hvalue none = qjs::hvalue::adopt(qjs::xcontext(ctx).wrap_image(nullptr));
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  // JS_SetPropertyStr takes over the reference it is given, so a duplicate is passed and object
  // keeps its own for the conversion at the end.
  JS_SetPropertyStr(ctx, global.get(), "a", object.dup(ctx));
  JS_SetPropertyStr(ctx, global.get(), "b", wrapped.dup(ctx));
  JS_SetPropertyStr(ctx, global.get(), "c", none.dup(ctx));
  EXPECT_EQ(page.eval("[a instanceof Graphics.Image, a.width, b.height, a !== b, c].join()"), "true,7,3,true,");
  // The native value of an Image object holds its image.
  tool::value native = qjs::any_js_to_value(ctx, object.get());
  EXPECT_EQ(native.type(), tool::value::t_resource);
  // Equal pointers show that the conversion passes on the same bitmap and not a copy. The cast
  // gives the bitmap pointer the base type that get_resource is compared as.
  EXPECT_EQ(native.get_resource(), static_cast<tool::resource*>(b.ptr()));
}

}  // namespace
