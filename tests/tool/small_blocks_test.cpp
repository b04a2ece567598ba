// The small-block caches: blocks of every class are distinct, aligned and reused, a cache
// refills from new chunks and from what ended threads handed back, and nothing is lost.
#include "tool/small_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using tool::memory::block_spare;
using tool::memory::small_blocks;

void* take(small_blocks& cache, size_t size) {
  if (void* p = cache.take_cached(size)) return p;
  return cache.take_new(size);
}

TEST(SmallBlocks, blocks_are_distinct_aligned_and_reused_by_class) {
  block_spare spare;
  {
    small_blocks cache(&spare);
    EXPECT_EQ(cache.take_cached(16), nullptr) << "a new cache has nothing";
    std::set<uintptr_t> seen;
    std::vector<std::pair<void*, size_t>> blocks;
    // More than one chunk's worth, of every size from 1 to the largest.
    for (int round = 0; round < 40; ++round)
      for (size_t size = 1; size <= small_blocks::largest; size += 15) {
        void* p = take(cache, size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "block given twice";
        std::memset(p, 0xAB, size);  // the whole size is usable
        blocks.push_back({p, size});
      }
    // A freed block serves the next request of its class, and only of its class.
    auto [p, size] = blocks[5];
    cache.give(p, size);
    EXPECT_NE(take(cache, size + 16 <= small_blocks::largest ? size + 16 : 1), p);
    EXPECT_EQ(take(cache, (size + 15) / 16 * 16), p);
  }
  spare.free_chunks();
}

TEST(SmallBlocks, an_ended_cache_hands_its_blocks_to_the_next) {
  block_spare spare;
  void* given = nullptr;
  std::thread([&] {
    small_blocks cache(&spare);
    given = take(cache, 40);
    take(cache, 40);
    cache.give(given, 40);
    cache.hand_back();
  }).join();
  small_blocks next(&spare);
  EXPECT_EQ(next.take_cached(40), nullptr);
  EXPECT_EQ(next.take_new(48), given) << "the freed block comes back first";
  EXPECT_NE(next.take_new(200), nullptr) << "then the handed-back run";
  spare.free_chunks();
}

TEST(SmallBlocks, the_lists_of_several_ended_caches_all_come_back) {
  block_spare spare;
  std::set<void*> given;
  {
    // Alive together, so that each fills its list from chunks of its own.
    small_blocks caches[3] = {small_blocks(&spare), small_blocks(&spare), small_blocks(&spare)};
    for (small_blocks& cache : caches) {
      std::vector<void*> taken;
      for (int i = 0; i < 100; ++i) taken.push_back(take(cache, 64));
      for (void* p : taken) cache.give(p, 64), given.insert(p);
    }
    for (small_blocks& cache : caches) cache.hand_back();
  }
  ASSERT_EQ(given.size(), 300u);
  small_blocks next(&spare);
  std::set<void*> back;
  for (size_t i = 0; i < given.size(); ++i) back.insert(take(next, 64));
  EXPECT_EQ(back, given) << "every freed block is handed on, each once";
  spare.free_chunks();
}

}  // namespace
