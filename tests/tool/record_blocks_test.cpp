// Records in blocks of many: places are distinct, aligned and wholly usable across several
// blocks, a block lives while any of its places does, whichever thread lets them go, and a
// thread whose block has no live place left starts it over.
#include "tool/record_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

struct record_of_200 {
  char bytes[200];
};

using places = tool::block_records<record_of_200>;

TEST(RecordBlocks, PlacesOutliveTheirThreadAndComeBackOnceAllAreLetGo) {
  std::vector<void*> taken;
  std::set<uintptr_t> seen;
  // Three blocks' worth and some.
  for (int i = 0; i < 150; ++i) {
    void* p = places::take();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "place given twice";
    std::memset(p, i, sizeof(record_of_200));
    taken.push_back(p);
  }
  // Another thread lets most of them go: the blocks it empties are freed, the others stay.
  std::thread([&] {
    for (size_t i = 1; i < taken.size(); ++i) places::give_back(taken[i]);
  }).join();
  for (size_t b = 0; b < sizeof(record_of_200); ++b) ASSERT_EQ(static_cast<unsigned char*>(taken[0])[b], 0) << b;
  places::give_back(taken[0]);
  // The thread's block holds no live place now: its first place comes back.
  void* again = places::take();
  EXPECT_EQ(again, taken[128]);
  places::give_back(again);
  // Places taken on a thread that then ends live on, and are let go here.
  void* kept = nullptr;
  std::thread([&] {
    kept = places::take();
    std::memset(kept, 7, sizeof(record_of_200));
  }).join();
  EXPECT_EQ(static_cast<unsigned char*>(kept)[199], 7);
  places::give_back(kept);
}

}  // namespace
