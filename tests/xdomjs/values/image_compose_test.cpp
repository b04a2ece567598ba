// Image composition: the 25 operators over the premultiplied pixel pairs against pixman, exact
// values of the operators' own integer formulas for a few pairs, the clipping of the source
// rectangle and destination area, composing an image with itself, and the errors in order.

#include <string>
#include <vector>

#include "gool/bitmap.h"
#include "support/pixel_pairs.h"
#include "xdomjs/values/compose_operators.h"
#include "xdomjs/values/image_compose.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/value_script_fixture.h"

namespace {

// One row per operator. The name goes to find_compose_operator and the resulting function is
// checked against what pixman computes for op. A new operator needs a row here to be compared at
// all.
struct operator_case {
  const char* name;
  pixman_op_t op;
  // How far a result may stand from pixman's before the comparison reports it. It is 1 for the
  // simplest operators and grows with the number of truncated products in the formula.
  int tolerance;
  // Groups the rows for the largest-difference report. The text must equal one of the three
  // families the test loops over, or the row is passed over without a failure.
  const char* family;
};

const operator_case operator_cases[] = {
    {"src-over", PIXMAN_OP_OVER, 1, "porter-duff"},
    {"dst-over", PIXMAN_OP_OVER_REVERSE, 1, "porter-duff"},
    {"src-in", PIXMAN_OP_IN, 1, "porter-duff"},
    {"dst-in", PIXMAN_OP_IN_REVERSE, 1, "porter-duff"},
    {"src-out", PIXMAN_OP_OUT, 1, "porter-duff"},
    {"dst-out", PIXMAN_OP_OUT_REVERSE, 1, "porter-duff"},
    // Two products truncated apart, where pixman rounds their sum once.
    {"src-atop", PIXMAN_OP_ATOP, 2, "porter-duff"},
    {"dst-atop", PIXMAN_OP_ATOP_REVERSE, 2, "porter-duff"},
    {"xor", PIXMAN_OP_XOR, 2, "porter-duff"},
    {"copy", PIXMAN_OP_SRC, 1, "porter-duff"},
    {"multiply", PIXMAN_OP_MULTIPLY, 2, "separable"},
    {"screen", PIXMAN_OP_SCREEN, 2, "separable"},
    {"overlay", PIXMAN_OP_OVERLAY, 2, "separable"},
    {"hard-light", PIXMAN_OP_HARD_LIGHT, 2, "separable"},
    {"darken", PIXMAN_OP_DARKEN, 2, "separable"},
    {"lighten", PIXMAN_OP_LIGHTEN, 2, "separable"},
    {"difference", PIXMAN_OP_DIFFERENCE, 2, "separable"},
    {"exclusion", PIXMAN_OP_EXCLUSION, 2, "separable"},
    {"color-dodge", PIXMAN_OP_COLOR_DODGE, 2, "separable"},
    {"color-burn", PIXMAN_OP_COLOR_BURN, 2, "separable"},
    {"soft-light", PIXMAN_OP_SOFT_LIGHT, 3, "soft-light-and-non-separable"},
    {"hue", PIXMAN_OP_HSL_HUE, 3, "soft-light-and-non-separable"},
    {"saturation", PIXMAN_OP_HSL_SATURATION, 3, "soft-light-and-non-separable"},
    {"color", PIXMAN_OP_HSL_COLOR, 3, "soft-light-and-non-separable"},
    {"luminosity", PIXMAN_OP_HSL_LUMINOSITY, 3, "soft-light-and-non-separable"},
};

// Runs each operator over the whole array of pairs in one call, as a single row, then lets the
// comparison walk the result by column and row.
TEST(ImageCompose, OperatorsComposeThePairsAsPixmanDoes) {
  const std::vector<uint32_t> source = pixel_pairs::pixels(true);
  for (const char* family : {"porter-duff", "separable", "soft-light-and-non-separable"}) {
    int largest = 0;
    for (const operator_case& c : operator_cases) {
      if (std::string(c.family) != family) continue;
      qjs::compose_row op = qjs::find_compose_operator(c.name);
      ASSERT_TRUE(op) << c.name;
      // The operator writes its result over the destination, so each one starts from a fresh copy
      // of the pairs, while the source can be shared.
      std::vector<uint32_t> destination = pixel_pairs::pixels(false);
      op(destination.data(), source.data(), int(destination.size()));
      // The composed row is read back as a grid of pixel_pairs::columns columns: x counts within a
      // grid row and y picks the row.
      pixel_pairs::comparison r = pixel_pairs::compare(
          c.op, c.tolerance, [&](int x, int y) { return destination[size_t(y) * pixel_pairs::columns + x]; });
      // A negative x means that no pair was out of tolerance; otherwise x and y name the pair
      // reported.
      EXPECT_LT(r.x, 0) << c.name << " at " << r.x << "," << r.y << ": " << std::hex << r.actual << ", pixman "
                        << r.expected;
      largest = std::max(largest, r.largest);
    }
    pixel_pairs::report_largest(family, largest);
  }
}

// Pins the exact integers, which the pixman comparison with its tolerances would let drift by one
// or more.
TEST(ImageCompose, OperatorsFollowTheirIntegerFormulas) {
  struct formula_case {
    const char* name;
    uint32_t destination, source, expected;
  };
  // The multiply row, red channel: k = 64 + 128 - 64·255/255 - 128·128/255 = 64 with each product
  // truncated, and 64·128/255 adds 32, giving 96 = 0x60. The last two soft-light rows sit on
  // either side of a branch: 4·32 = 128 is within 255 and takes the cubic, while 4·64 = 256 just
  // passes it and takes the root.
  const formula_case cases[] = {
      {"src-over", 0xFFC8C8C8, 0x80404040, 0xFFA3A3A3},    // 64 + mul(200, 127): the product truncates
      {"xor", 0xFF112233, 0xFF445566, 0x00000000},         // two opaque pixels leave nothing
      {"copy", 0xFF112233, 0x00000000, 0x00000000},
      {"multiply", 0xFF808080, 0x80402010, 0xFF605048},    // clamp255(k + sc·dc), alpha over(128, 255)
      {"difference", 0xFF808010, 0xFF1080F0, 0xFF7000E0},
      {"color-dodge", 0xFF404040, 0xFF808080, 0xFF808080}, // t = 64·255 / 127 truncated
      {"soft-light", 0xFF808080, 0xFF404040, 0xFF606060},  // 2·sc <= sa
      {"soft-light", 0xFF202020, 0xFFC0C0C0, 0xFF3C3C3C},  // 4·dc <= da: the cubic
      {"soft-light", 0xFF404040, 0xFFC0C0C0, 0xFF606060},  // the square root
  };
  for (const formula_case& c : cases) {
    uint32_t d = c.destination;
    qjs::find_compose_operator(c.name)(&d, &c.source, 1);
    EXPECT_EQ(d, c.expected) << c.name << " of " << std::hex << c.source << " onto " << c.destination;
  }
  // The lookup is exact: another case, an empty name, an underscore for the hyphen and a name
  // outside the set each give a null function.
  for (const char* unknown : {"Multiply", "", "src_over", "lighter"}) EXPECT_FALSE(qjs::find_compose_operator(unknown));
}

// src-over, worked two channels at a time, against its formula for every pair of channel
// values (not only premultiplied ones) under sampled alphas.
TEST(ImageCompose, SourceOverKeepsItsFormulaForEveryChannelPair) {
  qjs::compose_row op = qjs::find_compose_operator("src-over");
  int wrong = 0;
  // The source alphas are sampled, but for each pair of alphas all 65536 pairs of channel values
  // are run.
  for (uint32_t sa : pixel_pairs::alphas)
    for (uint32_t da : {0u, 128u, 255u})
      for (uint32_t sc = 0; sc < 256; ++sc)
        for (uint32_t dc = 0; dc < 256; ++dc) {
          // The three colour channels carry different pairs, sc over dc, sc over 255 - dc and 255
          // - sc over dc, so a carry leaking from one channel into its neighbour changes the word.
          uint32_t d = da << 24 | dc << 16 | (255 - dc) << 8 | dc, s = sa << 24 | sc << 16 | sc << 8 | (255 - sc);
          // The sum wraps instead of clamping, which matters only for colours above their alpha:
          // 255 over 255 with sa = 0 gives 510, kept as 254.
          auto channel = [&](uint32_t c, uint32_t b) { return (c + b * (255 - sa) / 255) & 0xFF; };
          // Alpha is the union of both with one truncated product: da = 128 and sa = 128 give 256
          // - 64 = 192.
          uint32_t expected = ((da + sa - da * sa / 255) & 0xFF) << 24 | channel(sc, dc) << 16 |
                              channel(sc, 255 - dc) << 8 | channel(255 - sc, dc);
          op(&d, &s, 1);
          // Prints the first three mismatches only, as a broken formula would otherwise fail for a
          // flood of pairs.
          if (d != expected && wrong++ < 3) ADD_FAILURE() << std::hex << s << ": got " << d << ", expected " << expected;
        }
}

// An image that is not a bitmap.
class drawn_image : public gool::image {
public:
  // Gives no bitmap, so the scripts' "vector" passes the check for an image and fails the one for
  // a bitmap.
  tool::handle<gool::bitmap> render_to_bitmap(const void*, gool::size) override { return nullptr; }
};

// A 4 x 2 source of opaque words 1 to 8 and a transparent 4 x 2 destination, as the globals
// src and dst; compose is the method under test, called on its this.
class ImageComposeScript : public ValueScript {
protected:
  // The base class must run first, since it provides the ctx that the globals are made in. The
  // native handles stay in the fixture so that the tests can read pixels without going through
  // script.
  void SetUp() override {
    ValueScript::SetUp();
    source = new gool::bitmap(gool::size{4, 2}, true, true);
    destination = new gool::bitmap(gool::size{4, 2}, true, true);
    std::vector<gool::argb> words;
    for (uint32_t i = 1; i <= 8; ++i) words.push_back(0xFF000000 | i);
    source->set_pixels(tool::slice<gool::argb>(words.data(), words.size()));
    destination->fill(0);
    tool::handle<gool::image> vector(new drawn_image);
    // JS_GetGlobalObject returns an owned reference, which the hvalue releases; JS_SetPropertyStr
    // takes over the values given to it, so those are not freed here.
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_SetPropertyStr(ctx, global.get(), "src", qjs::new_image_object(ctx, source.ptr(), tool::string()));
    JS_SetPropertyStr(ctx, global.get(), "dst", qjs::new_image_object(ctx, destination.ptr(), tool::string()));
    JS_SetPropertyStr(ctx, global.get(), "vector", qjs::new_image_object(ctx, vector.ptr(), tool::string()));
    JS_SetPropertyStr(ctx, global.get(), "compose", JS_NewCFunction(ctx, qjs::image_compose, "compose", 8));
  }
  // The destination's words as the low bytes, row by row ("1 2 3 4 | 5 6 7 8"; 0 transparent).
  std::string words(gool::bitmap& b) {
    // Only the low byte is printed and the row length of 4 is fixed, so this suits the 4 x 2
    // bitmaps of the fixture alone.
    std::string out;
    tool::slice<gool::argb> px = b.pixels();
    for (size_t i = 0; i < px.length; ++i) {
      if (i) out += i % 4 ? " " : " | ";
      out += std::to_string(px[i] & 0xFF);
    }
    return out;
  }

  tool::handle<gool::bitmap> source, destination;
};

TEST_F(ImageComposeScript, SourceRectangleAndDestinationAreaAreClipped) {
  struct clip_case {
    const char* arguments;
    const char* expected;
  };
  // The arguments after the operator are dx, dy, sx, sy, sw, sh. In the row with 2, 0, -1, -1, 3,
  // 3 the source rectangle is cut to the 2 x 2 at its origin, and word 1 still lands at (2, 0),
  // not at (3, 1). The rows near the ends of the int range would overflow in a plain sx + sw.
  const clip_case cases[] = {
      {"", "1 2 3 4 | 5 6 7 8"},
      {", -1, 0", "2 3 4 0 | 6 7 8 0"},
      {", 1, 1", "0 0 0 0 | 0 1 2 3"},
      {", 1", "1 2 3 4 | 5 6 7 8"},                      // dy absent: both taken as 0
      {", 0, 0, 1, 0, 2, 1", "2 3 0 0 | 0 0 0 0"},
      {", 0, 0, 1, 1, 1", "1 2 3 4 | 5 6 7 8"},          // sh absent: the whole source
      {", 0, 0, undefined, undefined, 2, 1", "1 2 0 0 | 0 0 0 0"},
      {", 2, 0, -1, -1, 3, 3", "0 0 1 2 | 0 0 5 6"},     // the source cut to it, the offset kept
      {", 0, 0, 5, 0, 2, 2", "0 0 0 0 | 0 0 0 0"},       // wholly outside the source
      {", {valueOf() { throw 1 }}, 1", "1 2 3 4 | 5 6 7 8"},
      {", 2147483647, 0", "0 0 0 0 | 0 0 0 0"},
      {", -2147483648, -2147483648", "0 0 0 0 | 0 0 0 0"},
      {", 0, 0, 2147483647, 0, 2147483647, 2", "0 0 0 0 | 0 0 0 0"},
      {", 0, 0, 3, 1, -2147483648, 2147483647", "0 0 0 0 | 0 0 0 0"},
  };
  for (const clip_case& c : cases) {
    // Pixels outside the clipped area are left alone, so without this the words of the previous
    // case would show through.
    destination->fill(0);
    std::string call = std::string("typeof compose.call(dst, src, 'copy'") + c.arguments + ")";
    EXPECT_EQ(run(call.c_str()), "object") << call;
    EXPECT_EQ(words(*destination), c.expected) << call;
  }
}

// The pixels are worked left to right in place: with dx = 1, pixel 1 takes the 1 of pixel 0, pixel
// 2 then reads that new 1, and so on along the row.
TEST_F(ImageComposeScript, AnImageComposedWithItselfReadsWhatEarlierPixelsBecame) {
  uint32_t changes = source->get_generation();
  EXPECT_EQ(run("typeof compose.call(src, src, 'copy', 1, 0)"), "object");
  EXPECT_EQ(words(*source), "1 1 1 1 | 5 5 5 5");
  // A composition has to move the generation on, even when source and destination are one bitmap.
  EXPECT_NE(source->get_generation(), changes);
}

// Rows with two faults fix the order: both arguments must be images, then both bitmaps, and the
// operator name is looked up last. The final row shows that the name is converted to a string and
// that the result is an object other than dst.
TEST_F(ImageComposeScript, ErrorsComeInOrderAndChangeNothing) {
  expect_all({
      {"compose.call(dst, 123, 'copy')", "throws TypeError: not an image"},
      {"compose.call(dst)", "throws TypeError: not an image"},
      {"compose.call({}, src, 'nope')", "throws TypeError: not an image"},
      {"compose.call(dst, vector, 'nope')", "throws TypeError: not a bitmap"},
      {"compose.call(vector, src, 'copy')", "throws TypeError: not a bitmap"},
      {"compose.call(dst, src, 'Multiply')", "throws TypeError: unknown operation"},
      {"compose.call(dst, src)", "throws TypeError: unknown operation"},
      {"compose.call(dst, src, 42)", "throws TypeError: unknown operation"},
      {"compose.call(dst, src, {toString() { return 'screen' }}) !== dst", "true"},
  });
  // The successful 'screen' call above has drawn on the destination, so it is cleared before
  // checking that a refused call leaves it alone.
  destination->fill(0);
  EXPECT_EQ(run("compose.call(dst, src, 'nope', 0, 0)"), "throws TypeError: unknown operation");
  EXPECT_EQ(words(*destination), "0 0 0 0 | 0 0 0 0");
}

}  // namespace
