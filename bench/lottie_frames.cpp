// Frames per second of a generated animation of 200 key-framed shape layers at 512 x 512: the
// Lottie player stepping (each step shows the frame the step before started rendering and starts
// the next) against rlottie's own renderSync loop over the same frames of the same JSON into
// one buffer. Both end with every frame rendered; the player's last render is waited for. Real
// time per frame, since the player renders on another thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "html/behaviors/lottie_ctl.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "ratio_reporter.h"

namespace {

constexpr int layers = 200, frames = 60, side = 512;

const std::string& animation_json() {
  static const std::string json = [] {
    auto n = [](double v) { return std::to_string(v); };
    std::string out = R"({"v":"5.7.4","fr":60,"ip":0,"op":)" + n(frames) + R"(,"w":512,"h":512,"nm":"bench","ddd":0,"assets":[],"layers":[)";
    for (int i = 0; i < layers; ++i) {
      double x0 = (i * 37) % side, y0 = (i * 91) % side, x1 = (i * 53 + 200) % side, y1 = (i * 17 + 100) % side;
      std::string k = [&](double a, double b, double c, double d) {
        return R"({"a":1,"k":[{"t":0,"s":[)" + n(a) + "," + n(b) + R"(,0],"e":[)" + n(c) + "," + n(d) +
               R"(,0],"i":{"x":[0.5],"y":[0.5]},"o":{"x":[0.5],"y":[0.5]}},{"t":)" + n(frames) + R"(,"s":[)" + n(c) + "," +
               n(d) + R"(,0]}]})";
      }(x0, y0, x1, y1);
      if (i) out += ",";
      out += R"({"ddd":0,"ind":)" + std::to_string(i + 1) + R"(,"ty":4,"nm":"l)" + std::to_string(i) +
             R"(","sr":1,"ks":{"o":{"a":0,"k":80},"r":{"a":1,"k":[{"t":0,"s":[0],"e":[)" + n(90 + i) +
             R"(],"i":{"x":[0.5],"y":[0.5]},"o":{"x":[0.5],"y":[0.5]}},{"t":)" + n(frames) + R"(,"s":[)" + n(90 + i) +
             R"(]}]},"p":)" + k + R"(,"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},"ao":0,"shapes":[)"
             R"({"ty":"gr","nm":"g","it":[{"ty":"rc","d":1,"s":{"a":0,"k":[)" + n(20 + i % 40) + "," + n(10 + i % 30) +
             R"(]},"p":{"a":0,"k":[0,0]},"r":{"a":0,"k":3}},{"ty":"el","d":1,"s":{"a":0,"k":[18,18]},"p":{"a":0,"k":[12,0]}},)"
             R"({"ty":"st","c":{"a":0,"k":[0,0,0,1]},"o":{"a":0,"k":100},"w":{"a":0,"k":2},"lc":1,"lj":1},)"
             R"({"ty":"fl","c":{"a":0,"k":[)" + n((i % 7) / 7.0) + "," + n((i % 5) / 5.0) + "," + n((i % 3) / 3.0) +
             R"(,1]},"o":{"a":0,"k":100},"r":1},{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},)"
             R"("s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}],"ip":0,"op":)" + n(frames) +
             R"(,"st":0,"bm":0})";
    }
    return out + "]}";
  }();
  return json;
}

void rlottie_render_sync(benchmark::State& state) {
  auto a = rlottie::Animation::loadFromData(animation_json(), "peer", "", false);
  std::vector<uint32_t> buffer(size_t(side) * side);
  size_t frame = 0;
  for (auto _ : state) {
    a->renderSync(frame, rlottie::Surface(buffer.data(), side, side, side * 4), true);
    frame = (frame + 1) % a->totalFrame();
    benchmark::DoNotOptimize(buffer.data());
  }
}

void player_steps(benchmark::State& state) {
  tool::handle<html::document> doc = new html::document(u"about:blank", html::tag::id_html);
  tool::handle<html::behavior::lottie_ctl> player(new html::behavior::lottie_ctl());
  player->element_ = doc.ptr();
  const std::string& json = animation_json();
  player->take_data(tool::bytes(reinterpret_cast<const uint8_t*>(json.data()), json.size()), tool::string("ours"));
  if (player->render_width != side || player->frame_count != frames) state.SkipWithError("the animation did not load");
  // Past the last frame a step renders nothing: the range starts again within the same step.
  for (auto _ : state)
    if (player->step_playing() == 0) {
      player->current_frame = player->first_frame;
      player->step_playing();
    }
  player->wait_for_render();
  player->element_ = nullptr;
}

}  // namespace

BENCHMARK(rlottie_render_sync)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(player_steps)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return run_with_ratios(argc, argv, [](cpu_times& times) {
    std::printf("to rlottie's renderSync loop (time per frame; the aim is at most 1.11, 0.9 of its frame rate)\n");
    times.print_ratio("200 layers at 512x512", "player_steps/real_time", "rlottie_render_sync/real_time");
  });
}
