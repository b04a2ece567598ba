/*
 * Checks the conversions between dips and device pixels, and when the screen's resolution is read.
 * The conversion tests use a provider with fixed numbers, so the base class's arithmetic runs with
 * no screen involved. The screen tests set a resolution through winapi_testing, build a provider
 * and then change the screen under it to see which calls read it again. The scaling flag and the
 * screen's resolution outlive a test, so the tests that change them put them back.
 */
#include "gool/resolution_provider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "winapi_testing.h"

namespace {

using gool::point;
using gool::pointf;

// A provider with a fixed resolution, standing in for a view.
class fixed_provider final : public gool::resolution_provider {
public:
  fixed_provider(int x, int y) : r{x, y} {}
  void set_resolution(int x, int y) override { r = {x, y}; }
  point get_resolution() override { return r; }
  void query_resolution() override {}
  point r;
};

// Sets the screen's resolution for one test and puts 96 back after.
struct screen_dpi {
  // Declared ahead of the provider, so the numbers are in place whether it reads them when built
  // or at first use.
  screen_dpi(int x, int y) { winapi_testing::set_screen_dpi(x, y); }
  ~screen_dpi() { winapi_testing::set_screen_dpi(96, 96); }
};

// INT_MIN has no positive counterpart in an int, so its magnitude is held at INT_MAX and the
// result is -INT_MAX, even at 96 dpi where other numbers come back unchanged.
TEST(ResolutionProvider, dips_to_device_rounds_magnitudes) {
  struct {
    int dpi;
    point dips, device;
  } cases[] = {
      {144, {-10, 3}, {-15, 5}},  // 4.5 rounds away from zero
      {96, {-7, 7}, {-7, 7}},
      {120, {2, -2}, {3, -3}},  // 2.5 either way
      {120, {1, -1}, {1, -1}},  // 1.25
      {144, {0, 0}, {0, 0}},
      {96, {INT_MIN, INT_MAX}, {-INT_MAX, INT_MAX}},  // the unset marker does not overflow
  };
  for (const auto& c : cases) {
    fixed_provider p(c.dpi, c.dpi);
    EXPECT_EQ(p.dips_to_device(c.dips), c.device) << c.dpi << " dpi, " << c.dips.x << ", " << c.dips.y;
  }
}

// Half a dip at 144 by 192 gives 0.75, cut to 0, and exactly 1, so each axis must use its own
// number. Three dips at 144 give 4 here but 5 in dips_to_device.
TEST(ResolutionProvider, dips_to_pixels_truncates) {
  struct {
    int dpi_x, dpi_y;
    double x, y;
    point pixels;
  } cases[] = {
      {144, 144, 10, 3, {15, 4}},
      {144, 144, -10, -3, {-15, -4}},  // -4.5 truncates toward zero
      {120, 96, 2, 2, {2, 2}},         // 2.5 truncates
      {144, 192, 0.5, 0.5, {0, 1}},
      {96, 96, 1e12, -1e12, {INT_MIN, INT_MIN}},  // out of range: the unset marker
  };
  for (const auto& c : cases) {
    fixed_provider p(c.dpi_x, c.dpi_y);
    EXPECT_EQ(p.dips_to_pixels(c.x, c.y), c.pixels) << c.dpi_x << "x" << c.dpi_y << " dpi, " << c.x << ", " << c.y;
  }
}

TEST(ResolutionProvider, pixels_to_dips_follow_the_scaling_flag) {
  // Unequal axes: 300 * 96 / 144 = 200 and 150 * 96 / 192 = 75.
  fixed_provider p(144, 192);
  EXPECT_EQ(p.pixels_to_dips_f({300, 150}), (pointf{200, 75}));
  ASSERT_TRUE(p.is_scaling()) << "scaling is on at start";
  EXPECT_EQ(p.to_dips_f({300, 150}), (pointf{200, 75}));

  gool::set_process_scaling(false);
  EXPECT_FALSE(p.is_scaling());
  EXPECT_EQ(p.to_dips_f({300, 150}), (pointf{300, 150})) << "not scaling: pixels unchanged";
  EXPECT_EQ(p.pixels_to_dips_f({300, 150}), (pointf{200, 75})) << "pixels_to_dips_f always converts";
  // The checks since the flag was cleared are EXPECTs, which do not return, so this line is
  // reached even when one fails.
  gool::set_process_scaling(true);
}

TEST(ResolutionProvider, defaults_of_the_base) {
  fixed_provider p(144, 120);
  EXPECT_EQ(p.get_resolution_for(nullptr), (point{144, 120}));
  EXPECT_EQ(p.get_viewport_size(), (gool::size{300, 150}));
  EXPECT_EQ(p.constant_ten(), 10);
}

TEST(ScreenResolutionProvider, reads_the_screen_once) {
  struct {
    int screen_x, screen_y;
    point resolution;
  } cases[] = {
      {144, 120, {144, 120}},
      {0, 0, {96, 96}},     // a device that reports nothing
      {0, 200, {96, 96}},   // a horizontal 0 decides for both
      {120, 120, {120, 120}},
  };
  for (const auto& c : cases) {
    screen_dpi screen(c.screen_x, c.screen_y);
    gool::_resolution_provider p;
    EXPECT_EQ(p.get_resolution(), c.resolution) << "screen " << c.screen_x << "x" << c.screen_y;
    // The guard undoes this change too, since its destructor sets 96 whatever the current number
    // is.
    winapi_testing::set_screen_dpi(72, 72);
    EXPECT_EQ(p.get_resolution(), c.resolution) << "not read again";
    p.query_resolution();
    EXPECT_EQ(p.get_resolution(), (point{72, 72})) << "an explicit query reads again";
  }
}

TEST(ScreenResolutionProvider, set_resolution_stores_as_given) {
  screen_dpi screen(144, 144);
  gool::_resolution_provider p;
  p.set_resolution(120, 240);
  EXPECT_EQ(p.get_resolution(), (point{120, 240}));
  // 10 * 120 / 96 = 12.5, rounded to 13, and 10 * 240 / 96 = 25.
  EXPECT_EQ(p.dips_to_device({10, 10}), (point{13, 25}));
  p.set_resolution(0, 0);
  EXPECT_EQ(p.get_resolution(), (point{144, 144})) << "0 is unknown: the screen is read";
}

// Readers racing the first query never see the horizontal number without the vertical one.
TEST(ScreenResolutionProvider, first_query_publishes_both_numbers) {
  screen_dpi screen(144, 120);
  constexpr int rounds = 50, readers = 4;
  for (int round = 0; round < rounds; ++round) {
    // Only the first query can race, so each round needs a new provider.
    gool::_resolution_provider p;
    std::atomic<int> ready{0}, torn{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < readers; ++i)
      threads.emplace_back([&] {
        // A starting gate: each reader counts itself in and spins until all four have, so that
        // their queries overlap.
        ready.fetch_add(1);
        while (ready.load() < readers) std::this_thread::yield();
        if (p.get_resolution() != point{144, 120}) torn.fetch_add(1);
      });
    // Joined before the assertion, which may return: destroying a thread that is still joinable
    // ends the process.
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(torn.load(), 0) << "round " << round;
  }
}

TEST(DefaultResolutionProvider, one_instance_for_every_thread) {
  gool::resolution_provider* seen[4] = {};
  std::vector<std::thread> threads;
  // The capture refers to the array element itself, so each thread writes its own slot and no lock
  // is needed.
  for (auto& s : seen) threads.emplace_back([&s] { s = &gool::default_resolution_provider(); });
  for (std::thread& t : threads) t.join();
  for (auto* s : seen) EXPECT_EQ(s, &gool::default_resolution_provider());
  // Other tests may have set this shared provider's resolution, so only its sign is checked.
  point r = gool::default_resolution_provider().get_resolution();
  EXPECT_GT(r.x, 0);
  EXPECT_GT(r.y, 0);
}

}  // namespace
