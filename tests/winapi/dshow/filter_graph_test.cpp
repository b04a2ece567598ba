// The filter graph renders a fixture into the program's renderer in the decoded format's own
// subtype when the renderer takes it, else RGB32 converted; its pictures are ffmpeg's, in order,
// one each time the clock reaches its time; duration and positions are ffprobe's; it refuses
// what it cannot or must not play; Stop returns once no sample is inside the renderer.
#include <cmath>
#include <fstream>

#include "ole.h"
#include "winapi/dshow/graph_fixture.h"

namespace {

using winapi_test::ffmpeg_pictures;
using winapi_test::ffprobe_seconds;
using winapi_test::graph_fixture;
using winapi_test::psnr;

using GraphTest = graph_fixture;

TEST_F(GraphTest, ConnectsInTheDecodedSubtypeFirstAndRgb32Last) {
  // One fixture, whether the renderer is limited to RGB32, and the format the two must agree on.
  // The RGB rows expect a negative height, which marks rows stored from the top down.
  struct row {
    const char* fixture;
    bool rgb32_only;
    const GUID* subtype;
    int width, height;  // as the header gives them
    // For the planar formats this is an average: a 320x240 I420 picture takes 115200 bytes, 12
    // bits for each pixel.
    int bits;
  } rows[] = {
      {"h264.mp4", false, &MEDIASUBTYPE_I420, 320, 240, 12},
      {"h264.mp4", true, &MEDIASUBTYPE_RGB32, 320, -240, 32},
      {"vp9.webm", false, &MEDIASUBTYPE_I420, 320, 240, 12},
      {"mpeg4.avi", false, &MEDIASUBTYPE_I420, 320, 240, 12},
      {"raw_nv12.nut", false, &MEDIASUBTYPE_NV12, 320, 240, 12},
      {"raw_yuyv422.nut", false, &MEDIASUBTYPE_YUY2, 320, 240, 16},
      {"raw_bgr24.nut", false, &MEDIASUBTYPE_RGB32, 320, -240, 32},  // blue first: converted
      {"raw_rgb555le.nut", false, &MEDIASUBTYPE_RGB555, 320, -240, 16},
      {"raw_rgb565le.nut", false, &MEDIASUBTYPE_RGB565, 320, -240, 16},
      {"raw_bgr0.nut", false, &MEDIASUBTYPE_RGB32, 320, -240, 32},
      {"raw_rgb24.nut", false, &MEDIASUBTYPE_RGB24, 320, -240, 24},  // red first, as the engine reads it
      {"raw_yuv444p.nut", false, &MEDIASUBTYPE_RGB32, 320, -240, 32},
      {"odd.nut", false, &MEDIASUBTYPE_I420, 321, 241, 12},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.fixture << (r.rgb32_only ? " into RGB32 only" : ""));
    // Each row needs a graph that has not been connected yet. The first TearDown closes the one
    // the test framework set up, and the last SetUp leaves one for the framework to close.
    TearDown();
    SetUp();
    // A renderer that takes only RGB32 forces the conversion even when the decoded format has a
    // subtype of its own.
    add_renderer(r.rgb32_only ? std::vector<GUID>{MEDIASUBTYPE_RGB32} : winapi_test::every_subtype());
    ASSERT_EQ(render(windows_path(r.fixture)), S_OK);
    EXPECT_TRUE(IsEqualGUID(renderer->subtype, *r.subtype));
    EXPECT_EQ(renderer->header.biSize, 40u);
    EXPECT_EQ(renderer->header.biWidth, r.width);
    EXPECT_EQ(renderer->header.biHeight, r.height);
    EXPECT_EQ(renderer->header.biBitCount, r.bits);
    LONGLONG duration = 0;
    ASSERT_EQ(seeking->GetDuration(&duration), S_OK);
    // Durations count units of 100 ns, so 1e7 of them make a second. The two may differ by a
    // millisecond.
    EXPECT_NEAR(double(duration) / 1e7, ffprobe_seconds(r.fixture), 0.001);
  }
}

TEST_F(GraphTest, PicturesAreFfmpegsInOrder) {
  struct row {
    const char* fixture;
    bool rgb32_only;
    // The pixel format ffmpeg is asked to write. It has to lay out bytes as the subtype agreed for
    // the row does, since the pictures are compared as raw memory.
    const char* oracle_format;
    int width, height;
  } rows[] = {
      {"h264.mp4", false, "yuv420p", 320, 240}, {"h264.mp4", true, "bgra", 320, 240},
      {"vp9.webm", true, "bgra", 320, 240},     {"mpeg4.avi", false, "yuv420p", 320, 240},
      {"odd.nut", false, "yuv420p", 321, 241},  {"raw_yuv444p.nut", false, "bgra", 320, 240},
      {"raw_yuyv422.nut", false, "yuyv422", 320, 240}, {"raw_rgb24.nut", false, "rgb24", 320, 240},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.fixture << " against ffmpeg's " << r.oracle_format);
    TearDown();
    SetUp();
    add_renderer(r.rgb32_only ? std::vector<GUID>{MEDIASUBTYPE_RGB32} : winapi_test::every_subtype());
    ASSERT_EQ(render(windows_path(r.fixture)), S_OK);
    play_through();
    const std::string oracle = ffmpeg_pictures(r.fixture, r.oracle_format);
    // Rows compared as bgra went through a colour conversion, where rounding may differ, so a
    // likeness of 35 dB is enough. The others, rgb24 among them, must match byte for byte.
    const bool rgb = std::string(r.oracle_format) == "bgra";
    // The streaming thread fills samples, so they are read under the renderer's lock, taken only
    // after playing has finished.
    std::lock_guard<std::mutex> guard(renderer->lock);
    ASSERT_FALSE(renderer->samples.empty());
    // The first sample sets the size by which ffmpeg's output is cut into pictures. For h264.mp4
    // as yuv420p that is 115200 bytes each, and its 50 pictures make 5760000.
    const size_t size = renderer->samples[0].bytes.size();
    ASSERT_EQ(oracle.size() % size, 0u);
    EXPECT_EQ(renderer->samples.size(), oracle.size() / size);
    // A wrong picture count above does not end the test, so the second condition keeps the
    // comparison inside ffmpeg's output.
    for (size_t i = 0; i < renderer->samples.size() && (i + 1) * size <= oracle.size(); ++i) {
      const winapi_test::recorded_sample& s = renderer->samples[i];
      // Strictly greater: a picture shown twice or out of order fails here even if its bytes are
      // right.
      if (i) EXPECT_GT(s.start, renderer->samples[i - 1].start);
      const auto* expected = reinterpret_cast<const uint8_t*>(oracle.data()) + i * size;
      if (rgb)
        ASSERT_GE(psnr(s.bytes.data(), expected, size / 4), 35.0) << "picture " << i;
      else
        ASSERT_EQ(std::memcmp(s.bytes.data(), expected, size), 0) << "picture " << i;
    }
  }
}

TEST_F(GraphTest, PresentsEachPictureWhenTheClockReachesIt) {
  add_renderer();
  ASSERT_EQ(render(windows_path("h264.mp4")), S_OK);
  ASSERT_EQ(control->Run(), S_OK);
  EXPECT_EQ(renderer->calls, "start ");
  // The first picture is due at time 0, so it comes without moving the clock.
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->count() == 1; }));
  // Real time passes while the test clock does not; a streaming thread that paced itself by real
  // time would present a second picture here.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(renderer->count(), 1u);  // the clock stands still
  winapi_testing::advance_clock(40);
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->count() == 2; }));
  // The clock now stands at 440 ms. Pictures are 40 ms apart, so those from 0 to 440 ms are due:
  // 440 / 40 + 1 = 12.
  winapi_testing::advance_clock(400);
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->count() == 12; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(renderer->count(), 12u);
  LONGLONG position = 0;
  ASSERT_EQ(seeking->GetCurrentPosition(&position), S_OK);
  // The position follows the clock: 440 ms is 4400000 units of 100 ns.
  EXPECT_EQ(position, 4400000);
  ASSERT_EQ(control->Stop(), S_OK);
  EXPECT_EQ(renderer->calls, "start stop ");
}

// Caught up means every picture the clock has reached is presented, however late the streaming
// thread notices that the clock moved.
TEST_F(GraphTest, CountsAsBehindTheClockUntilItHasPresentedWhatIsDue) {
  add_renderer();
  ASSERT_EQ(render(windows_path("h264.mp4")), S_OK);
  // A graph that is not running owes no pictures, so it counts as caught up both before Run and
  // after Stop.
  EXPECT_TRUE(winapi_testing::media_caught_up());
  ASSERT_EQ(control->Run(), S_OK);
  // The advances add up: the clock stands at 0, 40, 440 and 5440 ms. The last is beyond the end of
  // the file, so all 50 pictures are due and no more.
  for (const auto& [advance, presented] : {std::pair{0u, 1u}, {40u, 2u}, {400u, 12u}, {5000u, 50u}}) {
    SCOPED_TRACE(advance);
    winapi_testing::advance_clock(advance);
    ASSERT_TRUE(winapi_test::eventually([] { return winapi_testing::media_caught_up(); }));
    // Read once, without waiting: if the graph claimed to be caught up too early, the count would
    // be short here.
    EXPECT_EQ(renderer->count(), presented);
  }
  ASSERT_EQ(control->Stop(), S_OK);
  EXPECT_TRUE(winapi_testing::media_caught_up());
}

TEST_F(GraphTest, StopReturnsOnlyWhenNoSampleIsInsideTheRenderer) {
  add_renderer();
  ASSERT_EQ(render(windows_path("raw_bgr0.nut")), S_OK);
  // Keeps a sample inside the renderer long enough for the test to catch it there and call Stop in
  // the middle of a delivery.
  renderer->slow = true;
  ASSERT_EQ(control->Run(), S_OK);
  // Stop races with the streaming thread, so it is tried five times, each after a new Run.
  for (int i = 0; i < 5; ++i) {
    winapi_testing::advance_clock(200);
    ASSERT_TRUE(winapi_test::eventually([&] { return renderer->inside.load(); }));
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_FALSE(renderer->inside);
    // Counted after Stop has returned. A sample delivered late would raise the count during the
    // wait that follows.
    const size_t stopped_at = renderer->count();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(renderer->count(), stopped_at);
    ASSERT_EQ(control->Run(), S_OK);
  }
  ASSERT_EQ(control->Stop(), S_OK);
}

TEST_F(GraphTest, SeeksAndEndsTheStream) {
  add_renderer();
  ASSERT_EQ(render(windows_path("h264.mp4")), S_OK);
  // One second, in units of 100 ns.
  LONGLONG position = 0, target = 10000000;
  ASSERT_EQ(seeking->GetCurrentPosition(&position), S_OK);
  EXPECT_EQ(position, 0);
  ASSERT_EQ(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
  ASSERT_EQ(seeking->GetCurrentPosition(&position), S_OK);
  // The position shows the target at once, though the graph has not run yet.
  EXPECT_EQ(position, 10000000);
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->count() == 1; }));
  // With 40 ms to a picture, number 25 starts at exactly 1 s, so nothing earlier may be presented.
  EXPECT_EQ(renderer->samples[0].start, 10000000);
  // seeking while running flushes and plays on from there
  target = -5000000;
  // Half a second back from 1 s, as the clock has not moved since Run. The target 0.5 s falls
  // inside a picture, and the one covering it is presented with its own start time.
  ASSERT_EQ(seeking->SetPositions(&target, AM_SEEKING_RelativePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->count() == 2; }));
  EXPECT_EQ(renderer->samples[1].start, 4800000);  // shown from 0.48 to 0.52 s
  winapi_testing::advance_clock(5000);
  ASSERT_TRUE(winapi_test::eventually([&] { return renderer->IsEndOfStream() == TRUE; }));
  // The pictures from 0.48 s on are numbers 12 to 49, which makes 38; the one shown before the
  // second seek is still counted.
  EXPECT_EQ(renderer->count(), 1u + 38u);  // 1 s, then 0.48 … 1.96 s
  ASSERT_EQ(seeking->GetCurrentPosition(&position), S_OK);
  // At the end the position stays at the 2 s length, although the clock was moved well past it.
  EXPECT_EQ(position, 20000000);
  EXPECT_EQ(renderer->StopStreaming(), S_OK);
  // "start" appears once: the seek while running did not start the renderer anew. The stop notes
  // that the stream had already ended.
  EXPECT_EQ(renderer->calls, "start end stop(ended) ");
  // time formats and positionings that are not offered
  LONGLONG converted = 0;
  // A GUID that is not a time format, to be refused below.
  const GUID other = MEDIATYPE_Video;
  // The null source format stands for the current one, media time, so the value comes back
  // unchanged.
  EXPECT_EQ(seeking->ConvertTimeFormat(&converted, &TIME_FORMAT_MEDIA_TIME, 7, nullptr), S_OK);
  EXPECT_EQ(converted, 7);
  EXPECT_EQ(seeking->ConvertTimeFormat(&converted, &other, 7, nullptr), E_INVALIDARG);
  // A start position alone was accepted above; asking for a stop position as well is refused.
  EXPECT_EQ(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, &target, AM_SEEKING_AbsolutePositioning),
            E_INVALIDARG);
  EXPECT_EQ(seeking->SetPositions(nullptr, AM_SEEKING_AbsolutePositioning, nullptr, 0), E_POINTER);
}

TEST_F(GraphTest, RefusesWhatItCannotOrMustNotPlay) {
  winapi_test::temp_folder folder;
  // a playlist naming a local file
  const std::string playlist = (folder.path() / "list.m3u8").string();
  {
    // The stream is a temporary that closes at the end of the statement, so the playlist is
    // complete on disk before it is rendered. It names a file that plays when opened directly, so
    // the refusal is due to the playlist.
    std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" << media_fixture_path("h264.mp4")
                            << "\n#EXT-X-ENDLIST\n";
  }
  // Widened character by character, which is right for plain ASCII paths.
  std::u16string playlist_path(playlist.begin(), playlist.end());
  // The results tell apart a missing file, a missing drive, text that is not a playable file and a
  // renderer without a matching subtype. The last row has a null inside the text: cut off there,
  // it would name a file that plays, so the whole length must be looked at.
  struct row {
    std::u16string text;
    bool any_renderer;
    HRESULT result;
  } rows[] = {
      {windows_path("sound_only.mp4"), true, VFW_E_CANNOT_RENDER},
      {windows_path("truncated.mp4"), true, VFW_E_UNKNOWN_FILE_TYPE},
      {windows_path("missing.mp4"), true, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {windows_path("h264.mp4"), false, VFW_E_CANNOT_RENDER},  // the renderer takes no subtype
      {playlist_path, true, VFW_E_UNKNOWN_FILE_TYPE},
      {u"ftp://127.0.0.1/h264.mp4", true, VFW_E_UNKNOWN_FILE_TYPE},
      {u"concat:/a.mp4|/b.mp4", true, VFW_E_UNKNOWN_FILE_TYPE},
      {u"data:video/mp4;base64,AAAA", true, VFW_E_UNKNOWN_FILE_TYPE},
      {u"rtsp://127.0.0.1:1/x", true, VFW_E_UNKNOWN_FILE_TYPE},
      {u"http://127.0.0.1:1/h264.mp4", true, VFW_E_UNKNOWN_FILE_TYPE},  // nobody listens
      {u"D:\\h264.mp4", true, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
      {u"", true, VFW_E_UNKNOWN_FILE_TYPE},  // the current folder
      {windows_path("h264.mp4") + std::u16string(1, u'\0') + u"x", true, E_INVALIDARG},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.text.begin(), r.text.end()));
    TearDown();
    SetUp();
    add_renderer(r.any_renderer ? winapi_test::every_subtype() : std::vector<GUID>{});
    EXPECT_EQ(render(r.text), r.result);
    // A failed render must leave nothing half connected: running and asking for the duration are
    // refused, and no sample arrives.
    EXPECT_EQ(control->Run(), VFW_E_NOT_CONNECTED);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(renderer->count(), 0u);
  }
  // without a renderer
  TearDown();
  SetUp();
  EXPECT_EQ(render(windows_path("h264.mp4")), VFW_E_CANNOT_RENDER);
}

TEST_F(GraphTest, ADamagedFilePlaysToItsEndOrIsRefused) {
  add_renderer();
  // Either outcome passes, so a refusal ends the test here. Once the file is accepted, it must
  // reach its end and show at least one picture.
  if (FAILED(render(windows_path("damaged.mp4")))) return;
  play_through();
  EXPECT_GT(renderer->count(), 0u);
  ASSERT_EQ(control->Stop(), S_OK);
}

}  // namespace

namespace {

// A one-byte sample on the stack (its count never matters).
struct stack_sample : IMediaSample {
  explicit stack_sample(BYTE* byte) : byte_(byte) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override { return *buffer = byte_, S_OK; }
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override { return *start = *end = 0, S_OK; }
  LONG STDMETHODCALLTYPE GetActualDataLength() override { return 1; }
  // Borrowed, not owned: the byte must outlive the sample.
  BYTE* byte_;
};

// Frames of interleaved stereo from the first that is not silent.
std::vector<int16_t> sounding(const std::string& bytes, size_t frames) {
  // Two bytes make one value; an odd byte at the end is dropped.
  std::vector<int16_t> all(bytes.size() / 2);
  std::memcpy(all.data(), bytes.data(), all.size() * 2);
  size_t first = 0;
  while (first < all.size() && all[first] == 0) ++first;
  // Steps back to the left value of the frame. If the first sound is at index 7, on the right
  // channel, the cut is at 6, so even indexes stay left and odd ones right.
  first -= first % 2;
  all.erase(all.begin(), all.begin() + static_cast<long>(first));
  // Cuts to the wanted length but never pads, so short input gives a shorter result. Stereo that
  // is silent throughout gives an empty one.
  all.resize(std::min(all.size(), frames * 2));
  return all;
}

TEST_F(GraphTest, SoundPlaysAtItsVolumeAndBalance) {
  const std::string oracle =
      winapi_test::run_program("/usr/bin/ffmpeg", {"-v", "error", "-i", media_fixture_path("mpeg4.avi"), "-f", "s16le",
                                                   "-ac", "2", "-"})
          .output;
  const std::vector<int16_t> expected = sounding(oracle, 4410);
  // 4410 frames of two channels.
  ASSERT_EQ(expected.size(), 8820u);
  // left and right are the factors expected on ffmpeg's samples. Levels are in hundredths of a
  // decibel: -602 is -6.02 dB, and 10^(-6.02/20) is about 0.5. At -10000 the sound is silent, and
  // a balance at either limit silences the opposite channel.
  struct row {
    long volume, balance;
    double left, right;
  } rows[] = {
      {0, 0, 1, 1}, {-602, 0, 0.5, 0.5}, {-10000, 0, 0, 0}, {0, -10000, 1, 0}, {0, 10000, 0, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "volume " << r.volume << ", balance " << r.balance);
    TearDown();
    // Made between closing the old graph and setting up the new one, so it is in place before this
    // row's sound output opens.
    winapi_test::disk_capture played;
    SetUp();
    add_renderer();
    ASSERT_EQ(render(windows_path("mpeg4.avi")), S_OK);
    EXPECT_EQ(audio->put_Volume(r.volume), S_OK);
    EXPECT_EQ(audio->put_Balance(r.balance), S_OK);
    // Starts from a value that no row uses, so a getter that wrote nothing would be noticed.
    long volume = 1, balance = 1;
    EXPECT_EQ(audio->get_Volume(&volume), S_OK);
    EXPECT_EQ(audio->get_Balance(&balance), S_OK);
    EXPECT_EQ(volume, r.volume);
    EXPECT_EQ(balance, r.balance);
    ASSERT_EQ(control->Run(), S_OK);
    winapi_testing::advance_clock(600);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    TearDown();  // the sound output closes with the graph
    SetUp();
    const std::vector<int16_t> all = played.samples();
    // Makes sure enough was captured; otherwise the silence check below could pass on an empty
    // recording.
    ASSERT_GE(all.size(), expected.size());
    // Silence has no first sound to line up on, so this row checks that every captured value is 0
    // and skips the comparison.
    if (r.left == 0 && r.right == 0) {
      EXPECT_EQ(std::count(all.begin(), all.end(), 0), static_cast<long>(all.size()));
      continue;
    }
    const std::vector<int16_t> got = played.sounded(4410, 2);
    ASSERT_EQ(got.size(), expected.size());
    // Even indexes are left, odd ones right. A difference of 1 allows for rounding when the volume
    // is applied.
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_NEAR(got[i], expected[i] * (i % 2 ? r.right : r.left), 1.0) << "sample " << i;
  }
  // levels outside the ranges
  EXPECT_EQ(audio->put_Volume(1), E_INVALIDARG);
  // Volume runs from -10000 to 0 and balance from -10000 to 10000; the values tried lie one step
  // outside. The graph here comes from the last SetUp and has no file rendered.
  EXPECT_EQ(audio->put_Volume(-10001), E_INVALIDARG);
  EXPECT_EQ(audio->put_Balance(10001), E_INVALIDARG);
  EXPECT_EQ(audio->get_Volume(nullptr), E_POINTER);
}

TEST_F(GraphTest, TheRendererBaseTakesSamplesOnlyWhileStreaming) {
  add_renderer({MEDIASUBTYPE_RGB32});
  IPin* pin = nullptr;
  EXPECT_EQ(renderer->FindPin(u"Out", &pin), VFW_E_NOT_FOUND);
  ASSERT_EQ(renderer->FindPin(u"In", &pin), S_OK);
  IMemInputPin* input = nullptr;
  ASSERT_EQ(pin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)), S_OK);
  EXPECT_EQ(pin->QueryAccept(nullptr), E_POINTER);
  CMediaType other;
  other.majortype = MEDIATYPE_Video;
  other.subtype = MEDIASUBTYPE_I420;
  // S_FALSE rather than an error: a FAILED check would take it for acceptance.
  EXPECT_EQ(pin->QueryAccept(&other), S_FALSE);
  // The refused connection must leave the pin free, because the render that follows needs it.
  EXPECT_EQ(pin->ReceiveConnection(nullptr, &other), VFW_E_TYPE_NOT_ACCEPTED);
  ASSERT_EQ(render(windows_path("h264.mp4")), S_OK);
  IQualProp* quality = nullptr;
  ASSERT_EQ(renderer->QueryInterface(IID_IQualProp, reinterpret_cast<void**>(&quality)), S_OK);
  // a sample while stopped is refused and counted as dropped
  BYTE byte = 0;
  stack_sample sample(&byte);
  // Handed straight to the input pin, past the graph, which has been rendered but not run.
  EXPECT_EQ(input->Receive(&sample), VFW_E_WRONG_STATE);
  int dropped = 0, drawn = 0;
  EXPECT_EQ(quality->get_FramesDroppedInRenderer(&dropped), S_OK);
  EXPECT_EQ(dropped, 1);
  play_through();
  EXPECT_EQ(quality->get_FramesDroppedInRenderer(&dropped), S_OK);  // reset by the start
  EXPECT_EQ(quality->get_FramesDrawn(&drawn), S_OK);
  EXPECT_EQ(dropped, 0);
  // All 50 pictures of the file, and the refused sample is not among them.
  EXPECT_EQ(drawn, 50);
  // after the end of the stream, samples are refused until a flush
  EXPECT_EQ(input->Receive(&sample), VFW_E_WRONG_STATE);
  // FindPin and both QueryInterface calls handed out references, which are given back here before
  // the fixture closes the graph.
  quality->Release();
  input->Release();
  pin->Release();
}

}  // namespace
