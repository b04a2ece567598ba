// Image composition ("compose" of one 1024 x 1024 Image into another, through the script
// method) per operator family, against pixman_image_composite32 with the same operator on the
// same pixels: Porter-Duff (src-over), separable (multiply), soft-light and non-separable
// (luminosity). Before the runs each pair composes the same fresh pixels once and the largest
// channel difference of the outputs is printed.
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gool/bitmap.h"
#include "quickjs.h"
#include "ratio_reporter.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/image_compose.h"
#include "xdomjs/values/image_object.h"

namespace {

constexpr int side = 1024;

// One operator under both its names: operation is the string given to the script method, op the
// pixman constant. The name field ends the benchmark names, so it must be unique.
struct family {
  const char* name;
  const char* operation;
  pixman_op_t op;
};

// Benchmarks keep pointers to these entries, so the array has to last for the whole run.
const family families[] = {
    {"porter_duff", "src-over", PIXMAN_OP_OVER},
    {"separable", "multiply", PIXMAN_OP_MULTIPLY},
    {"soft_light", "soft-light", PIXMAN_OP_SOFT_LIGHT},
    {"non_separable", "luminosity", PIXMAN_OP_HSL_LUMINOSITY},
};

// Premultiplied words of a fixed random sequence.
std::vector<gool::argb> random_pixels(uint32_t seed) {
  std::vector<gool::argb> out(size_t(side) * side);
  for (gool::argb& w : out) {
    // A xorshift step: the seed must not be zero, because zero would yield zero forever.
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    uint32_t a = seed >> 24;
    // Scaling by alpha keeps each colour channel at or below it, as premultiplied pixels require:
    // with a = 128, a byte of 200 becomes 200 * 128 / 255 = 100.
    auto c = [&](int shift) { return ((seed >> shift & 0xFF) * a / 255) << shift; };
    w = a << 24 | c(16) | c(8) | c(0);
  }
  return out;
}

// The two Images of the script side and the same pixels as pixman images.
struct images {
  // Members are initialised in the order declared: the context before the Image objects, the words
  // before the bitmaps and copies made from them.
  JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  std::vector<gool::argb> source_words = random_pixels(2463534242u), destination_words = random_pixels(88675123u);
  tool::handle<gool::bitmap> source = bitmap_of(source_words), destination = bitmap_of(destination_words);
  JSValue source_object = qjs::new_image_object(ctx, source.ptr(), tool::string());
  JSValue destination_object = qjs::new_image_object(ctx, destination.ptr(), tool::string());
  // Pixman works directly in these vectors' memory, so they must not be resized or moved while the
  // pixman images are in use. The stride is in bytes, 1024 * 4 = 4096.
  std::vector<gool::argb> peer_source = source_words, peer_destination = destination_words;
  pixman_image_t* peer_src = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, peer_source.data(), side * 4);
  pixman_image_t* peer_dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, peer_destination.data(), side * 4);

  static tool::handle<gool::bitmap> bitmap_of(const std::vector<gool::argb>& words) {
    tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{side, side}, true, true));
    b->set_pixels(tool::slice<gool::argb>(words.data(), words.size()));
    return b;
  }
  bool compose(const char* operation) {
    // The call borrows its arguments. The operation string is made anew each time and freed below,
    // as is the result, while source_object stays owned by the struct.
    JSValue args[2] = {source_object, JS_NewString(ctx, operation)};
    JSValue result = qjs::image_compose(ctx, destination_object, 2, args);
    bool ok = !JS_IsException(result);
    JS_FreeValue(ctx, result);
    JS_FreeValue(ctx, args[1]);
    return ok;
  }
  void peer_compose(pixman_op_t op) {
    // No mask and all offsets zero, so the whole square is composed.
    pixman_image_composite32(op, peer_src, nullptr, peer_dst, 0, 0, 0, 0, 0, 0, side, side);
  }
  // Both destinations back to the same pixels.
  void reset() {
    destination->set_pixels(tool::slice<gool::argb>(destination_words.data(), destination_words.size()));
    // The assignment must leave the buffer where it is, as peer_dst points into it; the lengths
    // are equal, so the elements are overwritten in place.
    peer_destination = destination_words;
  }
};

images& shared() {
  static images i;
  return i;
}

void BM_compose(benchmark::State& state, const family* f) {
  images& i = shared();
  // The destination is not reset between passes: each one composes onto the result of the last,
  // here and in BM_pixman.
  for (auto _ : state)
    if (!i.compose(f->operation)) state.SkipWithError("compose failed");
  // Items are pixels, 1,048,576 per iteration, so the reported rate is pixels per second.
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_pixman(benchmark::State& state, const family* f) {
  images& i = shared();
  for (auto _ : state) i.peer_compose(f->op);
  state.SetItemsProcessed(state.iterations() * side * side);
}

void compare_outputs() {
  images& i = shared();
  for (const family& f : families) {
    // Both sides have to start from the same pixels, or the previous family's output would show up
    // as a difference.
    i.reset();
    i.compose(f.operation);
    i.peer_compose(f.op);
    tool::slice<gool::argb> ours = i.destination->pixels();
    int largest = 0;
    for (size_t k = 0; k < ours.length; ++k)
      for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int(ours[k] >> shift & 0xFF) - int(i.peer_destination[k] >> shift & 0xFF)));
    std::printf("%s (%s): largest channel difference from pixman %d\n", f.name, f.operation, largest);
  }
  // Leaves fresh pixels for the first benchmark.
  i.reset();
}

}  // namespace

int main(int argc, char** argv) {
  compare_outputs();
  for (const family& f : families) {
    // The loop variable is a reference, so &f is the address of the static array's entry and stays
    // valid after the loop.
    benchmark::RegisterBenchmark((std::string("BM_compose_") + f.name).c_str(), BM_compose, &f);
    benchmark::RegisterBenchmark((std::string("BM_pixman_") + f.name).c_str(), BM_pixman, &f);
  }
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    for (const family& f : families) {
      std::string label = std::string("compose 1024x1024 ") + f.operation + " / pixman composite32";
      // These strings must equal the registered names, since the times are looked up by them.
      t.print_ratio(label.c_str(), std::string("BM_compose_") + f.name, std::string("BM_pixman_") + f.name);
    }
  });
}
