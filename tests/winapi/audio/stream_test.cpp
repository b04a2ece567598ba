// The pulled output plays exactly the floats its fill function gives, at the rate and channels
// asked, once started; a device SDL reports lost is told once and fills no more; bad formats
// and a device that cannot open are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/stream.h"
#include "winapi/audio/disk_capture.h"

namespace {

// A counting ramp of `frames` frames (no sample is 0), then silence.
struct ramp {
  // ramp's fields are read and written by the stream's callbacks, so the three counters shared
  // with the test's thread are atomic; channels and frames are set before open and then left
  // alone.
  int channels = 2;
  size_t frames = 3000;
  std::atomic<size_t> written{0};
  std::atomic<int> fills_after_loss{0};
  std::atomic<int> losses{0};

  // The values run from 1/1024 to 1000/1024 and repeat every 1000 samples. A float holds these
  // fractions exactly, so the test can compare the output with ASSERT_EQ and no tolerance.
  static float sample(size_t i) { return static_cast<float>(i % 1000 + 1) / 1024.0f; }
  static void fill(void* user, float* out, size_t frames) {
    auto* r = static_cast<ramp*>(user);
    if (r->losses) ++r->fills_after_loss;
    const size_t total = r->frames * static_cast<size_t>(r->channels);
    size_t at = r->written;
    // Past the ramp's end nothing is written, and out keeps what it held before the call.
    for (size_t i = 0; i < frames * static_cast<size_t>(r->channels) && at < total; ++i, ++at) out[i] = sample(at);
    r->written = at;
  }
  static void lost(void* user) { ++static_cast<ramp*>(user)->losses; }
  // Polls for 2000 turns of at least 1 ms, then answers whether the whole ramp was handed over,
  // counted in samples: 3000 frames of 6 channels are 18000.
  bool wait_written() const {
    for (int i = 0; i < 2000 && written < frames * static_cast<size_t>(channels); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return written == frames * static_cast<size_t>(channels);
  }
};

TEST(AudioStream, PlaysTheFloatsItIsGiven) {
  // A delay of 0 takes away the disk driver's wait between buffers, so the ramp need not play in
  // real time.
  winapi_test::environment_guard fast("SDL_DISKAUDIODELAY", "0");
  for (int channels : {1, 2, 6}) {
    SCOPED_TRACE(testing::Message() << channels << " channels");
    winapi_test::disk_capture capture;
    ramp r;
    r.channels = channels;
    winapi::audio::stream out;
    ASSERT_TRUE(out.open(48000, channels, ramp::fill, ramp::lost, &r));
    // Gives a stream that fills before start the time to show it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(r.written, 0u) << "filled before start";
    ASSERT_TRUE(out.start());
    ASSERT_TRUE(r.wait_written());
    out.close();
    const std::vector<float> all = capture.floats();
    size_t first = 0;
    while (first < all.size() && all[first] == 0) ++first;
    // Leading zeros were skipped as silence from before the ramp; this bound keeps all[first + i]
    // below inside the capture.
    ASSERT_LE(first + r.frames * static_cast<size_t>(channels), all.size());
    for (size_t i = 0; i < r.frames * static_cast<size_t>(channels); ++i)
      ASSERT_EQ(all[first + i], ramp::sample(i)) << "sample " << i;
    EXPECT_EQ(r.losses, 0);
  }
}

// SDL's disk driver loses its device when it cannot write the samples.
TEST(AudioStream, TellsALostDeviceOnce) {
  winapi_test::environment_guard fast("SDL_DISKAUDIODELAY", "0");
  winapi_test::disk_capture capture;
  // Set after the capture, so this path is the one in force when open runs. Writes to /dev/full
  // fail with a full disk.
  winapi_test::environment_guard full("SDL_DISKAUDIOFILE", "/dev/full");
  ramp r;
  winapi::audio::stream out;
  ASSERT_TRUE(out.open(44100, 2, ramp::fill, ramp::lost, &r));
  ASSERT_TRUE(out.start());
  for (int i = 0; i < 2000 && !r.losses; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Leaves time for a second report or a late fill before the counts are checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  out.close();
  EXPECT_EQ(r.losses, 1);
  EXPECT_EQ(r.fills_after_loss, 0);
}

TEST(AudioStream, RefusesBadFormatsAndAMissingDevice) {
  winapi_test::disk_capture capture;
  ramp r;
  winapi::audio::stream out;
  for (auto [rate, channels] : {std::pair{0, 2}, {-5, 1}, {44100, 0}, {44100, 9}, {1 << 30, 2}})
    EXPECT_FALSE(out.open(rate, channels, ramp::fill, ramp::lost, &r)) << rate << " " << channels;
  // The format is good here; the missing fill function is the reason to refuse.
  EXPECT_FALSE(out.open(44100, 2, nullptr, nullptr, nullptr));
  {
    // The path goes through a folder the test never makes.
    winapi_test::environment_guard nowhere("SDL_DISKAUDIOFILE", capture.file() + "/missing/played.raw");
    EXPECT_FALSE(out.open(44100, 2, ramp::fill, ramp::lost, &r));
  }
  EXPECT_FALSE(out.is_open());
  EXPECT_FALSE(out.start());
  // Closing must also be possible when no open has succeeded.
  out.close();
  EXPECT_EQ(r.written, 0u);
}

}  // namespace
