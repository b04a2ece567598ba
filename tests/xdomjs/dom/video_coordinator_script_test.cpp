// The coordinator's script class "videoCoordinator": "FPS" reads the rate of the period and
// writes a new period, at least 1 ms, 32 ms for what is no positive number.
#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/video_coordinator_ctl.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class VideoCoordinatorScriptClass : public ScriptWindowFixture {};

TEST_F(VideoCoordinatorScriptClass, Fps) {
  html::register_builtin_behaviors();
  open_page("<html><body><div id=c style='behavior:video-coordinator' video-fps=25></div>"
            "<script>const c = document.getElementById('c').videoCoordinator;</script></body></html>");
  struct fps_case {
    const char* source;
    const char* result;
  } cases[] = {
      {"Asset.typeOf(c)", "videoCoordinator"},
      {"c.FPS", "25"},
      {"c.FPS = 3; c.FPS.toFixed(3)", "3.003"},
      {"c.FPS = 50; c.FPS", "50"},
      {"c.FPS = 0; c.FPS", "31.25"},
      {"c.FPS = -4; c.FPS", "31.25"},
      {"c.FPS = 'fast'; c.FPS", "31.25"},
      {"c.FPS = NaN; c.FPS", "31.25"},
      // Past 1000 a second the period stays 1 ms, which keeps the repaints going.
      {"c.FPS = 5000; c.FPS", "1000"},
      {"c.FPS = Infinity; c.FPS", "1000"},
      {"c.FPS = 1e300; c.FPS", "1000"},
  };
  for (const fps_case& c : cases) EXPECT_EQ(eval(c.source), c.result) << c.source;
}

}  // namespace
