// A script drawing a scene on a 1024 x 768 surface (graphics_scene.h: 10,000 shapes with
// gradients and dashes, 1,000 lines of text and 100 pictures), each run timed from the script's
// first call to the pixels read back. Ours: a <canvas> of a shown window drawn through
// getContext("2d"), the window then painted and its pixels read back; and, for the shapes
// alone (text needs a view with a window), the scene script of a windowless document drawing
// through a Graphics object over a surface that draws into a bitmap's pixels (made, with the
// starting state a canvas's surface gets, before the call), ended and the bitmap's pixels
// copied out. Against the same records drawn through cairo's C API on an
// image surface and read back, and against headless Chromium's canvas running the same script
// to getImageData, timed inside the page. The scene's shapes alone are one set of runs; the
// whole scene is another. After the runs each side's pixels are compared: the mean channel
// difference over the frame, and the share of 8 x 8 blocks whose mean colour differs by more
// than 8 of 255 in a channel (text edges and the rasterizers' anti-aliasing move single pixels;
// a missing or misplaced figure moves blocks).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chromium_page.h"
#include "graphics_scene.h"
#include "gool/bitmap.h"
#include "platform/windows/application.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"
#include "script_page.h"
#include "shown_window.h"
#include "tool/codecs/base64.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/graphics_object.h"
#include "xdomjs/values/image_object.h"

namespace {

namespace scene = graphics_scene;
using frame_pixels = std::vector<uint32_t>;

// Our side: the scene script in a document's context, a Graphics object for each run over a
// bitmap of the frame's size, and the picture as an Image object.
class ours_side {
public:
  ours_side() {
    mswin::application::instance();
    page_.eval(scene::script().c_str());
    JSContext* ctx = page_.js();
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    draw_ = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "drawScene"));
    std::vector<uint32_t> words = scene::picture_words();
    tool::handle<gool::bitmap> picture(new gool::bitmap(gool::size{scene::picture_side, scene::picture_side}, true, true));
    picture->set_pixels(tool::slice<gool::argb>(words.data(), words.size()));
    picture_ = qjs::hvalue::adopt(qjs::new_image_object(ctx, picture.ptr(), tool::string()));
  }

  // Draws the parts and reads the pixels back; "" or the script's error.
  std::string draw(int parts, frame_pixels& out) {
    JSContext* ctx = page_.js();
    tool::handle<qjs::xgraphics> xg = surface();
    qjs::hvalue graphics = qjs::hvalue::adopt(qjs::wrap_graphics(ctx, xg.ptr()));
    JSValue args[3] = {graphics.get(), picture_.get(), JS_NewInt32(ctx, parts)};
    qjs::hvalue r = qjs::hvalue::adopt(JS_Call(ctx, draw_.get(), JS_UNDEFINED, 3, args));
    xg->finish();
    if (JS_IsException(r.get())) {
      qjs::hvalue e = qjs::hvalue::adopt(JS_GetException(ctx));
      return qjs::js_to_string(ctx, e.get()).c_str();
    }
    tool::slice<gool::argb> px = frame_->pixels();
    out.assign(px.start, px.start + px.length);
    return "";
  }

private:
  // A script graphics object for the document over a transparent surface drawing into the
  // frame's pixels, in the starting state a canvas's surface gets.
  tool::handle<qjs::xgraphics> surface() {
    tool::handle<gool::graphics> g = mswin::application::instance()->create_bits_graphics(frame_.ptr(), 0);
    tool::handle<qjs::xgraphics> xg(new qjs::xgraphics(page_.view(), page_.view()->get_document(), g.ptr()));
    xg->reset_state(page_.js(), {0, 0});
    return xg;
  }

  script_page page_{"<html><body></body></html>", "file:///velko-bench/scene.htm"};
  qjs::hvalue draw_, picture_;
  tool::handle<gool::bitmap> frame_{new gool::bitmap(gool::size{scene::width, scene::height}, true, true)};
};

// Our canvas: a page of a shown window whose <canvas> the same script draws through
// getContext("2d"), the picture an Image that createImageBitmap made of the same bytes; the
// run ends with the window painted and its pixels read back.
std::string canvas_markup() {
  return "<html><body style='margin:0'><canvas id=c width=" + std::to_string(scene::width) + " height=" +
         std::to_string(scene::height) + " style='display:block'></canvas><script>\n" + scene::script() +
         "const scenePicture = createImageBitmap({width: " + std::to_string(scene::picture_side) + ", height: " +
         std::to_string(scene::picture_side) + R"(, data: scenePictureBytes()});
function drawCanvasScene(parts) {
  try {
    drawScene(document.getElementById('c').getContext('2d'), scenePicture, parts);
    return '';
  } catch (e) {
    return String(e);
  }
}
</script></body></html>)";
}

class canvas_side {
public:
  bool ready() const { return bool(window_); }
  // Draws the parts, paints the window and reads its pixels back; "" or the script's error.
  std::string draw(int parts, frame_pixels& out) {
    tool::value argument = tool::value::make_int(parts), answer;
    if (!window_->call_named_function("drawCanvasScene", 1, &argument, &answer)) return "drawCanvasScene was not called";
    tool::string error = tool::to_utf8_bom(answer.to_string().to_slice(), false);
    if (error.length()) return error.c_str();
    pump_messages();
    UpdateWindow(window_->get_hwnd());
    out = winapi_testing::backing_image(window_->get_hwnd()).pixels;
    return "";
  }
  // The window goes before the thread's script runtime does, at the end of main.
  void close() {
    if (window_) close_window(window_);
    window_ = nullptr;
  }

private:
  page_file file_{"script-graphics-canvas.html", canvas_markup()};
  tool::handle<d2d::frame_window> window_ = shown_window(file_url(file_), scene::width, scene::height);
};

// The browser's side: a page whose canvas the same script draws, the picture an ImageBitmap of
// the same pixels (straight bytes, as they are opaque).
std::string chromium_markup() {
  return "<html><body style='margin:0'><canvas id=c width=" + std::to_string(scene::width) + " height=" +
         std::to_string(scene::height) + "></canvas><script>\n" + scene::script() +
         R"(const sceneContext = document.getElementById('c').getContext('2d');
let scenePicture = null;
async function preparePicture() {
  const side = )" + std::to_string(scene::picture_side) + R"(;
  scenePicture = await createImageBitmap(new ImageData(scenePictureBytes(), side, side));
  return true;
}
let sceneRead = null;
function timedScene(parts) {
  const started = performance.now();
  drawScene(sceneContext, scenePicture, parts);
  sceneRead = sceneContext.getImageData(0, 0, sceneContext.canvas.width, sceneContext.canvas.height);
  return performance.now() - started;
}
function readBack() {
  let s = '';
  for (let at = 0; at < sceneRead.data.length; at += 8190)
    s += String.fromCharCode.apply(null, sceneRead.data.subarray(at, at + 8190));
  return btoa(s);
}
</script></body></html>)";
}

class chromium_side {
public:
  chromium_side() {
    ready_ = page_.open(scene::width, scene::height) && page_.load(file_) &&
             page_.browser.call("Runtime.evaluate", R"json({"expression":"preparePicture()","awaitPromise":true})json", page_.session)
                     .find("\"value\":true") != std::string::npos;
  }
  bool ready() const { return ready_; }
  // The milliseconds the page took to draw the parts and read them back; negative when it failed.
  double draw(int parts) {
    std::string ms = page_.evaluate("timedScene(" + std::to_string(parts) + ")");
    return ms.empty() || ms[0] == '"' ? -1 : std::atof(ms.c_str());
  }
  // The pixels of the last run as 0xAARRGGBB words.
  bool read_back(frame_pixels& out) {
    std::string text = page_.evaluate("readBack()");
    if (text.size() < 2) return false;
    tool::array<uint8_t> bytes;
    tool::base64_decode(tool::chars(text.data() + 1, text.size() - 2), bytes);
    if (bytes.length() != size_t(scene::width) * scene::height * 4) return false;
    out.resize(size_t(scene::width) * scene::height);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint8_t* p = &bytes[i * 4];
      out[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return true;
  }

private:
  page_file file_{"script-graphics-scene.html", chromium_markup()};
  chromium_page page_;
  bool ready_ = false;
};

ours_side& ours() {
  static ours_side s;
  return s;
}
canvas_side& canvas() {
  static canvas_side s;
  return s;
}
scene::cairo_side& cairo() {
  static scene::cairo_side s;
  return s;
}
chromium_side& chromium() {
  static chromium_side s;
  return s;
}

// Runs of one of our sides, each timed by this program's clock.
template <class Side>
void timed_runs(benchmark::State& state, Side& side) {
  frame_pixels out;
  for (auto _ : state) {
    auto started = clock_type::now();
    std::string error = side.draw(int(state.range(0)), out);
    double ms = ms_since(started);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

void BM_scene_ours(benchmark::State& state) { timed_runs(state, ours()); }

void BM_scene_canvas(benchmark::State& state) {
  if (!canvas().ready()) {
    state.SkipWithError("the canvas's page did not load");
    return;
  }
  timed_runs(state, canvas());
}

void BM_scene_cairo(benchmark::State& state) {
  frame_pixels out;
  for (auto _ : state) {
    auto started = clock_type::now();
    cairo().draw(int(state.range(0)), out);
    state.SetIterationTime(ms_since(started) / 1000);
  }
}

void BM_scene_chromium(benchmark::State& state) {
  if (!chromium().ready()) {
    state.SkipWithError("Chromium did not load the scene's page");
    return;
  }
  for (auto _ : state) {
    double ms = chromium().draw(int(state.range(0)));
    if (ms < 0) {
      state.SkipWithError("the page's script failed");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

// How far two frames are apart: the mean channel difference over all pixels (of 255), and the
// share of 8 x 8 blocks whose mean colour differs by more than 8 in a channel.
struct frame_difference {
  double mean = 0, blocks = 0;
};

frame_difference compare(const frame_pixels& a, const frame_pixels& b) {
  constexpr int block = 8;
  frame_difference d;
  double total = 0;
  size_t differing = 0, count = 0;
  for (int by = 0; by < scene::height; by += block)
    for (int bx = 0; bx < scene::width; bx += block, ++count) {
      int sums[3] = {0, 0, 0};
      for (int y = by; y < by + block; ++y)
        for (int x = bx; x < bx + block; ++x) {
          size_t i = size_t(y) * scene::width + size_t(x);
          for (int c = 0; c < 3; ++c) {
            int gap = int(a[i] >> (8 * c) & 0xFF) - int(b[i] >> (8 * c) & 0xFF);
            sums[c] += gap;
            total += std::abs(gap);
          }
        }
      if (std::any_of(sums, sums + 3, [](int s) { return std::abs(s) > 8 * block * block; })) ++differing;
    }
  d.mean = total / (double(a.size()) * 3);
  d.blocks = double(differing) / double(count);
  return d;
}

// The bounds within which two sides count as drawing the same scene. The shapes: half as far
// again as the two peers are from each other (a mean of 0.98 and 0.19 % of blocks). The whole
// scene, where nearly all of the difference is the glyphs' edges: the peers are 4.28 and 1.36 %
// apart, our canvas 3.8 and 5.0 % from cairo and 5.0 and 3.0 % from Chromium (its glyphs are
// placed and hinted a little differently); a frame without its texts or pictures is over 40 %.
frame_difference bounds(int parts) {
  return parts == scene::shapes ? frame_difference{1.5, 0.003} : frame_difference{6.5, 0.06};
}

bool report(const char* what, int parts, const frame_pixels& a, const frame_pixels& b) {
  frame_difference d = compare(a, b), bound = bounds(parts);
  bool same = d.mean <= bound.mean && d.blocks <= bound.blocks;
  std::printf("  %-28s mean channel difference %.2f of 255, %.2f%% of 8 x 8 blocks differ%s\n", what, d.mean,
              d.blocks * 100, same ? "" : "  (outside the bounds)");
  return same;
}

// Draws each part set once on every side and compares the pixels; false when a side that drew
// disagrees with a peer.
bool outputs_agree() {
  bool agree = true;
  for (int parts : {scene::shapes, scene::whole}) {
    frame_pixels ours_px, cairo_px, chromium_px;
    std::printf("%s:\n", parts == scene::shapes ? "shapes" : "whole scene");
    cairo().draw(parts, cairo_px);
    bool browser = chromium().ready() && chromium().draw(parts) >= 0 && chromium().read_back(chromium_px);
    if (browser) agree &= report("Chromium to cairo", parts, chromium_px, cairo_px);
    if (parts == scene::shapes) {
      std::string error = ours().draw(parts, ours_px);
      if (!error.empty()) std::printf("  ours did not draw: %s\n", error.c_str());
      agree &= error.empty() && report("ours to cairo", parts, ours_px, cairo_px);
      if (browser && error.empty()) agree &= report("ours to Chromium", parts, ours_px, chromium_px);
    }
    frame_pixels canvas_px;
    std::string error = canvas().ready() ? canvas().draw(parts, canvas_px) : "the canvas's page did not load";
    if (!error.empty()) {
      std::printf("  our canvas did not draw: %s\n", error.c_str());
      agree = false;
      continue;
    }
    agree &= report("our canvas to cairo", parts, canvas_px, cairo_px);
    if (browser) agree &= report("our canvas to Chromium", parts, canvas_px, chromium_px);
  }
  return agree;
}

}  // namespace

// Text needs a view with a window: the offscreen surface draws the shapes alone.
BENCHMARK(BM_scene_ours)->Arg(scene::shapes)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_scene_canvas)->Arg(scene::shapes)->Arg(scene::whole)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_scene_cairo)->Arg(scene::shapes)->Arg(scene::whole)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_scene_chromium)->Arg(scene::shapes)->Arg(scene::whole)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
  int code = run_with_ratios(argc, argv, [](cpu_times& t) {
    for (const char* part : {"1", "7"}) {
      std::string suffix = std::string("/") + part + "/manual_time";
      std::string what = part[0] == '1' ? "10,000 shapes" : "whole scene";
      t.print_ratio((what + " offscreen to cairo (aim 2x)").c_str(), "BM_scene_ours" + suffix, "BM_scene_cairo" + suffix);
      t.print_ratio((what + " offscreen to Chromium (aim 1x)").c_str(), "BM_scene_ours" + suffix,
                    "BM_scene_chromium" + suffix);
      t.print_ratio((what + " on our canvas to cairo (aim 2x)").c_str(), "BM_scene_canvas" + suffix, "BM_scene_cairo" + suffix);
      t.print_ratio((what + " on our canvas to Chromium (aim 1x)").c_str(), "BM_scene_canvas" + suffix,
                    "BM_scene_chromium" + suffix);
    }
  });
  bool agree = outputs_agree();
  canvas().close();
  script_page::close_all();
  if (!agree) {
    std::fprintf(stderr, "the sides did not draw the same scene\n");
    return 1;
  }
  return code;
}
