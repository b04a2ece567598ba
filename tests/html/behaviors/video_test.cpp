// The "video" element playing the build's media fixtures through the filter graph on the manual
// clock, against ffmpeg's decoding and ffprobe's figures of the same files: the main road in
// default style, every fixture's pictures in order, seeking and a second load, the sound
// levels, the calls by name, where the frame is drawn, detaching, many loads and unloads, and
// input that gives no video.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "html/behaviors/ds_video_ctl.h"
#include "html/dom/element.h"
#include "html/view/event.h"
#include "html/view/view.h"
#include "event_loggers.h"
#include "manual_clock_page.h"
#include "support/eventually.h"
#include "support/thread_count.h"
#include "winapi/dshow/media_oracles.h"

namespace {

using html::behavior::ds_video_ctl;
using html::behavior::video_ctl;

// Turns a script array into plain ints, so that boxes can be compared as vectors; an empty array
// gives an empty vector.
std::vector<int> ints_of(const tool::value& v) {
  std::vector<int> out;
  for (const tool::value& item : v.array_items()) out.push_back(item.get_int());
  return out;
}

// Answers the coordinator query with the element it was given.
class answering_coordinator : public html::ctl {
public:
  explicit answering_coordinator(html::element* answer) : answer(answer) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& ev) override {
    // The query is left alone while it sinks, and also once the element is gone, so the video then
    // finds no coordinator.
    if (ev.is_sinking() || ev.get_type() != video_ctl::video_coordinate_event || !answer) return false;
    ev.set_source(answer.ptr());
    return true;
  }
  // Weak, so that removing the element from the page is enough to end the coordination.
  tool::weak_handle<html::element> answer;
};

class VideoPlayer : public controls_test::ManualClockPage {
protected:
  // The page beside the fixtures, so that "src" names them relatively.
  static std::string page_url() {
    return "file://" + std::filesystem::path(media_fixture_path("h264.mp4")).parent_path().string() + "/page.htm";
  }
  // Loads a new page in place of the last one. The logger is attached after the video may already
  // have started, which loses nothing: the events are posted, and wait in the view's queue until
  // settle() delivers them.
  void show(const std::string& body, const std::string& url = page_url(), bool laid_out = true) {
    std::string markup = "<html><head><style>html,body{margin:0;padding:0}</style></head><body>" + body + "</body></html>";
    doc_ = laid_out ? layout_test::lay_out(markup, 400, 300, nullptr, url) : layout_test::load(markup, 400, 300, nullptr, url);
    if (html::element* e = el()) e->attach_behavior(v(), new controls_test::code_logger(log, "v", {209, 210, 211}));
  }
  void settle() {
    // Handling a posted item may post another, so the queues are drained repeatedly, but at most
    // eight times, so that something that keeps posting can't hang the test.
    for (int i = 0; i < 8 && (!v()->posted_events.is_empty() || !v()->posted_functors.is_empty()); ++i)
      v()->drain_posted(false);
    v()->update(false);
  }
  html::view* v() { return doc_.view.ptr(); }
  html::element* el() { return doc_.by_id(u"v"); }
  ds_video_ctl* video() { return static_cast<ds_video_ctl*>(el()->find_behavior(tool::chars("video"))); }
  // Identifies the picture now in the frame, with 0 standing for no frame. The lock is needed
  // because the streaming thread delivers pictures while the test looks.
  uint32_t generation() {
    tool::auto_lock guard(video()->frame_lock);
    return video()->frame ? video()->frame->get_generation() : 0;
  }
  // The clock moved on by ms, the next frame awaited when one is due, and the presenter stepped.
  bool advance(uint32_t ms, bool frame_due = true) {
    // Read before the clock moves: the new picture may arrive at once, and a later reading would
    // already include it and wait for one more.
    uint32_t before = generation();
    winapi_testing::advance_clock(ms);
    bool arrived = !frame_due || test_support::eventually([&] { return generation() != before; });
    // The step and the settling also happen when no picture came, so the page is in a steady state
    // whatever is returned.
    v()->step_animations(v()->get_tick_count());
    settle();
    return arrived;
  }
  // The first picture, which may lie a few milliseconds after the start.
  bool first_frame() {
    for (int ms = 0; ms < 100; ++ms) {
      // Up to 100 ms of real time are given to each clock millisecond before the clock moves on. A
      // picture due at 0 is therefore found with the clock still at 0, and later ones are overshot
      // as little as possible.
      for (int i = 0; i < 20 && !generation(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (generation()) return true;
      winapi_testing::advance_clock(1);
    }
    return false;
  }
  std::vector<uint32_t> frame_pixels() {
    // The pixels are copied out under the lock, so the comparison afterwards can't see a picture
    // half replaced.
    tool::auto_lock guard(video()->frame_lock);
    if (!video()->frame) return {};
    tool::slice<gool::argb> p = video()->frame->pixels();
    return {p.begin(), p.end()};
  }
  // The picture's nearness to ffmpeg's BGRA picture n of the fixture, over its first columns.
  double psnr_against(const std::string& oracle, size_t n, int columns = INT32_MAX) {
    std::vector<uint32_t> shown = frame_pixels();
    size_t bytes = shown.size() * 4;
    // 0 dB fails the 35 dB bound of the tests, so a missing frame or an oracle with too few
    // pictures shows up as a mismatch instead of a read past the end.
    if (shown.empty() || (n + 1) * bytes > oracle.size()) return 0;
    size_t width = size_t(video()->frame->width()), kept = std::min(width, size_t(columns));
    std::vector<uint32_t> ours, theirs;
    const auto* picture = reinterpret_cast<const uint32_t*>(oracle.data() + n * bytes);
    // Pixels run row by row, so i % width is the column. With a width of 321 and 320 columns kept,
    // the last pixel of each row is dropped from both sides.
    for (size_t i = 0; i < shown.size(); ++i)
      if (i % width < kept) ours.push_back(shown[i]), theirs.push_back(picture[i]);
    return winapi_test::psnr(reinterpret_cast<const uint8_t*>(ours.data()), reinterpret_cast<const uint8_t*>(theirs.data()),
                             ours.size());
  }
  tool::value call(const char* name, std::vector<tool::value> args, bool* handled = nullptr) {
    tool::value out;
    // Whether the name was taken is reported apart from the result, since an untaken call leaves
    // only an empty value behind.
    bool taken = video()->call_method_by_name(v(), el(), tool::chars(name), args.data(), args.size(), out);
    if (handled) *handled = taken;
    return out;
  }
  std::string log;
};

TEST_F(VideoPlayer, PlaysInDefaultStyleSizedToItsFrameWithItsEventsInOrder) {
  show("<video id=v src='h264.mp4'></video>");
  ASSERT_TRUE(video());
  EXPECT_TRUE(video()->is_loaded());
  EXPECT_TRUE(video()->is_playing());
  // Loading and starting have already happened during layout; only their events are still waiting
  // to be delivered.
  settle();
  EXPECT_EQ(log, "v:209(1) v:210(0)");
  gool::rect box = el()->content_box(v(), 4);
  EXPECT_EQ(box.width(), 320);
  EXPECT_EQ(box.height(), 240);
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  v()->step_animations(v()->get_tick_count());
  // The painted element shows the frame where it is laid out.
  std::vector<uint32_t> frame = frame_pixels();
  // A pixel of the painting is looked up at the box's corner plus p, and the same pixel of the
  // frame at y * 320 + x: 160, 120 is index 38560. Alpha is forced on both sides, so only the
  // colours count.
  tool::handle<gool::bitmap> shot = repaint(400, 300);
  for (gool::point p : {gool::point{10, 10}, gool::point{160, 120}, gool::point{300, 200}})
    EXPECT_EQ(at(shot.ptr(), box.left + p.x, box.top + p.y) | 0xFF000000u, frame[size_t(p.y) * 320 + p.x] | 0xFF000000u)
        << p.x << ", " << p.y;
  // The fixtures' pictures are 40 ms apart, so this brings exactly the next one.
  ASSERT_TRUE(advance(40));
  ASSERT_TRUE(el()->animations);
  // The end: the step ends the streaming, "videostop" tells why and the presenter goes.
  winapi_testing::advance_clock(5000);
  // The end of the stream is reached on the streaming side first. The playing state, the presenter
  // and the event follow with the step below, which awaits no further picture.
  ASSERT_TRUE(test_support::eventually([&] { return video()->is_ended(); }));
  advance(16, false);
  EXPECT_EQ(log, "v:209(1) v:210(0) v:211(1)");
  EXPECT_FALSE(video()->is_playing());
  EXPECT_FALSE(el()->animations);
  // After the end the position stays at the length of the file instead of falling back to 0.
  EXPECT_NEAR(video()->get_position(), winapi_test::ffprobe_seconds("h264.mp4"), 0.001);
}

struct fixture_case {
  const char* fixture;
  // ffmpeg's BGRA of the same samples along its planar, even-sized path, where its own path
  // for the fixture interpolates the chroma; 16-bit RGB keeps the top bits of each channel.
  const char* filters;
  // The bits of each BGRA pixel that the source format can hold: 0xFFF8F8F8 keeps five bits a
  // channel, 0xFFF8FCF8 six for green. The oracle is masked with it before the comparison.
  uint32_t kept_bits;
  // Padding an odd width rewrites the chroma of the last column.
  int columns = INT32_MAX;
};

const fixture_case fixture_cases[] = {
    {"h264.mp4", nullptr, 0xFFFFFFFF},         {"vp9.webm", nullptr, 0xFFFFFFFF},
    {"mpeg4.avi", nullptr, 0xFFFFFFFF},        {"raw_yuv420p.nut", nullptr, 0xFFFFFFFF},
    {"raw_nv12.nut", "format=yuv420p", 0xFFFFFFFF},   {"raw_yuyv422.nut", nullptr, 0xFFFFFFFF},
    {"raw_bgr24.nut", nullptr, 0xFFFFFFFF},    {"raw_rgb24.nut", nullptr, 0xFFFFFFFF},
    {"raw_rgb555le.nut", nullptr, 0xFFF8F8F8}, {"raw_rgb565le.nut", nullptr, 0xFFF8FCF8},
    {"raw_bgr0.nut", nullptr, 0xFFFFFFFF},     {"raw_yuv444p.nut", nullptr, 0xFFFFFFFF},
    {"odd.nut", "pad=322:242,format=bgra,crop=321:241:0:0", 0xFFFFFFFF, 320},
};

// One test a fixture, so that the table spreads over the shards.
class EveryFixture : public VideoPlayer, public ::testing::WithParamInterface<fixture_case> {};

TEST_P(EveryFixture, PlaysFfmpegsPicturesInOrder) {
  const fixture_case& c = GetParam();
  const char* fixture = c.fixture;
  show(std::string("<video id=v src='") + fixture + "'></video>");
  ASSERT_TRUE(video() && video()->is_loaded());
  std::string oracle = winapi_test::ffmpeg_pictures(fixture, "bgra", c.filters);
  // Byte k of a pixel takes bits 8k to 8k + 7 of the mask, so blue is masked by the lowest byte
  // and alpha by the highest. The control's own pixels are not masked.
  for (size_t i = 0; i + 4 <= oracle.size(); i += 4)
    for (int k = 0; k < 4; ++k) oracle[i + k] = char(uint8_t(oracle[i + k]) & uint8_t(c.kept_bits >> (8 * k)));
  gool::size size = video()->get_frame_size();
  // The true width is reported for the odd fixture too, not one rounded up to an even number.
  EXPECT_EQ(size.width, std::string(fixture) == "odd.nut" ? 321 : 320);
  EXPECT_NEAR(video()->get_duration(), winapi_test::ffprobe_seconds(fixture), 0.001);
  ASSERT_TRUE(first_frame());
  // The first picture may lie a little after 0, so the positions below are measured from it and
  // not from the start of the file.
  double start = video()->get_position();
  // Pictures 0 to 3 are compared, each followed by a move of 40 ms. The last move only checks that
  // a fifth picture arrives.
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_GE(psnr_against(oracle, n, c.columns), 35.0) << "picture " << n;
    EXPECT_NEAR(video()->get_position() - start, 0.04 * double(n), 0.0005);
    ASSERT_TRUE(advance(40)) << "picture " << n + 1;
  }
  winapi_testing::advance_clock(5000);
  ASSERT_TRUE(test_support::eventually([&] { return video()->is_ended(); }));
  advance(16, false);
  // The oracle holds whole pictures end to end, so its size over the bytes of one gives their
  // count. At 320 x 240 a picture takes 307200 bytes, and 50 of them would make 49 the last index.
  // The frame must still show it after the end.
  EXPECT_GE(psnr_against(oracle, oracle.size() / (size_t(size.width) * size.height * 4) - 1, c.columns), 35.0)
      << "the last";
  EXPECT_EQ(log, "v:209(1) v:210(0) v:211(1)");
}

INSTANTIATE_TEST_SUITE_P(VideoPlayer, EveryFixture, ::testing::ValuesIn(fixture_cases),
                         [](const ::testing::TestParamInfo<fixture_case>& info) {
                           std::string name;
                           // GoogleTest allows only letters, digits and underscores in parameter
                           // names, so "h264.mp4" becomes "h264_mp4".
                           for (const char* p = info.param.fixture; *p; ++p) name += std::isalnum(uint8_t(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(VideoPlayer, SeeksRewindsAndLoadsAgainWhilePlaying) {
  show("<video id=v src='h264.mp4'></video>");
  std::string oracle = winapi_test::ffmpeg_pictures("h264.mp4", "bgra");
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  // The clock stands still from here on, so a change of the generation can come only from the
  // seek.
  uint32_t before = generation();
  EXPECT_TRUE(video()->set_position(1.0));
  ASSERT_TRUE(test_support::eventually([&] { return generation() != before; }));
  EXPECT_NEAR(video()->get_position(), 1.0, 0.0005);
  // At 40 ms a picture, position 1.0 is picture 25.
  EXPECT_GE(psnr_against(oracle, 25), 35.0);
  before = generation();
  video()->rewind();
  ASSERT_TRUE(test_support::eventually([&] { return generation() != before; }));
  EXPECT_EQ(video()->get_position(), 0.0);
  EXPECT_GE(psnr_against(oracle, 0), 35.0);
  settle();
  // Empties the log of the first start, so that what is checked below belongs to the second load
  // alone.
  log.clear();
  // A second load releases the playing graph (its streaming stops) and builds another.
  EXPECT_TRUE(video()->load_from_script(tool::chars("vp9.webm")));
  // Loading from script does not start playing, unlike the "src" attribute, so play() has to
  // follow.
  EXPECT_FALSE(video()->is_playing());
  EXPECT_TRUE(video()->play());
  settle();
  // The argument of 211 tells the two ends apart: 0 when a load cuts the streaming off, 1 when the
  // stream runs out. The stop of the old video must come before the events of the new one.
  EXPECT_EQ(log, "v:211(0) v:209(1) v:210(0)");
  std::string second = winapi_test::ffmpeg_pictures("vp9.webm", "bgra");
  ASSERT_TRUE(first_frame());
  EXPECT_GE(psnr_against(second, 0), 35.0);
  EXPECT_EQ(video()->source_url.filename(), tool::string("vp9.webm"));
}

// Volume is held to 0 … 1 and sent as (v - 1) * 10000, so 0.5 gives -5000. Balance is held to -1 …
// 1 and sent as b * 10000, so 0.25 gives 2500. NaN as a volume counts as silence, and infinity as
// a balance as the right-hand bound.
TEST_F(VideoPlayer, SoundLevelsMapLinearlyAndAreBounded) {
  show("<video id=v src='h264.mp4'></video>");
  struct level_case {
    bool volume;
    double set;
    long sent;
    double read;
  } cases[] = {
      {true, 1, 0, 1},         {true, 0.5, -5000, 0.5}, {true, 0, -10000, 0},     {true, 2, 0, 1},
      {true, -1, -10000, 0},   {true, NAN, -10000, 0},  {false, -2, -10000, -1},  {false, 0.25, 2500, 0.25},
      {false, 1, 10000, 1},    {false, INFINITY, 10000, 1},
  };
  for (const level_case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.volume ? "volume " : "balance ") << c.set);
    // Starts at a value that no case expects, so a getter that writes nothing fails the
    // comparison.
    long sent = 1;
    if (c.volume) {
      EXPECT_TRUE(video()->set_audio_volume(c.set));
      video()->basic_audio->get_Volume(&sent);
      EXPECT_EQ(video()->get_audio_volume(), c.read);
    } else {
      EXPECT_TRUE(video()->set_audio_balance(c.set));
      video()->basic_audio->get_Balance(&sent);
      EXPECT_EQ(video()->get_audio_balance(), c.read);
    }
    EXPECT_EQ(sent, c.sent);
  }
}

TEST_F(VideoPlayer, LegacyCallsByNameAndCount) {
  show("<video id=v></video>");
  ASSERT_TRUE(video());
  // The calls run in order on one element and build on each other: the sizes and times hold only
  // after the "videoLoad" that succeeds, "videoStop" gives true only while something is loaded,
  // and "videoUnload" brings the width back to 0. The number and kind of arguments belong to the
  // match, so "videoStop" with one argument is not handled at all.
  struct call_case {
    const char* name;
    std::vector<tool::value> args;
    bool handled;
    tool::value result;
  } cases[] = {
      {"videoStop", {}, true, tool::value::make_bool(false)},  // nothing loaded
      {"videoPosition", {}, true, tool::value::make_float(-1)},
      {"videoDuration", {}, true, tool::value::make_float(0)},
      {"videoLoad", {tool::value::make_int(3)}, false, {}},
      {"videoLoad", {tool::value::make_string(u"h264.mp4")}, true, tool::value::make_bool(true)},
      {"videoWidth", {}, true, tool::value::make_int(320)},
      {"videoHeight", {}, true, tool::value::make_int(240)},
      {"videoDuration", {}, true, tool::value::make_float(2.0)},
      {"videoPosition", {tool::value::make_float(1.0)}, true, tool::value::make_float(1.0)},
      {"videoRewind", {}, true, tool::value::make_float(0)},
      {"videoIsPlaying", {}, true, tool::value::make_bool(false)},
      {"videoPlay", {tool::value::make_float(0.5)}, true, tool::value::make_bool(true)},
      {"videoIsPlaying", {}, true, tool::value::make_bool(true)},
      {"videoIsEnded", {}, true, tool::value::make_bool(false)},
      {"audioVolume", {tool::value::make_float(0.5)}, true, tool::value::make_float(0.5)},
      {"audioBalance", {tool::value::make_int(-2)}, true, tool::value::make_float(-1)},
      {"audioBalance", {}, true, tool::value::make_float(-1)},
      {"videoStop", {}, true, tool::value::make_bool(true)},
      {"videoStop", {tool::value::make_int(1)}, false, {}},
      {"videoSeek", {}, false, {}},
      {"videoUnload", {}, true, tool::value::make_bool(true)},
      {"videoWidth", {}, true, tool::value::make_int(0)},
      {"videoIsEnded", {}, true, tool::value::make_bool(true)},
  };
  for (const call_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " with " << c.args.size());
    bool handled = false;
    tool::value result = call(c.name, c.args, &handled);
    EXPECT_EQ(handled, c.handled);
    // An unhandled call promises nothing about its result, so only handled ones are compared.
    if (c.handled) EXPECT_EQ(result, c.result);
  }
  // The address outlasts the unloading above, and is the name given by the script resolved against
  // the page's URL.
  EXPECT_EQ(std::string(video()->source_url.href.c_str()),
            tool::url::combine(doc_.doc->get_url().href.to_slice(), tool::chars("h264.mp4")).c_str());
}

TEST_F(VideoPlayer, StopsByNameWhileTheStreamingThreadWaitsForTheFrame) {
  show("<video id=v src='h264.mp4'></video>");
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  // While a painting holds the frame, a call stops the video and the streaming thread comes
  // with its next sample: the call must not wait for that thread while holding the frame.
  std::atomic<bool> painting{false}, returned{false};
  std::thread painter([&] {
    // Stands in for a painting: it holds the frame's lock for 200 ms, long enough for both the
    // call and the next sample to run into it.
    tool::auto_lock guard(video()->frame_lock);
    painting = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  // The call may start only once the lock is surely held, or the threads would never meet.
  ASSERT_TRUE(test_support::eventually([&] { return painting.load(); }));
  bool stopped = false;
  // The call gets its own thread, so that this one can move the clock and notice when it hangs.
  // `stopped` needs no atomic, since it is read after the join.
  std::thread caller([&] {
    stopped = call("videoStop", {}).get_bool();
    returned = true;
  });
  // Gives the call time to get under way before the clock releases the next sample to the
  // streaming thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  winapi_testing::advance_clock(5000);
  painter.join();
  // Waits up to 5 seconds of real time, far longer than the 200 ms for which the frame is held.
  for (int i = 0; i < 500 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Joining a thread that is stuck would hang the whole run, so the process ends here with a
  // message instead.
  if (!returned) {
    fprintf(stderr, "videoStop waits for the streaming thread, which waits for the frame\n");
    std::abort();
  }
  caller.join();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(video()->is_playing());
  EXPECT_TRUE(call("videoUnload", {}).get_bool());
  EXPECT_FALSE(video()->is_loaded());
}

TEST_F(VideoPlayer, RenderingBoxFollowsLayout) {
  show("<div style='height:30px'></div><video id=v src='h264.mp4'></video>", page_url(), false);
  // Before the first layout the box exists but is all zeros, unlike the empty array given after
  // detaching.
  EXPECT_EQ(ints_of(video()->rendering_box(v())), (std::vector<int>{0, 0, 0, 0}));
  doc_.doc->layout_as_root(v(), {400, 300});
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  repaint(400, 300);
  // The numbers are left, top, width and height: the 30 px block above moves the top down, and 240
  // is the height, as a bottom edge would be 270.
  EXPECT_EQ(ints_of(video()->rendering_box(v())), (std::vector<int>{0, 30, 320, 240}));
  EXPECT_EQ(ints_of(call("videoBox", {})), ints_of(video()->rendering_box(v())));
  ds_video_ctl* c = video();
  c->detach(v(), el());
  tool::value detached = c->rendering_box(c->view_);
  EXPECT_TRUE(detached.is_array());
  EXPECT_TRUE(ints_of(detached).empty());
}

TEST_F(VideoPlayer, DetachUnloadsAndReattachPlaysAgain) {
  show("<video id=v src='h264.mp4'></video>");
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  settle();
  log.clear();
  // The handle keeps the control alive while it is detached and the element may no longer hold it.
  tool::handle<ds_video_ctl> c = video();
  c->detach(v(), el());
  EXPECT_FALSE(c->is_loaded());
  EXPECT_FALSE(c->frame);
  EXPECT_FALSE(c->graph);
  EXPECT_FALSE(el()->animations);
  settle();
  EXPECT_EQ(log, "") << "nothing is posted once detached";
  // Attaching the same control again reads "src" anew, so it loads and plays without further
  // calls.
  EXPECT_TRUE(c->attach(v(), el()));
  EXPECT_TRUE(c->is_playing());
  settle();
  EXPECT_EQ(log, "v:209(1) v:210(0)");
  EXPECT_TRUE(el()->animations);
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
}

TEST_F(VideoPlayer, LoadsAndUnloadsWhilePlayingLeaveNoThread) {
  show("<video id=v src='h264.mp4'></video>");
  ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
  // The first video is unloaded before counting, so the base count includes none of its streaming
  // threads.
  video()->unload();
  size_t threads = test_support::thread_count();
  // The fixtures alternate between a compressed file and a raw one. Every third round waits for a
  // picture; the others unload right after the clock has moved, when a sample may still be on its
  // way.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(video()->load_from_script(tool::chars(i % 2 ? "raw_nv12.nut" : "h264.mp4")));
    ASSERT_TRUE(video()->play());
    winapi_testing::advance_clock(40);
    if (i % 3 == 0) ASSERT_TRUE(test_support::eventually([&] { return generation() != 0; }));
    video()->unload();
  }
  settle();
  // Any thread left behind by one of the thirty rounds would raise the count.
  EXPECT_EQ(test_support::thread_count(), threads);
  EXPECT_FALSE(video()->graph);
}

// Each input must leave the control as if nothing had been loaded: position -1, duration 0, an
// empty frame size, play() refused and no event posted. The refusal is told in the debug output
// alone.
TEST_F(VideoPlayer, InputThatGivesNoVideo) {
  struct bad_case {
    const char* what;
    std::string page;
    std::string src;
  } cases[] = {
      {"missing", page_url(), "missing.mp4"},
      {"truncated", page_url(), "truncated.mp4"},
      {"no video stream", page_url(), "sound_only.mp4"},
      {"other protocol", page_url(), "ftp://127.0.0.1/h264.mp4"},
      {"a data URL", page_url(), "data:video/mp4;base64,AAAA"},
      {"a remote document naming a local file", "https://example.com/page.htm", "file://" + media_fixture_path("h264.mp4")},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both records are emptied before the page is shown, so a message or an event of the last case
    // can't pass for one of this case.
    log.clear();
    winapi_testing::clear_debug_output();
    show("<video id=v src='" + c.src + "'></video>", c.page);
    std::u16string said = winapi_testing::debug_output();
    EXPECT_TRUE(said.find(u"gives no video") != said.npos || said.find(u"may not play it") != said.npos)
        << std::string(said.begin(), said.end());
    ASSERT_TRUE(video());
    EXPECT_FALSE(video()->is_loaded());
    EXPECT_EQ(video()->get_position(), -1.0);
    EXPECT_EQ(video()->get_duration(), 0.0);
    EXPECT_EQ(video()->get_frame_size(), gool::size{});
    EXPECT_FALSE(video()->play());
    settle();
    EXPECT_EQ(log, "");
  }
  // Damaged pictures play to the end or are refused, without a crash.
  show("<video id=v src='damaged.mp4'></video>");
  // Either outcome is accepted for damaged data, but a video that did load must also reach its end
  // and stop.
  if (video()->is_loaded()) {
    winapi_testing::advance_clock(5000);
    ASSERT_TRUE(test_support::eventually([&] { return video()->is_ended(); }));
    advance(16, false);
    EXPECT_FALSE(video()->is_playing());
  }
}

TEST_F(VideoPlayer, ACoordinatedVideoLeavesPresentingToItsCoordinatorAndStillEnds) {
  // There is no "src" here: the coordinator has to be attached to the parent before the video
  // starts and sends its query.
  show("<div id=c><video id=v></video></div><p id=coordinator></p>");
  doc_.by_id(u"c")->attach_behavior(v(), new answering_coordinator(doc_.by_id(u"coordinator")));
  ASSERT_TRUE(video()->load_from_script(tool::chars("h264.mp4")));
  ASSERT_TRUE(video()->play());
  settle();
  EXPECT_TRUE(video()->has_coordinator());
  EXPECT_FALSE(el()->animations) << "the coordinator presents the frames";
  // The end of the stream is noticed without a step of the video's own.
  winapi_testing::advance_clock(5000);
  ASSERT_TRUE(test_support::eventually([&] { return video()->is_ended(); }));
  // The end is passed on as a functor posted to the view from another thread, hence the view's
  // lock around the look at the queue. The settle() below runs it and so delivers the final event.
  ASSERT_TRUE(test_support::eventually([&] {
    tool::auto_lock guard(v()->lock);
    return !v()->posted_functors.is_empty();
  }));
  settle();
  EXPECT_EQ(log, "v:209(1) v:210(0) v:211(1)");
  EXPECT_FALSE(video()->is_playing());
  // Once the coordinator's element is gone, the next start presents on its own again.
  doc_.by_id(u"coordinator")->remove_from_parent(true, v());
  // The handler is still attached to the parent, but its weak handle is now empty and it no longer
  // answers.
  EXPECT_FALSE(video()->has_coordinator());
  video()->rewind();
  settle();
  EXPECT_TRUE(el()->animations);
}

}  // namespace
