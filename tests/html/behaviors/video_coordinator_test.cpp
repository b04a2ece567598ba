// The video coordinator on the manual clock: videos inside it find it ("videocoordinate"),
// report frames ("videoframeready") and get one repaint a period for all of them; it goes idle
// after eleven periods without a frame and starts again with the next; the nearest of nested
// coordinators answers; the period follows "video-fps" in its forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ds_video_ctl.h"
#include "html/behaviors/video_coordinator_ctl.h"
#include "html/behaviors/video_ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "support/build_tree.h"
#include "winapi_testing.h"

namespace {

using html::behavior::video_coordinator_ctl;
using html::behavior::video_ctl;

// Records the areas it is asked to repaint.
class repaint_counting_view : public html::view {
public:
  void update_rect(const gool::rect& r) override { repainted.push_back(r); }
  std::vector<gool::rect> repainted;
};

// A video whose frames come when the test says: it presents them itself unless a coordinator
// does, as each way of playing does.
class stand_in_video : public video_ctl {
public:
  bool load(const tool::url&) override { return true; }
  void unload() override {}
  bool is_loaded() const override { return true; }
  bool is_ended() const override { return false; }
  double get_duration() const override { return 2; }
  gool::size get_frame_size() const override { return {}; }
  bool play() override { return true; }
  void stop() override {}
  bool is_playing() const override { return true; }
  void rewind() override {}
  bool set_position(double) override { return true; }
  double get_position() const override { return 0; }
  bool set_audio_volume(double) override { return true; }
  double get_audio_volume() const override { return 1; }
  bool set_audio_balance(double) override { return true; }
  double get_audio_balance() const override { return 0; }
  uint32_t step_frame(html::view*, html::element*) override { return 40; }
  bool on_event(html::view* v, html::element* e, html::event& evt) override {
    video_ctl::on_event(v, e, evt);
    if (evt.get_code() == video_start_event && evt.target.ptr() == e) start_presenting();
    return false;
  }
};

class VideoCoordinator : public ::testing::Test {
protected:
  void SetUp() override {
    html::register_builtin_behaviors();
    winapi_testing::use_manual_clock(true);
    winapi_testing::advance_clock(10000);
  }
  void TearDown() override {
    page = {};
    winapi_testing::use_manual_clock(false);
  }
  void show(const std::string& body, const std::string& url = {}) {
    view = new repaint_counting_view();
    page = layout_test::lay_out("<style>div { display:block }</style>" + body, 400, 300, view.ptr(), url);
    view->current_document = page.doc;
    settle();
  }
  void settle() {
    for (int i = 0; i < 8 && (!view->posted_events.is_empty() || !view->posted_functors.is_empty()); ++i)
      view->drain_posted(false);
    view->update(false);
  }
  // Settles what other threads post until the test holds, for up to 10 s.
  template <class Test>
  bool settled_until(Test holds) {
    for (int i = 0; i < 2000 && !holds(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      settle();
    }
    return holds();
  }
  html::element* at(const char16_t* id) { return page.by_id(id); }
  video_coordinator_ctl* coordinator(const char16_t* id) {
    return static_cast<video_coordinator_ctl*>(at(id)->find_behavior(tool::chars("video-coordinator")));
  }
  // What a video asks when its frames start: the element that answers "videocoordinate".
  html::element* ask_coordinator(const char16_t* video) {
    html::event_behavior ask(at(video), video_ctl::video_coordinate_event);
    view->send_event(ask);
    return ask.is_handled() ? ask.get_source() : nullptr;
  }
  // What a video posts for each frame it writes.
  void post_frame(html::element* to) {
    html::event_behavior ready(to, video_ctl::video_frame_ready_event);
    ready.set_source(to);
    view->post_event(ready, false);
  }
  // The coordinator's next step, when the clock reaches it; false once its animation ended.
  bool step(const char16_t* id) {
    video_coordinator_ctl* c = coordinator(id);
    if (!c->animating) return false;
    winapi_testing::advance_clock(c->pacer->next_step_time - view->get_tick_count());
    view->step_animations(view->get_tick_count());
    return c->animating;
  }
  // Repaints of the element's whole visible area asked since the last call: its box and the
  // videos that overflow it.
  int repaints_of(const char16_t* id) {
    gool::rect whole = at(id)->border_box(view.ptr(), 4);
    for (html::element* child = at(id)->get_first_element_child(); child; child = child->get_next_element_sibling())
      whole.unite(child->border_box(view.ptr(), 4));
    int n = int(std::count(view->repainted.begin(), view->repainted.end(), whole));
    view->repainted.clear();
    return n;
  }
  uint32_t delay(const char16_t* id) { return coordinator(id)->pacer->next_step_time - view->get_tick_count(); }

  tool::handle<repaint_counting_view> view;
  layout_test::laid_out page;
};

// The videos overflow the coordinator's box: 150 px of them in 100.
constexpr const char* three_videos =
    "<div id=c style='behavior:video-coordinator; width:300px; height:100px' video-fps=25>"
    "<div id=v1 style='width:50px;height:50px'></div><div id=v2 style='width:50px;height:50px'></div>"
    "<div id=v3 style='width:50px;height:50px'></div></div>";

TEST_F(VideoCoordinator, OneRepaintAPeriodForThreeVideos) {
  show(three_videos);
  ASSERT_TRUE(coordinator(u"c"));
  for (const char16_t* v : {u"v1", u"v2", u"v3"}) EXPECT_EQ(ask_coordinator(v), at(u"c"));
  // The first frame installs the animation; its immediate step finds no frame yet.
  for (int video = 0; video < 3; ++video) post_frame(at(u"c"));
  settle();
  ASSERT_TRUE(coordinator(u"c")->animating);
  EXPECT_EQ(delay(u"c"), 40u);
  repaints_of(u"c");
  for (int period = 0; period < 5; ++period) {
    ASSERT_TRUE(step(u"c")) << period;
    EXPECT_EQ(repaints_of(u"c"), 1) << period;
    EXPECT_EQ(delay(u"c"), 40u) << period;
    // Each video writes a frame, one twice, before the next step.
    for (const char16_t* v : {u"v1", u"v2", u"v3", u"v1"}) post_frame(ask_coordinator(v));
    settle();
    EXPECT_EQ(repaints_of(u"c"), 0) << "frames wait for the step " << period;
  }
}

TEST_F(VideoCoordinator, IdleAfterElevenEmptyStepsThenRestarts) {
  show(three_videos);
  html::element* c = at(u"c");
  for (int round = 0; round < 2; ++round) {
    post_frame(c);
    settle();
    ASSERT_TRUE(coordinator(u"c")->animating) << round;
    ASSERT_TRUE(c->animations) << round;
    ASSERT_TRUE(step(u"c")) << round;
    EXPECT_EQ(repaints_of(u"c"), 1) << round;
    int empty = 0;
    while (step(u"c")) ++empty;
    EXPECT_EQ(empty, 10) << "the eleventh empty step ends it " << round;
    EXPECT_FALSE(c->animations) << round;
    EXPECT_EQ(coordinator(u"c")->idle_steps, 0) << round;
  }
}

TEST_F(VideoCoordinator, TheNearestCoordinatorAnswers) {
  show("<div id=outer style='behavior:video-coordinator'><div id=a></div>"
       "<div id=inner style='behavior:video-coordinator'><div><div id=b></div></div></div></div><div id=none></div>");
  EXPECT_EQ(ask_coordinator(u"a"), at(u"outer"));
  EXPECT_EQ(ask_coordinator(u"b"), at(u"inner"));
  EXPECT_EQ(ask_coordinator(u"none"), nullptr);
  // The inner one's frames pass the outer one on their way down and leave it idle.
  post_frame(at(u"inner"));
  settle();
  EXPECT_TRUE(coordinator(u"inner")->animating);
  EXPECT_FALSE(coordinator(u"outer")->animating);
}

TEST_F(VideoCoordinator, PeriodFromTheRate) {
  struct rate_case {
    const char* name;
    const char* sheet;       // rules for #c
    const char* attributes;  // of #c, inside #p fps=10
    int32_t period;
  } cases[] = {
      {"absent", "", "", 33},
      {"25", "", "video-fps=25", 40},
      {"3", "", "video-fps=3", 333},
      {"0", "", "video-fps=0", 32},
      {"negative", "", "video-fps=-5", 32},
      {"no number", "", "video-fps=fast", 32},
      {"a style variable", "#c { var(video-fps): 25 }", "", 40},
      {"attr()", "#c { var(video-fps): attr(fps) }", "fps=50", 20},
      {"attr() of a missing attribute", "#c { var(video-fps): attr(fps) }", "", 32},
      {"parent-attr()", "#c { var(video-fps): parent-attr(fps) }", "", 100},
      // Past 1000 a second the period would be 0 ms, which ends the animation at once.
      {"2000", "", "video-fps=2000", 1},
      {"near 0", "", "video-fps=1e-12", INT32_MAX},
  };
  for (const rate_case& c : cases) {
    show(std::string("<style>") + c.sheet + "</style><div id=p fps=10><div id=c style='behavior:video-coordinator; height:10px' " +
         c.attributes + "></div></div>");
    video_coordinator_ctl* vc = coordinator(u"c");
    ASSERT_TRUE(vc) << c.name;
    EXPECT_EQ(vc->period_ms, c.period) << c.name;
    // Frames at any rate keep the animation running, one repaint a step.
    post_frame(at(u"c"));
    settle();
    EXPECT_EQ(delay(u"c"), uint32_t(c.period)) << c.name;
    ASSERT_TRUE(step(u"c")) << c.name;
    EXPECT_EQ(repaints_of(u"c"), 1) << c.name;
  }
}

TEST_F(VideoCoordinator, DetachRemovesTheAnimation) {
  show(three_videos);
  post_frame(at(u"c"));
  settle();
  tool::handle<html::ctl> keep(coordinator(u"c"));
  ASSERT_TRUE(at(u"c")->animations);
  keep->detach(view.ptr(), at(u"c"));
  EXPECT_FALSE(at(u"c")->animations);
  EXPECT_FALSE(static_cast<video_coordinator_ctl*>(keep.ptr())->animating);
}

TEST_F(VideoCoordinator, AVideoInsideStartsNoPresenterOfItsOwn) {
  show("<div id=c style='behavior:video-coordinator; height:60px' video-fps=25><div id=v style='width:50px;height:50px'></div></div>"
       "<div id=elsewhere></div>");
  html::element_handle v(at(u"v"));
  tool::handle<stand_in_video> video(new stand_in_video());
  v->attach_behavior(view.ptr(), video.ptr());
  video->notify_stream_started();
  settle();
  EXPECT_TRUE(video->has_coordinator());
  EXPECT_FALSE(v->animations);
  EXPECT_TRUE(video->notify_frame_ready(view.ptr()));
  settle();
  ASSERT_TRUE(coordinator(u"c")->animating);
  ASSERT_TRUE(step(u"c"));
  EXPECT_EQ(repaints_of(u"c"), 1);
  // The video moves out and the coordinator's element goes: the next start presents again.
  v->remove_from_parent(false, view.ptr());
  at(u"elsewhere")->append_child(v, view.ptr());
  at(u"c")->remove_from_parent(true, view.ptr());
  settle();
  EXPECT_FALSE(video->has_coordinator());
  EXPECT_FALSE(video->notify_frame_ready(view.ptr()));
  video->notify_stream_started();
  settle();
  EXPECT_EQ(v->animations.ptr(), video->presenter.ptr());
}

TEST_F(VideoCoordinator, APlayingFileIsPresentedByItsCoordinator) {
  std::filesystem::path folder = std::filesystem::path(media_fixture_path("h264.mp4")).parent_path();
  show("<div id=c style='behavior:video-coordinator; height:240px' video-fps=25><video id=v src='h264.mp4'></video></div>",
       "file://" + (folder / "page.htm").string());
  html::element* v = at(u"v");
  auto* video = static_cast<html::behavior::ds_video_ctl*>(v->find_behavior(tool::chars("video")));
  ASSERT_TRUE(video);
  ASSERT_TRUE(settled_until([&] { return video->has_coordinator(); }));
  EXPECT_FALSE(v->animations) << "no presenter of its own";
  // The 25 frames a second of the file, written on the streaming thread, give a repaint a step.
  for (int period = 0; period < 3; ++period) {
    ASSERT_TRUE(settled_until([&] { return coordinator(u"c")->frame_pending; })) << period;
    repaints_of(u"c");
    ASSERT_TRUE(step(u"c")) << period;
    EXPECT_EQ(repaints_of(u"c"), 1) << period;
  }
  EXPECT_FALSE(v->animations);
}

}  // namespace
