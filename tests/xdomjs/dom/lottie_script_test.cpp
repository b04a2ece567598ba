// The script class "lottie" of the player, as a page's scripts reach it: play with its forms,
// "frame" and "position" writes (numbers that are no frame included), the markers against the
// JSON, the properties, and "update" against rlottie rendering the same override.
#include <gtest/gtest.h>
#include <rlottie.h>

#include <fstream>
#include <string>
#include <vector>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/dom/element.h"
#include "html/behaviors/lottie_fixture.h"
#include "support/temp_folder.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class LottieScriptClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    json = lottie_test::lottie_json({});
    std::ofstream(folder.path() / "slide.json", std::ios::binary) << json;
    open_page("<html><body><lottie id=l src='file://" + (folder.path() / "slide.json").string() +
                  "' style='width:100px; height:100px'></lottie><lottie id=empty></lottie>"
                  "<script>const l = document.getElementById('l').lottie, "
                  "empty = document.getElementById('empty').lottie;</script></body></html>",
              300, 200);
  }
  html::behavior::lottie_ctl* player() {
    return static_cast<html::behavior::lottie_ctl*>(w->get_document()->find_by_id(u"l")->find_behavior(tool::chars("lottie")));
  }
  void expect_results(std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [source, expected] : rows) EXPECT_EQ(eval(source), expected) << source;
  }
  winapi_test::temp_folder folder;
  std::string json;
};

TEST_F(LottieScriptClass, Members) {
  expect_results({
      {"Asset.typeOf(l)", "lottie"},
      {"[l.frames, l.frame, l.playing, l.loop, l.forward, l.speed, l.position].join()", "30,0,false,false,true,1,0"},
      {"String(l.duration)", "0.966s"},
      {"JSON.stringify(l.markers)", "[[\"intro\",0,10],[\"spin\",10,30]]"},
      {"[empty.markers, empty.position, empty.frames].join()", ",NaN,0"},
      {"try { empty.position = 0.5; 'set' } catch (e) { 'refused' }", "refused"},
      {"l.loop = 1; l.forward = 0; [l.loop, l.forward].join()", "true,false"},
      {"l.forward = true; l.loop = false; l.speed = 2; l.speed", "2"},
      {"l.speed = NaN; l.speed", "0"},
      {"l.speed = 'fast'; l.speed", "0"},
      {"l.frame = 12; l.frame", "12"},
      {"l.frame = 45; l.frame", "15"},
      {"l.frame = -1; l.frame", "15"},
      {"l.frame = Infinity; l.frame", "7"},
      {"l.frame = NaN; l.frame", "0"},
      {"l.position = 0.5; [l.frame, l.position].join()", "14,0.4666666666666667"},
      {"l.position = NaN; l.frame", "0"},
      {"l.position = 7; l.frame", "29"},
      {"l.update('box.square.fill', 'glow', Color(0, 1, 0))", "false"},
      {"l.update('box.square.fill', 'fillcolor', 5)", "false"},
      {"empty.play()", "false"},
  });
}

TEST_F(LottieScriptClass, PlayForms) {
  html::behavior::lottie_ctl* p = player();
  struct play_case {
    const char* call;
    int first, last, frame;
    bool playing;  // a range that ends before its first frame ends at the first step
  } cases[] = {
      {"l.frame = 4; l.play()", 0, 29, 5, true},  // from the current frame, the whole animation
      {"l.play(10)", 10, 29, 11, true},
      {"l.play(0, 0.5)", 0, 13, 1, true},          // to the frame at half the animation
      {"l.play(3, l.frames)", 3, -1, 3, false},
      {"l.play(NaN, -Infinity)", 0, -1, 0, false},
  };
  for (const play_case& c : cases) {
    EXPECT_EQ(eval(c.call), "true") << c.call;
    EXPECT_EQ(p->playing, c.playing) << c.call;
    EXPECT_EQ(p->first_frame, c.first) << c.call;
    EXPECT_EQ(p->last_frame, c.last) << c.call;
    EXPECT_EQ(p->current_frame, c.frame) << c.call;
    if (!c.playing) continue;
    // Playing already: the range changes, the answer is false.
    EXPECT_EQ(eval("l.play(2, 20)"), "false") << c.call;
    EXPECT_EQ(p->last_frame, 19) << c.call;
    EXPECT_EQ(eval("[l.stop(), l.stop(), l.playing].join()"), "true,false,false") << c.call;
  }
  // Setting the frame while playing stops it there.
  expect_results({{"l.play(); l.frame = 8; [l.playing, l.frame].join()", "false,8"}});
}

TEST_F(LottieScriptClass, UpdateRecoloursAsRlottieDoes) {
  EXPECT_EQ(eval("l.update('box.square.fill', 'fillcolor', Color(0, 1, 0))"), "true");
  EXPECT_EQ(eval("l.update('**', 'trrotation', 30)"), "true");
  EXPECT_EQ(eval("l.frame = 3; l.frame"), "3");
  // The oracle goes the player's way: frame 0 rendered on loading, then the overrides.
  auto a = rlottie::Animation::loadFromData(json, "oracle", "", false);
  std::vector<uint32_t> expected(100 * 100);
  a->renderSync(0, rlottie::Surface(expected.data(), 100, 100, 400), true);
  a->setValue<rlottie::Property::FillColor>("box.square.fill", rlottie::Color(0, 1, 0));
  a->setValue<rlottie::Property::TrRotation>("**", 30.0f);
  a->renderSync(3, rlottie::Surface(expected.data(), 100, 100, 400), true);
  tool::slice<gool::argb> shown = player()->shown_frame->pixels();
  std::vector<uint32_t> got(shown.begin(), shown.end());
  EXPECT_EQ(got, expected);
}

}  // namespace
