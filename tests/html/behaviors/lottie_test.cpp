// The Lottie player on the manual clock, against rlottie rendering the same JSON: frame 0 at
// once, the step delays by speed, ranges both ways with and without loop, the render size by
// foreground-size, PARAM overrides, detaching with a render pending, and input it refuses.
#include <gtest/gtest.h>
#include <rlottie.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "api/global_loader_hook.h"
#include "gool/image_reader.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/dom/element.h"
#include "html/paint/page_paint_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/request.h"
#include "html/view/event.h"
#include "html/view/view.h"
#include "tool/codecs/base64.h"
#include "event_loggers.h"
#include "lottie_fixture.h"
#include "manual_clock_page.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

using html::behavior::lottie_ctl;
using lottie_test::animation_spec;
using lottie_test::lottie_json;

// rlottie's own pixels of the frame at the size.
std::vector<uint32_t> oracle_frame(const std::string& json, int frame, int w, int h) {
  std::vector<uint32_t> out(size_t(w) * h);
  auto a = rlottie::Animation::loadFromData(json, "oracle", "", false);
  if (!a) return {};
  rlottie::Surface s(out.data(), w, h, size_t(w) * 4);
  a->renderSync(frame, s, true);
  return out;
}

std::vector<uint32_t> pixels_of(gool::image* img) {
  if (!img || !img->is_bitmap()) return {};
  tool::slice<gool::argb> p = static_cast<gool::bitmap*>(img)->pixels();
  return {p.begin(), p.end()};
}

class LottiePlayer : public controls_test::ManualClockPage {
protected:
  void SetUp() override {
    ManualClockPage::SetUp();
    engine_api::set_global_loader_hook([this](tool::chars url, tool::array<uint8_t>& out) {
      auto found = served.find(std::string(url.start, url.length));
      if (found != served.end()) out.assign(tool::bytes(reinterpret_cast<const uint8_t*>(found->second.data()), found->second.size()));
    });
  }
  void TearDown() override {
    engine_api::set_global_loader_hook(nullptr);
    ManualClockPage::TearDown();
  }
  // The page is remote: its animations come from the application's loader.
  std::string write(const std::string& name, const std::string& text) {
    std::string at = "anim://" + name;
    served[at] = text;
    return at;
  }
  // A page with one player of the JSON, sized by the style.
  void show(const std::string& json, const std::string& attributes = "",
            const std::string& style = "width:100px; height:100px", const std::string& inside = "") {
    url = write("a.json", json);
    page("<lottie id=l src='" + url + "' " + attributes + " style='" + style + "'>" + inside + "</lottie>", 300, 200);
    settle();
  }
  void settle() {
    for (int i = 0; i < 8 && !v()->posted_events.is_empty(); ++i) v()->drain_posted(false);
    v()->update(false);
  }
  html::view* v() { return doc_.view.ptr(); }
  html::element* el() { return doc_.by_id(u"l"); }
  lottie_ctl* player() { return static_cast<lottie_ctl*>(el()->find_behavior(tool::chars("lottie"))); }
  // The delay the view waits before the next step.
  uint32_t delay() { return player()->player->next_step_time - v()->get_tick_count(); }
  // The next step, when the clock reaches it; false once the animation is over.
  bool step() {
    if (!player()->playing) return false;
    winapi_testing::advance_clock(delay());
    v()->step_animations(v()->get_tick_count());
    return player()->playing;
  }
  std::vector<uint32_t> shown() { return pixels_of(el()->foreground_image(v()).ptr()); }

  winapi_test::temp_folder folder;
  std::map<std::string, std::string> served;
  std::string url;
};

TEST_F(LottiePlayer, ShowsFrameZeroThenEachRenderedFrame) {
  std::string json = lottie_json({});
  show(json, "autoplay");
  ASSERT_TRUE(player());
  EXPECT_EQ(player()->render_width, 100);
  EXPECT_EQ(player()->frame_count, 30);
  EXPECT_EQ(shown(), oracle_frame(json, 0, 100, 100));
  // On white, the painted element is the frame composited over it.
  tool::handle<gool::bitmap> shot = repaint(300, 200);
  gool::rect box = el()->content_box(v(), 4);
  std::vector<uint32_t> frame0 = oracle_frame(json, 0, 100, 100);
  int off = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      uint32_t p = frame0[size_t(y) * 100 + x], a = p >> 24, seen = at(shot.ptr(), box.left + x, box.top + y);
      for (int s = 0; s < 24; s += 8)
        off += std::abs(int((seen >> s) & 0xFF) - int(((p >> s) & 0xFF) + 255 - a)) > 1;
    }
  EXPECT_EQ(off, 0);
  // Each step shows the frame the step before started rendering.
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(step());
    EXPECT_EQ(shown(), oracle_frame(json, frame, 100, 100)) << frame;
  }
  EXPECT_NE(oracle_frame(json, 0, 100, 100), oracle_frame(json, 3, 100, 100));
}

TEST_F(LottiePlayer, StepDelaysFollowTheSpeed) {
  struct delay_case {
    double fps;
    const char* speed;
    uint32_t delay;
  } cases[] = {{30, "", 33}, {30, "speed=2", 16}, {30, "speed=4", 16}, {30, "speed=0", 33000},
               {30, "speed=-1", 33000}, {60, "", 16}, {60, "speed=0.5", 32},
               {30, "speed=fast", 33000}, {30, "speed=''", 33}};
  for (const delay_case& c : cases) {
    animation_spec a;
    a.fps = c.fps;
    show(lottie_json(a), std::string("autoplay ") + c.speed);
    ASSERT_TRUE(player()->playing) << c.speed;
    EXPECT_EQ(delay(), c.delay) << c.fps << " " << c.speed;
    ASSERT_TRUE(step());
    EXPECT_EQ(delay(), c.delay) << c.fps << " " << c.speed;
  }
}

// Counts the "animationloop" events (0xA0, reason 2) that reach its element.
class loop_counter : public html::ctl {
public:
  explicit loop_counter(int& loops) : loops(loops) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (!ev.is_sinking() && ev.target.ptr() == e && ev.get_type() == html::animation::animation_event &&
        ev.get_reason() == 2)
      ++loops;
    return false;
  }
  int& loops;
};

TEST_F(LottiePlayer, RangesBothWays) {
  constexpr int open = -1;  // the end not given
  struct range_case {
    bool forward, loop;
    int from, to;  // what play is given, to exclusive
    int start;     // the frame shown before playing
    int steps;     // steps that render, until the end (or taken while looping)
    int loops;     // "animationloop" events seen
  } cases[] = {
      {true, false, 5, 9, 0, 3, 0},           // frames 5 … 8 rendered, then the end
      {true, true, 5, 9, 0, 8, 2},            // wraps to 5 after 8, twice
      {false, false, open, open, 8, 7, 0},    // 8 … 1, stopping at the first frame
      {false, true, open, open, 3, 3, 1},     // after frame 1 back to 29
  };
  for (const range_case& c : cases) {
    show(lottie_json({}), c.loop ? "loop" : "");
    int loops = 0;
    el()->attach_behavior(v(), new loop_counter(loops));
    lottie_ctl* p = player();
    p->forward = c.forward;
    p->set_frame(c.start);
    tool::value from = c.from == open ? tool::value() : tool::value::make_int(c.from);
    tool::value to = c.to == open ? tool::value() : tool::value::make_int(c.to);
    ASSERT_TRUE(p->play_range(from, to));
    int steps = 0;
    while (steps < c.steps + 1 && step()) {
      ++steps;
      settle();
      if (c.loop && steps == c.steps) break;
    }
    settle();
    EXPECT_EQ(steps, c.steps) << c.forward << c.loop;
    EXPECT_EQ(p->playing, c.loop) << c.forward << c.loop;
    EXPECT_EQ(loops, c.loops) << c.forward << c.loop;
    p->stop_playing();
  }
}

TEST_F(LottiePlayer, RenderSizeFollowsForegroundSize) {
  struct size_case {
    const char* style;
    int w, h;
  } cases[] = {
      {"width:100px; height:50px", 50, 50},                                // contain, from the master sheet
      {"width:100px; height:50px; foreground-size:cover", 100, 100},
      {"width:40px; height:100px; foreground-size:cover", 100, 100},
      {"width:100px; height:50px; foreground-size:auto", 100, 100},       // the native size
      {"", 100, 100},                                                      // sized by the animation
  };
  for (const size_case& c : cases) {
    show(lottie_json({}), "", c.style);
    EXPECT_EQ(player()->render_width, c.w) << c.style;
    EXPECT_EQ(player()->render_height, c.h) << c.style;
    EXPECT_EQ(shown(), oracle_frame(lottie_json({}), 0, c.w, c.h)) << c.style;
  }
  // A declared canvas of any size renders within the image readers' bound, aspect kept.
  gool::size huge = html::behavior::lottie_render_size({100000, 100000}, {}, 0, {96, 96});
  EXPECT_LE(uint64_t(huge.width) * huge.height, gool::max_image_pixels);
  EXPECT_EQ(huge.width, huge.height);
  gool::size wide = html::behavior::lottie_render_size({100000, 50000}, {200000, 50}, 17, {96, 96});
  EXPECT_LE(uint64_t(wide.width) * wide.height, gool::max_image_pixels);
  EXPECT_NEAR(double(wide.width) / wide.height, 2.0, 0.01);
}

TEST_F(LottiePlayer, ParamChildrenRestyleLayers) {
  std::string json = lottie_json({});
  show(json, "", "width:100px; height:100px",
       "<param path='box.square.fill' prop=fillcolor value='#00ff00'>"
       "<param path='box.square.fill' prop=fillcolor>"  // no value: ignored
       "<param path='strip.bar.**' prop=fillopacity value=50>");
  auto a = rlottie::Animation::loadFromData(json, "o", "", false);
  a->setValue<rlottie::Property::FillColor>("box.square.fill", rlottie::Color(0, 1, 0));
  a->setValue<rlottie::Property::FillOpacity>("strip.bar.**", 50.0f);
  std::vector<uint32_t> expected(100 * 100);
  a->renderSync(0, rlottie::Surface(expected.data(), 100, 100, 400), true);
  EXPECT_EQ(shown(), expected);
  EXPECT_NE(shown(), oracle_frame(json, 0, 100, 100));
}

TEST_F(LottiePlayer, DetachWaitsForThePendingRender) {
  show(lottie_json({}), "autoplay loop");
  lottie_ctl* p = player();
  ASSERT_TRUE(p->pending_render.valid());
  tool::handle<html::ctl> keep(p);
  p->detach(v(), el());
  EXPECT_FALSE(p->pending_render.valid());
  EXPECT_FALSE(p->playing);
  EXPECT_EQ(el()->animations.ptr(), nullptr);
}

TEST_F(LottiePlayer, RefusedJsonKeepsThePreviousAnimation) {
  animation_spec zero_rate, zero_frames, huge;
  zero_rate.fps = 0;
  zero_frames.frames = 0;
  huge.width = huge.height = 100000;
  struct bad_case {
    const char* name;
    std::string json;
    bool loads;
  } cases[] = {
      {"not JSON", "{\"v\":", false},
      {"zero rate", lottie_json(zero_rate), false},
      {"zero frames", lottie_json(zero_frames), false},
      {"empty object", "{}", false},
      {"declared 100000 x 100000", lottie_json(huge), true},
  };
  for (const bad_case& c : cases) {
    show(lottie_json({}), "", "width:40px; height:40px");
    std::vector<uint32_t> before = shown();
    std::string other = write(std::string("b") + std::to_string(&c - cases) + ".json", c.json);
    player()->load(tool::chars(other.c_str(), other.size()));
    EXPECT_EQ(player()->native_width, c.loads ? 100000 : 100) << c.name;
    EXPECT_EQ(player()->frame_count, 30) << c.name;
    if (!c.loads) EXPECT_EQ(shown(), before) << c.name;
    EXPECT_LE(uint64_t(player()->render_width) * player()->render_height, 1600u) << c.name;
  }
}

TEST_F(LottiePlayer, AChangedFileAtTheSameUrlLoadsAgain) {
  show(lottie_json({}));
  animation_spec bigger;
  bigger.width = 200;
  write("a.json", lottie_json(bigger));
  EXPECT_FALSE(player()->load(tool::chars(url.c_str(), url.size()))) << "the same URL again";
  EXPECT_EQ(player()->native_width, 100);
  // The page is remote: a local file is refused.
  EXPECT_FALSE(player()->load(tool::chars("file:///tmp/slide.json")));
  EXPECT_TRUE(player()->load(tool::chars("")));
  EXPECT_TRUE(shown().empty());
  player()->load(tool::chars(url.c_str(), url.size()));
  EXPECT_EQ(player()->native_width, 200);
}

TEST_F(LottiePlayer, OnlyEmbeddedPicturesAreDrawn) {
  // Given no resource folder, rlottie reads a picture's file name after a space, from the
  // working folder: there the red picture waits.
  std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  tool::array<uint8_t> bytes;
  tool::base64_decode(tool::chars(lottie_test::red_png_base64), bytes);
  std::ofstream(folder.path() / " red.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.begin()), std::streamsize(bytes.length()));
  auto red_pixels = [](const std::vector<uint32_t>& p) {
    return std::count_if(p.begin(), p.end(), [](uint32_t c) { return (c >> 24) > 200 && ((c >> 16) & 0xFF) > 200 && (c & 0xFFFF) < 0x3030; });
  };
  animation_spec file, embedded;
  file.image_file = "red.png";
  embedded.image_file = std::string("data:image/png;base64,") + lottie_test::red_png_base64;
  // rlottie reads the named file; the player gives it none.
  EXPECT_GT(red_pixels(oracle_frame(lottie_json(file), 0, 100, 100)), 5000);
  show(lottie_json(file));
  EXPECT_EQ(red_pixels(shown()), red_pixels(oracle_frame(lottie_json({}), 0, 100, 100)));
  show(lottie_json(embedded));
  EXPECT_EQ(shown(), oracle_frame(lottie_json(embedded), 0, 100, 100));
  EXPECT_GT(red_pixels(shown()), 5000);
  std::filesystem::current_path(was);
}

// An animation that shows a picture in place of the foreground image, or none.
class picture_animation : public html::animation {
public:
  explicit picture_animation(gool::image* picture) : picture(picture) {}
  uint32_t start(html::view*, html::element*, const html::style*, const html::style*) override { return 1000; }
  uint32_t step(html::view*, html::element*, uint32_t) override { return 1000; }
  gool::image* get_foreground_image() override { return picture.ptr(); }
  tool::handle<gool::image> picture;
};

TEST_F(LottiePlayer, AnotherAnimationLeavesTheFrameShown) {
  std::string json = lottie_json({});
  show(json, "autoplay loop");
  v()->start_element_animation(el(), new picture_animation(nullptr));
  ASSERT_NE(el()->animations.ptr(), player()->player.ptr());
  EXPECT_EQ(shown(), oracle_frame(json, 0, 100, 100));
  // Any element: a transition started over an animation that shows a picture keeps it shown.
  page("<div id=d style='width:20px; height:20px'></div>", 100, 100);
  html::element* d = doc_.by_id(u"d");
  tool::handle<gool::bitmap> picture = new gool::bitmap(gool::size{4, 4}, true, true);
  v()->start_element_animation(d, new picture_animation(picture.ptr()));
  v()->start_element_animation(d, new picture_animation(nullptr));
  EXPECT_EQ(d->foreground_image(v()).ptr(), picture.ptr());
}

TEST_F(LottiePlayer, AttributeChangesPostContentModification) {
  // Each change set on a playing element: one "contentmodification" (26) per batch, however
  // many attributes it changes; the animation plays on.
  struct change_case {
    const char* name;
    std::vector<std::pair<const char*, const char16_t*>> set;  // a null text removes
  } cases[] = {
      {"src", {{"src", u"anim://other.json"}}},
      {"loop off", {{"loop", nullptr}}},
      {"speed", {{"speed", u"4"}}},
      {"autoplay off", {{"autoplay", nullptr}}},
      {"an attribute of no setting", {{"title", u"t"}}},
      {"three at once", {{"loop", u""}, {"speed", u"0.5"}, {"title", u"u"}}},
  };
  write("other.json", lottie_json({}));
  for (const change_case& c : cases) {
    show(lottie_json({}), "autoplay loop speed=2");
    ASSERT_TRUE(player()->playing) << c.name;
    std::string log;
    el()->attach_behavior(v(), new controls_test::code_logger(log, "l", {26}));
    for (const auto& [name, text] : c.set) {
      uint32_t id = html::attribute_id_of_cstr(name);
      if (text)
        el()->set_attribute(id, tool::ustring(text), v());
      else
        el()->remove_attribute(id, v());
    }
    settle();
    EXPECT_EQ(log, "l:26(0)") << c.name;
    EXPECT_TRUE(player()->playing) << c.name;
    ASSERT_TRUE(step()) << c.name;
  }
}

}  // namespace
