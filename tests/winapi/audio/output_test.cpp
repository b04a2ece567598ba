// The sound output plays what it is given, scaled by its volume and balance as SDL's disk driver
// writes it; pausing holds the queue; a closed or badly opened output plays nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "audio/output.h"
#include "winapi/audio/disk_capture.h"

namespace {

constexpr int rate = 22050;
constexpr size_t frames = 2205;  // 0.1 s

// No sample is 0, so that the first sounding frame is the first frame.
std::vector<int16_t> tone(int channels) {
  std::vector<int16_t> s(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>((i % 2 ? -1 : 1) * (1000 + static_cast<int>(i % 200) * 100));
  return s;
}

void drain(winapi::audio::output& out) {
  for (int i = 0; i < 400 && out.queued_bytes() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // the last buffer taken from the queue is still being written
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  out.close();
}

TEST(AudioOutput, PlaysSamplesScaledByVolumeAndBalance) {
  struct row {
    int channels;
    float volume, balance;
    float left, right;  // expected gains
  } rows[] = {
      {2, 1.0f, 0.0f, 1.0f, 1.0f}, {2, 0.5f, 0.0f, 0.5f, 0.5f}, {2, 0.0f, 0.0f, 0.0f, 0.0f},
      {2, 1.0f, -1.0f, 1.0f, 0.0f}, {2, 1.0f, 1.0f, 0.0f, 1.0f}, {2, 1.0f, 0.5f, 0.5f, 1.0f},
      {2, 3.0f, -7.0f, 1.0f, 0.0f},  // limited to 1 and −1
      {1, 0.5f, 1.0f, 0.5f, 0.5f},   // balance leaves mono alone
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.channels << " channels, volume " << r.volume << ", balance " << r.balance);
    winapi_test::disk_capture capture;
    winapi::audio::output out;
    out.pause(true);
    ASSERT_TRUE(out.open(rate, r.channels));
    out.set_volume(r.volume);
    out.set_balance(r.balance);
    const std::vector<int16_t> in = tone(r.channels);
    ASSERT_TRUE(out.write(in.data(), frames));
    EXPECT_EQ(out.queued_bytes(), in.size() * sizeof(int16_t));
    out.pause(false);
    drain(out);
    if (r.left == 0 && r.right == 0) {
      const std::vector<int16_t> all = capture.samples();
      EXPECT_GE(all.size(), in.size());
      EXPECT_EQ(std::count(all.begin(), all.end(), 0), static_cast<long>(all.size()));
      continue;
    }
    const std::vector<int16_t> played = capture.sounded(frames, r.channels);
    ASSERT_EQ(played.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) {
      const float gain = r.channels == 1 || i % 2 == 0 ? r.left : r.right;
      ASSERT_EQ(played[i], static_cast<int16_t>(std::lround(in[i] * gain))) << "sample " << i;
    }
  }
}

TEST(AudioOutput, PauseHoldsTheQueueAndClearDropsIt) {
  winapi_test::disk_capture capture;
  winapi::audio::output out;
  ASSERT_TRUE(out.open(rate, 2));
  out.pause(true);
  const std::vector<int16_t> in = tone(2);
  ASSERT_TRUE(out.write(in.data(), frames));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(out.queued_bytes(), in.size() * sizeof(int16_t));
  out.clear();
  EXPECT_EQ(out.queued_bytes(), 0u);
  out.pause(false);
  drain(out);
  const std::vector<int16_t> all = capture.samples();
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), static_cast<long>(all.size()));
}

TEST(AudioOutput, RefusesBadFormatsAndWritesWhenClosed) {
  winapi_test::disk_capture capture;
  winapi::audio::output out;
  const int16_t sample[2] = {1, 2};
  EXPECT_FALSE(out.write(sample, 1));
  EXPECT_EQ(out.queued_bytes(), 0u);
  for (auto [r, c] : {std::pair{0, 2}, {-5, 1}, {44100, 0}, {44100, 3}, {1 << 30, 2}}) EXPECT_FALSE(out.open(r, c));
  EXPECT_FALSE(out.is_open());
  out.set_volume(NAN);  // no effect on a closed output, no crash
  out.set_balance(INFINITY);
  out.close();
}

}  // namespace
