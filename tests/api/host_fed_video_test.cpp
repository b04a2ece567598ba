// Host-fed video through a host written in C on the public header (video_host.c): the
// destination's operations on "custom-video" and host-fed "video" elements, what the frame
// holds after each delivery, when lent frames go back, the repaints of the presenter's step,
// the script's "renderingSite", and the "video" factory's choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "html/behaviors/ds_video_ctl.h"
#include "html/behaviors/zero_video_ctl.h"
#include "html/dom/document.h"
#include "video_host.h"
#include "winapi_testing.h"

namespace {

using gool::argb;
using html::behavior::zero_video_ctl;

// Remembers the areas the watched element asks to repaint.
class recording_frame : public d2d::frame_window {
public:
  using mswin::frame<d2d::window>::frame;
  // Records and then forwards, so the window still repaints as it would without the recording. The
  // base call has to stay for the tests that look at the window's pixels.
  void refresh_element_area(html::element* e, const gool::rect& area) override {
    if (e == watched) areas.push_back(area);
    d2d::frame_window::refresh_element_area(e, area);
  }
  // A bare pointer set at the end of show_page, so the repaints of loading the page and making the
  // behavior do not end up in areas.
  html::element* watched = nullptr;
  std::vector<gool::rect> areas;
};

// The element #v, 80 x 40 at the window's origin, shows the frame scaled to fit.
std::string video_page(const char* behavior) {
  // With contain, a 4 x 2 frame fills the box at 20 pixels to a frame pixel and a 2 x 1 frame at
  // 40. The repaint and window tests work out their positions from that, so the size and the zero
  // margin must not change alone.
  return std::string("<html><body style='margin:0'><div id=v style='behavior:") + behavior +
         "; width:80px; height:40px; foreground-size:contain; foreground-repeat:no-repeat'></div></body></html>";
}

// Writes each word lowest byte first, the way a little-endian machine stores an argb: 0x80FF0000
// becomes 00 00 FF 80, that is blue, green, red, alpha.
std::vector<uint8_t> words_as_bytes(const std::vector<argb>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i)
    for (int k = 0; k < 4; ++k) bytes[4 * i + k] = uint8_t(words[i] >> (8 * k));
  return bytes;
}

class HostFedVideo : public api_test::ApiFixture {
protected:
  void SetUp() override {
    ApiFixture::SetUp();
    video_host_reset(&host, api);
    video_host_source_init(&source);
  }
  void TearDown() override {
    // The host's reference goes while the window still exists, and pump lets whatever that sets
    // off run before the base takes the fixture down.
    video_host_release(&host);
    pump();
    ApiFixture::TearDown();
  }

  // Shows the page with a recording window, the host's handler on #v before its behavior is
  // made (the "video" factory offers the destination then).
  void show_page(const char* behavior) {
    auto w = make_frame<recording_frame>(400, 300);
    frame = w.ptr();
    window = w;
    ShowWindow(window->get_hwnd(), SW_SHOW);
    // Loading with no behavior gives an element to attach the handler to; the runtime style then
    // names the real behavior and update makes it. With the behavior already in the page, the
    // first offer could pass before anyone listens.
    load_markup(video_page("none"));
    v = by_id("v");
    ASSERT_EQ(api->element_add_host_handler(v, video_host_proc, &host), TROVEX_OK);
    std::u16string b(behavior, behavior + strlen(behavior));
    api->element_put_runtime_style(v, "behavior", b.c_str());
    window->update(false);
    pump();
    frame->watched = element();
  }
  // A custom-video element whose destination the host took by asking for the offer again.
  trovex_video_destination* custom_destination() {
    // Both switches have to be on before the page is shown and the question raised. Callers test
    // the returned pointer for null first; the reference behind it is the host's and lasts until
    // video_host_release.
    host.answers_offer = host.keeps_destination = 1;
    show_page("custom-video");
    int32_t handled = 0;
    trovex_behavior_event_params ask{};
    ask.code = 213;
    ask.target = ask.source = v;
    api->raise_behavior_event(&ask, 0, &handled);
    EXPECT_TRUE(handled);
    return host.destination;
  }
  // Delivers the posted events.
  void settle() {
    // Delivering an event may post another, hence several rounds. The limit of 8 keeps a steady
    // stream of posts from holding the test here forever.
    for (int i = 0; i < 8 && !window->posted_events.is_empty(); ++i) window->drain_posted(false);
    pump();
  }
  html::element* element() { return window->get_document()->find_by_id(tool::wchars(u"v", 1)); }
  zero_video_ctl* control() {
    zero_video_ctl* found = nullptr;
    // The visitor answers true on a match to end the visit. Were it to go on, the next behavior
    // that is no zero_video_ctl would set found back to null.
    html::visit_behaviors(element()->behaviors, [&](html::ctl* c) { return (found = dynamic_cast<zero_video_ctl*>(c)); });
    return found;
  }
  // Returns a copy, so the pixels outlast the frame and any lent buffer. No control or no frame
  // gives an empty list, which matches no 2 x 2 expectation.
  std::vector<argb> frame_pixels() {
    zero_video_ctl* c = control();
    if (!c || !c->frame) return {};
    tool::slice<argb> px = c->frame->pixels();
    return std::vector<argb>(px.begin(), px.end());
  }

  video_host host;
  video_host_source source;
  recording_frame* frame = nullptr;
  trovex_handle v = 0;
};

enum delivery { whole, strided, lent, part };

struct delivery_case {
  const char* name;
  int format;
  delivery kind;
  std::vector<uint8_t> bytes;
  int stride;                // strided and lent
  gool::rect block;          // part: x, y, width, height as left, top, right, bottom
  // What the operation returns, which is not the same as pixels being written: a stride that is
  // too short, a planar format given with a stride and a part wholly outside all answer true and
  // leave the frame untouched.
  bool answer;
  std::vector<argb> frame;   // the 2 x 2 frame after the delivery
};

// What a fresh frame holds before anything is drawn: clear for a stream of format 8, black for
// formats 5 and 2. A case that draws nothing expects one of these.
constexpr argb black = 0xFF000000, clear = 0;

// Red, green, blue, white pixels in each format.
const std::vector<uint8_t> rgb24 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
const std::vector<argb> rgbw = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

TEST_F(HostFedVideo, DeliveriesAsTheFrameShowsThem) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  // Two RGB24 pixels take 6 bytes, so with a stride of 8 the last row may end without its padding,
  // 14 bytes in all. The part's 0x80FF0000 is premultiplied: 255 * 128 / 255 = 128 gives
  // 0x80800000. The part at x = -1 loses its first pixel, and blue lands at (0, 1), the third
  // word. The huge block needs (2^31 - 1)^2 * 3 bytes, which cut to 32 bits is 3, exactly the
  // count given, so a size worked out in 32 bits would accept it.
  const delivery_case cases[] = {
      {"whole RGB32", 8, whole, words_as_bytes(rgbw), 0, {}, true, rgbw},
      {"whole RGB24", 5, whole, rgb24, 0, {}, true, rgbw},
      {"whole RGBA bytes", 9, whole, rgba, 0, {}, true, rgbw},
      {"strided RGB24, rows 8 bytes apart", 5, strided,
       {255, 0, 0, 0, 255, 0, 9, 9, 0, 0, 255, 255, 255, 255}, 8, {}, true, rgbw},
      {"strided, a stride shorter than a row", 5, strided, rgb24, 5, {}, true, {black, black, black, black}},
      {"strided, a planar format", 2, strided, std::vector<uint8_t>(6, 0x80), 2, {}, true,
       {black, black, black, black}},
      {"lent RGB32 of the frame's size", 8, lent, words_as_bytes(rgbw), 8, {}, true, rgbw},
      {"lent RGB32 of another size", 8, lent, std::vector<uint8_t>(12, 0xFF), 8, {}, true, {clear, clear, clear, clear}},
      {"lent RGB24, converted", 5, lent, {255, 0, 0, 0, 255, 0, 7, 0, 0, 255, 255, 255, 255, 7}, 7, {}, true, rgbw},
      {"lent RGBA bytes show as delivered whole", 9, lent, rgba, 8, {}, true, rgbw},
      {"part RGB32, premultiplied", 8, part, words_as_bytes({0x80FF0000, 0xFF00FF00}), 0, {1, 0, 1, 2}, true,
       {clear, 0x80800000, clear, 0xFF00FF00}},
      {"part RGB24 clipped at the left and bottom", 5, part, {255, 0, 0, 0, 0, 255}, 0, {-1, 1, 2, 1}, true,
       {black, black, 0xFF0000FF, black}},
      {"part RGB24 wholly outside", 5, part, {1, 2, 3}, 0, {5, 5, 1, 1}, true, {black, black, black, black}},
      {"part with fewer bytes than the block", 5, part, {1, 2, 3, 4, 5}, 0, {0, 0, 2, 1}, false,
       {black, black, black, black}},
      {"part of a planar format", 2, part, std::vector<uint8_t>(64, 0x80), 0, {0, 0, 2, 2}, false,
       {black, black, black, black}},
      {"part of a huge block", 5, part, {1, 2, 3}, 0, {0, 0, 0x7FFFFFFF, 0x7FFFFFFF}, false,
       {black, black, black, black}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(d->operations->open_stream(d, 2, 2, c.format, nullptr));
    int released = 0;
    const uint8_t* bytes = c.bytes.data();
    auto count = uint32_t(c.bytes.size());
    bool answer = false;
    switch (c.kind) {
      case whole: answer = d->operations->put_frame(d, bytes, count); break;
      case strided: answer = d->operations->put_frame_strided(d, bytes, count, c.stride); break;
      case lent:
        answer = d->operations->put_frame_lent(d, bytes, count, c.stride, video_host_count_release, &released);
        break;
      case part:
        answer = d->operations->put_frame_part(d, bytes, count, c.block.left, c.block.top, c.block.right,
                                              c.block.bottom);
        break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(frame_pixels(), c.frame);
    // The frame goes with the next stream; a lent frame it showed goes back with it.
    ASSERT_TRUE(d->operations->close_stream(d));
    // Checked after the close because the moment differs: a buffer shown directly is held until
    // then, while one of the wrong size goes back earlier. Either way the count must be 1, never 0
    // or 2.
    if (c.kind == lent) EXPECT_EQ(released, 1);
  }
}

TEST_F(HostFedVideo, ALentFrameIsShownUntilTheNextOneOrTheFrameGoes) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  std::vector<uint8_t> first = words_as_bytes(rgbw), second = words_as_bytes({1, 2, 3, 4});
  std::vector<uint8_t> odd(12, 0xFF);
  int first_released = 0, second_released = 0, odd_released = 0;
  ASSERT_TRUE(d->operations->put_frame_lent(d, first.data(), 16, 8, video_host_count_release, &first_released));
  // The frame reads the host's memory directly, so the host must keep a lent buffer alive and
  // unchanged until its release is called.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(control()->frame->pixels().start), first.data()) << "shown, not copied";
  EXPECT_EQ(first_released, 0);
  ASSERT_TRUE(d->operations->put_frame_lent(d, second.data(), 16, 8, video_host_count_release, &second_released));
  EXPECT_EQ(first_released, 1) << "the next lent frame replaces it";
  EXPECT_EQ(second_released, 0);
  ASSERT_TRUE(d->operations->put_frame_lent(d, odd.data(), 12, 8, video_host_count_release, &odd_released));
  EXPECT_EQ(odd_released, 1) << "a frame of another size goes back at once";
  EXPECT_EQ(frame_pixels(), (std::vector<argb>{1, 2, 3, 4}));
  EXPECT_EQ(second_released, 0);
  // The new pixels must not be written into second, which is the host's memory, so the frame moves
  // to pixels of its own and second goes back.
  ASSERT_TRUE(d->operations->put_frame(d, first.data(), 16));
  EXPECT_EQ(second_released, 1) << "a whole frame written over it copies it first";
  EXPECT_EQ(frame_pixels(), rgbw);
  ASSERT_TRUE(d->operations->put_frame_lent(d, second.data(), 16, 8, video_host_count_release, &second_released));
  ASSERT_TRUE(d->operations->close_stream(d));
  EXPECT_EQ(second_released, 2) << "released with the frame";
}

TEST_F(HostFedVideo, DeliveriesAreRefusedOutsideAStreamAndWhileDetached) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  std::vector<uint8_t> bytes = words_as_bytes(rgbw);
  int released = 0;
  // Tries the four operations on bytes that fit the stream, so a refusal comes from the stream's
  // state and not from the data. A braced list is evaluated left to right, so the answers stand in
  // the order written.
  auto deliveries = [&] {
    const auto* o = d->operations;
    return std::vector<bool>{o->put_frame(d, bytes.data(), 16) != 0, o->put_frame_strided(d, bytes.data(), 16, 8) != 0,
                             o->put_frame_lent(d, bytes.data(), 16, 8, video_host_count_release, &released) != 0,
                             o->put_frame_part(d, bytes.data(), 16, 0, 0, 2, 2) != 0};
  };
  const std::vector<bool> refused(4, false), taken(4, true);
  EXPECT_EQ(deliveries(), refused) << "before open_stream";
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  EXPECT_EQ(deliveries(), taken);
  ASSERT_TRUE(d->operations->close_stream(d));
  EXPECT_EQ(deliveries(), refused) << "after close_stream";
  // Opened again so that a stream is running when the behavior goes; otherwise the refusals below
  // could come from the missing stream.
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  EXPECT_TRUE(d->operations->is_connected(d));
  api->element_put_runtime_style(v, "behavior", u"none");
  window->update(false);
  pump();
  EXPECT_FALSE(d->operations->is_connected(d)) << "the host's reference keeps the control, detached";
  released = 0;
  EXPECT_EQ(deliveries(), refused) << "while detached";
  EXPECT_EQ(released, 0) << "a refused lent frame stays the host's";
}

TEST_F(HostFedVideo, StreamsStartOnceAndStopWithTheirReason) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  zero_video_ctl* c = control();
  ASSERT_NE(c, nullptr);
  host.frame_requests = 0;
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  // A second open without a close replaces the frame, from 2 x 2 to 3 x 1, but the host sees no
  // second start.
  ASSERT_TRUE(d->operations->open_stream(d, 3, 1, 5, nullptr));
  settle();
  EXPECT_EQ(c->get_frame_size(), (gool::size{3, 1})) << "the second stream's frame";
  EXPECT_EQ(host.starts, 1u) << "videostart once while playing";
  EXPECT_TRUE(c->is_playing());
  EXPECT_GT(host.frame_requests, 0u) << "the presenter asks for frames";
  ASSERT_TRUE(d->operations->mark_stream_stopped(d, 0));
  settle();
  EXPECT_EQ(host.stops, 1u);
  EXPECT_EQ(host.last_stop_reason, 0u);
  EXPECT_FALSE(c->is_playing());
  EXPECT_EQ(c->get_frame_size(), (gool::size{3, 1})) << "the stop mark keeps the frame";
  // Opened and closed with no settle between, the stream still gives the host one start and one
  // stop.
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  ASSERT_TRUE(d->operations->close_stream(d));
  settle();
  EXPECT_EQ(host.starts, 2u);
  EXPECT_EQ(host.stops, 2u);
  EXPECT_EQ(host.last_stop_reason, 1u) << "close_stream ends the stream";
  EXPECT_EQ(c->get_frame_size(), (gool::size{0, 0}));
  uint32_t requests = host.frame_requests;
  advance(50);
  EXPECT_EQ(host.frame_requests, requests) << "videostop ends the presenter";
}

TEST_F(HostFedVideo, TheStepRepaintsTheScaledPartsOrTheWholeElement) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  // A 4 x 2 frame in the 80 x 40 element: 20 pixels to a frame pixel.
  ASSERT_TRUE(d->operations->open_stream(d, 4, 2, 8, nullptr));
  std::vector<uint8_t> red = words_as_bytes({0xFFFF0000}), frame_bytes = words_as_bytes(std::vector<argb>(8, black));
  ASSERT_TRUE(d->operations->put_frame(d, frame_bytes.data(), 32));
  settle();
  // Painting places the frame.
  window->update(true);
  pump();
  gool::rect box = element()->foreground_image_box(window.ptr());
  ASSERT_EQ(box.right - box.left, 80);
  // Drops the repaints of start-up and painting, so front is the first area of the step that
  // follows.
  frame->areas.clear();
  ASSERT_TRUE(d->operations->put_frame_part(d, red.data(), 4, 1, 0, 1, 1));
  advance(10);
  ASSERT_FALSE(frame->areas.empty());
  // Frame pixel (1, 0) covers 20 to 40 across and 0 to 20 down from the box's corner.
  EXPECT_EQ(frame->areas.front(), (gool::rect{box.left + 20, box.top, box.left + 40, box.top + 20}));
  frame->areas.clear();
  advance(10);
  EXPECT_TRUE(frame->areas.empty()) << "nothing new, nothing repainted";
  ASSERT_TRUE(d->operations->put_frame_part(d, red.data(), 4, 3, 1, 1, 1));
  advance(10);
  ASSERT_FALSE(frame->areas.empty());
  // Pixels (1, 0) and (3, 1) together span columns 1 to 4 and rows 0 to 2 of the frame; times 20
  // that is 20 to 80 and 0 to 40, though only one pixel was new.
  EXPECT_EQ(frame->areas.front(), (gool::rect{box.left + 20, box.top, box.left + 80, box.top + 40}))
      << "the dirty area grows until the next stream";
  ASSERT_TRUE(d->operations->open_stream(d, 4, 2, 8, nullptr));
  settle();
  frame->areas.clear();
  ASSERT_TRUE(d->operations->put_frame(d, frame_bytes.data(), 32));
  advance(10);
  ASSERT_FALSE(frame->areas.empty());
  // An empty rectangle is how the repaint request says the whole element.
  EXPECT_EQ(frame->areas.front(), gool::rect{}) << "a whole frame repaints the whole element";
}

TEST_F(HostFedVideo, TheWindowShowsTheFrame) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->operations->open_stream(d, 2, 1, 5, nullptr));
  std::vector<uint8_t> red_green = {255, 0, 0, 0, 255, 0};
  ASSERT_TRUE(d->operations->put_frame(d, red_green.data(), 6));
  advance(10);
  window->update(true);
  pump();
  auto image = winapi_testing::backing_image(window->get_hwnd());
  ASSERT_GE(image.width, 80);
  // Each frame pixel is 40 wide on screen. The two points lie 30 away from the seam at x = 40,
  // clear of any blending the scaling does there.
  EXPECT_EQ(image.at(10, 20), 0xFFFF0000u);
  EXPECT_EQ(image.at(70, 20), 0xFF00FF00u);
}

TEST_F(HostFedVideo, FramesComeFromTheHostsThread) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, nullptr));
  settle();
  std::vector<uint8_t> bytes = words_as_bytes(rgbw);
  from_other_thread([&] {
    for (int i = 0; i < 200; ++i) {
      d->operations->put_frame(d, bytes.data(), 16);
      // Both calls write the same opaque pixels, and premultiplying leaves opaque colors as they
      // are, so the end result does not depend on which one came last.
      d->operations->put_frame_part(d, bytes.data(), 16, 0, 0, 2, 2);
    }
  });
  advance(10);
  EXPECT_EQ(frame_pixels(), rgbw);
}

TEST_F(HostFedVideo, PlaybackCallsReachTheSource) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  zero_video_ctl* c = control();
  EXPECT_TRUE(c->play()) << "without a source play succeeds";
  EXPECT_FALSE(c->set_position(2));
  EXPECT_EQ(c->get_position(), 0);
  source.duration = 12.5;
  // Plays a source without a volume: the control turns the -1 into 0 rather than passing it on.
  source.volume = -1;
  ASSERT_TRUE(d->operations->open_stream(d, 2, 2, 8, &source.source));
  EXPECT_EQ(source.references, 1);
  EXPECT_TRUE(c->play());
  c->stop();
  EXPECT_TRUE(c->set_position(3.25));
  EXPECT_EQ(c->get_position(), 3.25);
  c->rewind();
  EXPECT_EQ(source.position, 0);
  EXPECT_EQ(c->get_duration(), 12.5);
  EXPECT_EQ(c->get_audio_volume(), 0) << "a source that gives no volume";
  EXPECT_TRUE(c->set_audio_volume(0.5));
  EXPECT_EQ(c->get_audio_volume(), 0.5);
  EXPECT_TRUE(c->set_audio_balance(-1));
  EXPECT_EQ(c->get_audio_balance(), -1);
  EXPECT_FALSE(c->is_ended());
  source.ended = 1;
  EXPECT_TRUE(c->is_ended());
  EXPECT_EQ(source.plays, 1u);
  EXPECT_EQ(source.stops, 1u);
  ASSERT_TRUE(d->operations->close_stream(d));
  EXPECT_EQ(source.references, 0) << "close_stream lets the source go";
}

TEST_F(HostFedVideo, RenderingSiteIsTheOneDestinationWhileAnyoneHoldsIt) {
  trovex_video_destination* d = custom_destination();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(host.offered_asset, reinterpret_cast<trovex_asset*>(&d->asset_operations))
      << "the asset part sits at the pointer after the destination's table";
  auto site = [&](const char16_t* script) {
    trovex_value out{};
    api->evaluate_in_window(window->get_hwnd(), script, uint32_t(std::char_traits<char16_t>::length(script)), &out);
    // The script sees the destination as an integer holding the asset's address, so the result is
    // read as 64 bits and turned back into a pointer.
    int64_t bits = 0;
    api->value_int64(&out, &bits);
    api->value_free(&out);
    return reinterpret_cast<trovex_asset*>(bits);
  };
  EXPECT_EQ(site(u"globalThis.kept = document.getElementById('v').video.renderingSite(); kept"), host.offered_asset);
  EXPECT_EQ(site(u"document.getElementById('v').video.renderingSite()"), host.offered_asset);
  EXPECT_EQ(site(u"kept.renderingSite()"), host.offered_asset) << "the destination's own class";
  // With the host's reference and the behavior both gone, only the script's kept is left to hold
  // the control. From here the address is compared, not followed, since the host has no claim to
  // it any more.
  video_host_release(&host);
  api->element_put_runtime_style(v, "behavior", u"none");
  window->update(false);
  pump();
  EXPECT_EQ(site(u"kept.renderingSite()"), host.offered_asset) << "the script's reference keeps the control";
}

TEST_F(HostFedVideo, CustomVideoNeedsAView) {
  html::behavior::custom_video_ctl_factory factory("custom-video");
  // An element in no document has no view, so the factory declines; the page below shows the same
  // behavior being made once there is one.
  html::element_handle lone(new html::element(html::tag::id_div));
  EXPECT_FALSE(factory.create(lone.ptr()));
  show_page("custom-video");
  EXPECT_NE(control(), nullptr);
}

TEST_F(HostFedVideo, TheVideoFactoryFeedsFromTheHostOnlyWhenAHandlerKeepsTheDestination) {
  struct {
    const char* name;
    int answers, keeps;
    bool host_fed;
  } cases[] = {
      {"no answer", 0, 0, false},
      {"answered, not kept", 1, 0, false},
      {"kept", 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Release comes before reset, while the host still knows the destination that the case before
    // it kept.
    video_host_release(&host);
    video_host_reset(&host, api);
    host.answers_offer = c.answers;
    host.keeps_destination = c.keeps;
    show_page("video");
    // An answered offer is followed by a second one, and one of the two carries data; without an
    // answer it stays at a single offer with none.
    EXPECT_EQ(host.offers, c.answers ? 2u : 1u);
    EXPECT_EQ(host.offers_with_data, c.answers ? 1u : 0u);
    html::ctl* video = nullptr;
    html::visit_behaviors(element()->behaviors, [&](html::ctl* b) {
      if (b->get_name() == tool::string("video")) video = b;
      return video != nullptr;
    });
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(dynamic_cast<zero_video_ctl*>(video) != nullptr, c.host_fed);
    EXPECT_EQ(dynamic_cast<html::behavior::ds_video_ctl*>(video) != nullptr, !c.host_fed) << "else a filter graph plays";
    if (c.host_fed) EXPECT_TRUE(host.destination->operations->is_connected(host.destination));
  }
}

}  // namespace
