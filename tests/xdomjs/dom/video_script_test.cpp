// The script class "video" as a page's scripts reach it: the events of a video played to its
// end in order, the members and their answers before and after loading, and the sound levels
// read back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ds_video_ctl.h"
#include "html/dom/element.h"
#include "support/build_tree.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class VideoScriptClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page("<html><body><video id=v src='file://" + media_fixture_path("h264.mp4") +
              "'></video><video id=empty></video>"
              "<script>const v = document.getElementById('v').video, "
              "empty = document.getElementById('empty').video; var log = [];"
              "for (const name of ['videoready', 'videostart', 'videostop'])"
              "  document.getElementById('v').on(name, e => log.push(name + ' ' + e.reason));</script></body></html>",
              400, 300);
  }
  html::behavior::ds_video_ctl* video() {
    return static_cast<html::behavior::ds_video_ctl*>(
        w->get_document()->find_by_id(u"v")->find_behavior(tool::chars("video")));
  }
};

TEST_F(VideoScriptClass, PlaysToTheEndWithItsEventsInOrder) {
  ASSERT_TRUE(video());
  EXPECT_EQ(take_log(), "videoready 1,videostart 0");
  expect_cases({
      {"Asset.typeOf(v)", "video"},
      {"[v.width, v.height, v.isPlaying, v.isEnded].join()", "320,240,true,false"},
      {"v.duration", "2"},
  });
  // Every picture is due; the steps notice the end.
  winapi_testing::advance_clock(5000);
  for (int i = 0; i < 200 && !video()->is_ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  settle();
  EXPECT_EQ(take_log(), "videostop 1");
  expect_cases({
      {"[v.isPlaying, v.isEnded, v.position].join()", "false,true,2"},
      {"v.rewind(); v.position", "0"},
      {"v.position = 1.5; v.position", "1.5"},
      {"v.position = 'soon'; v.position", "0"},
  });
}

TEST_F(VideoScriptClass, MembersAnswerWhatTheControlHas) {
  std::string load_another = "v.load('file://" + media_fixture_path("vp9.webm") + "')";
  // The frame's size comes from the streaming thread, and the box is known once the frame is
  // presented: on a loaded machine that can be after the page settled, and only a later tick of
  // the presenting animation (on the testing clock) shows it.
  for (int i = 0; i < 1200 && eval("JSON.stringify(v.renderingBox)") == "[0,0,0,0]"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    winapi_testing::advance_clock(16);
    pump();
  }
  expect_cases({
      {"[empty.width, empty.height, empty.duration, empty.position, empty.isPlaying, empty.isEnded].join()",
       "0,0,0,-1,false,true"},
      {"[empty.play(), empty.stop(), empty.rewind(), empty.unload()].join()", "false,,,"},
      {"empty.audioVolume = 0.5; empty.audioVolume", "0"},
      {"JSON.stringify(empty.renderingBox)", "[0,0,0,0]"},
      {"v.audioVolume = 0.5; v.audioVolume", "0.5"},
      {"v.audioVolume = 3; v.audioVolume", "1"},
      {"v.audioBalance = -2; v.audioBalance", "-1"},
      {"JSON.stringify(v.renderingBox)", "[8,8,320,240]"},  // inside the body's margin
      {"v.load('missing.mp4')", "false"},
      {"[v.position, v.duration, v.width].join()", "-1,0,0"},
      {load_another.c_str(), "true"},
      {"[v.width, v.isPlaying, v.play()].join()", "320,false,true"},
      {"v.stop(); v.isPlaying", "false"},
      {"v.unload(); [v.width, v.position].join()", "0,-1"},
  });
}

}  // namespace
