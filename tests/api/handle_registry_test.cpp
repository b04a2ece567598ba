// The handle table: handle layout, a full table and slot reuse, stale handles, host
// references, the shutdown sweep, dying objects, cached handles (also while other threads free
// their slots), and a randomized run of four threads checked against a model of each thread's
// objects.
#include "api/handle_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

using trovex::handle_registry;

class counted : public tool::resource {
public:
  explicit counted(std::atomic<int>* deaths = nullptr) : deaths_(deaths) {}
  ~counted() override {
    if (deaths_) ++*deaths_;
  }

private:
  std::atomic<int>* deaths_;
};

// An object that caches its handle in its word, as nodes and graphics do. The word is of the
// private table, so it is cleared before the object dies, never reaching the process's table.
class worded : public tool::resource, public tool::handle_word {
public:
  ~worded() override { set_handle_word(0); }
};

// A private table, so that filling and sweeping leave the process's table alone. Its objects
// are registered without handle words, so their deaths never reach the process's table.
class HandleRegistry : public ::testing::Test {
protected:
  void SetUp() override { table.allocate(); }
  handle_registry table;
};

TEST_F(HandleRegistry, HandleCarriesTopBitKindAndIndex) {
  tool::handle<counted> o(new counted());
  for (uint32_t kind : {trovex::kind_node, trovex::kind_graphics, trovex::kind_image, trovex::kind_path,
                        trovex::kind_text_layout}) {
    uint64_t h = table.register_object(o.ptr(), kind);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(h >> 63) << kind;
    EXPECT_EQ(h & trovex::handle_kind_mask, uint64_t(kind) << 14) << kind;
    EXPECT_TRUE(trovex::handle_has_kind(h, kind));
    EXPECT_EQ(table.lookup(h), o.ptr());
    EXPECT_TRUE(table.unregister(h));
  }
  EXPECT_EQ(table.lookup(0), nullptr);
  EXPECT_EQ(table.live_count(), 0u);
}

// A table limited to a block and a half fills across its second block; freeing any handle
// lets the next registration take that slot, under another handle.
TEST_F(HandleRegistry, FullTableThenReuseWithAnotherHandle) {
  constexpr size_t limit = handle_registry::block_slots * 3 / 2;
  table.set_slot_limit(limit);
  tool::handle<counted> o(new counted());
  std::vector<uint64_t> handles;
  for (size_t i = 0; i < limit; ++i) {
    uint64_t h = table.register_object(o.ptr(), trovex::kind_node);
    ASSERT_NE(h, 0u) << i;
    handles.push_back(h);
  }
  EXPECT_FALSE(table.is_full());
  EXPECT_EQ(table.register_object(o.ptr(), trovex::kind_node), 0u);
  EXPECT_TRUE(table.is_full());
  for (size_t freed : {size_t(1234), handle_registry::block_slots + 77}) {
    SCOPED_TRACE(freed);
    uint64_t gone = handles[freed];
    EXPECT_TRUE(table.unregister(gone));
    EXPECT_FALSE(table.is_full());
    uint64_t again = table.register_object(o.ptr(), trovex::kind_node);
    EXPECT_EQ(again & ((uint64_t(0x3FF) << 53) | 0x3FFF), gone & ((uint64_t(0x3FF) << 53) | 0x3FFF)) << "the freed slot is taken";
    EXPECT_NE(again, gone);
    EXPECT_EQ(table.lookup(gone), nullptr) << "stale after reuse";
    EXPECT_FALSE(table.add_ref(gone));
    EXPECT_FALSE(table.unregister(gone));
    EXPECT_EQ(table.lookup(again), o.ptr());
    // Forged words with a live index but another sequence or kind resolve to nothing.
    EXPECT_EQ(table.lookup(again ^ (uint64_t(1) << 20)), nullptr);
    EXPECT_EQ(table.lookup(again ^ trovex::handle_kind_bits(3)), nullptr);
    EXPECT_EQ(table.register_object(o.ptr(), trovex::kind_node), 0u) << "full again";
  }
}

// The table grows block by block: handles of the first block keep the 14-bit index alone, later
// ones name their block in bits 62 to 53; none is issued twice, and a word naming a block not
// yet made, or a slot not yet used, resolves to nothing.
TEST_F(HandleRegistry, GrowsPastAFullBlockWithoutMovingAHandle) {
  constexpr size_t count = 100000;
  std::vector<tool::handle<counted>> objects;
  std::vector<uint64_t> handles;
  for (size_t i = 0; i < count; ++i) {
    objects.emplace_back(new counted());
    handles.push_back(table.register_object(objects.back().ptr(), trovex::kind_image));
    ASSERT_NE(handles.back(), 0u) << i;
  }
  EXPECT_EQ(table.live_count(), count);
  EXPECT_FALSE(table.is_full());
  uint64_t blocks_seen = 0;
  for (size_t i = 0; i < count; ++i) {
    uint64_t h = handles[i];
    ASSERT_EQ(table.lookup(h), objects[i].ptr()) << i;
    ASSERT_TRUE(trovex::handle_has_kind(h, trovex::kind_image)) << i;
    ASSERT_EQ((h >> 53) & 0x3FF, i / handle_registry::block_slots) << i;
    ASSERT_EQ(h & 0x3FFF, i % handle_registry::block_slots) << i;
    blocks_seen |= uint64_t(1) << ((h >> 53) & 0x3FF);
  }
  EXPECT_EQ(blocks_seen, (uint64_t(1) << (count / handle_registry::block_slots + 1)) - 1);
  uint64_t last = handles.back();
  EXPECT_EQ(table.lookup(last + 1), nullptr) << "a slot not yet used";
  EXPECT_EQ(table.lookup(last | (uint64_t(0x3FF) << 53)), nullptr) << "a block not yet made";
  for (uint64_t h : handles) ASSERT_TRUE(table.unregister(h));
  EXPECT_EQ(table.live_count(), 0u);
}

TEST_F(HandleRegistry, HostReferencesHoldTheObject) {
  std::atomic<int> deaths{0};
  tool::handle<counted> o(new counted(&deaths));
  uint64_t h = table.register_object(o.ptr(), trovex::kind_image);
  EXPECT_TRUE(table.add_ref(h));
  EXPECT_TRUE(table.add_ref(h));
  EXPECT_EQ(o->get_ref_count(), 2) << "one object reference for all host references";
  EXPECT_FALSE(table.unregister(h)) << "hosts still hold it";
  EXPECT_TRUE(table.release(h));
  EXPECT_TRUE(table.release(h));
  EXPECT_FALSE(table.release(h)) << "released more often than added";
  EXPECT_EQ(o->get_ref_count(), 1);
  // The host reference alone keeps the object.
  EXPECT_TRUE(table.add_ref(h));
  counted* raw = o.ptr();
  o.reset();
  EXPECT_EQ(deaths.load(), 0);
  EXPECT_EQ(table.lookup(h), raw);
  EXPECT_TRUE(table.release(h));
  EXPECT_EQ(deaths.load(), 1);
}

TEST_F(HandleRegistry, ADyingObjectIsNeverRevived) {
  // Count 0: as an object whose destructor runs.
  counted* dying = new counted();
  uint64_t h = table.register_object(dying, trovex::kind_node);
  EXPECT_EQ(table.lookup(h), dying);
  EXPECT_FALSE(table.resolve(h));
  EXPECT_FALSE(table.add_ref(h));
  EXPECT_EQ(dying->get_ref_count(), 0);
  EXPECT_TRUE(table.unregister(h));
  delete dying;
  tool::handle<counted> alive(new counted());
  uint64_t live = table.register_object(alive.ptr(), trovex::kind_node);
  tool::handle<tool::resource> held = table.resolve(live);
  EXPECT_EQ(held.ptr(), alive.ptr());
  EXPECT_EQ(alive->get_ref_count(), 2);
}

TEST_F(HandleRegistry, NothingResolvesAfterTheSweep) {
  std::atomic<int> deaths{0};
  std::vector<uint64_t> handles;
  for (int i = 0; i < 10; ++i) {
    tool::handle<counted> o(new counted(&deaths));
    handles.push_back(table.register_object(o.ptr(), trovex::kind_path));
    table.add_ref(handles.back());
  }
  EXPECT_EQ(deaths.load(), 0) << "the host references hold them";
  EXPECT_TRUE(table.shutdown_sweep());
  EXPECT_EQ(deaths.load(), 10);
  EXPECT_TRUE(table.is_shutting_down());
  for (uint64_t h : handles) {
    EXPECT_EQ(table.lookup(h), nullptr);
    EXPECT_FALSE(table.add_ref(h));
    EXPECT_FALSE(table.release(h));
  }
  tool::handle<counted> late(new counted());
  EXPECT_EQ(table.register_object(late.ptr(), trovex::kind_node), 0u);
  EXPECT_FALSE(table.shutdown_sweep()) << "a second sweep";
  table.allocate();
  uint64_t fresh = table.register_object(late.ptr(), trovex::kind_node);
  EXPECT_NE(fresh, 0u) << "a new application opens the table again";
  for (uint64_t h : handles) EXPECT_EQ(table.lookup(h), nullptr) << "old handles stay stale";
}

// The cached handle is answered while its slot holds it; a word whose slot was freed, taken
// again, forged or never made, or a table that shut down, never gives it back, and the handle
// of a dying object never resolves.
TEST_F(HandleRegistry, ACachedHandleIsAnsweredOnlyWhileItsSlotHoldsIt) {
  tool::handle<worded> o(new worded()), other(new worded());
  uint64_t first = table.handle_of(o.ptr(), *o, trovex::kind_node);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(o->get_handle_word(), first);
  EXPECT_EQ(table.handle_of(o.ptr(), *o, trovex::kind_node), first) << "the same handle twice";
  EXPECT_TRUE(table.force_release(first));
  uint64_t taker = table.handle_of(other.ptr(), *other, trovex::kind_node);
  EXPECT_EQ(taker & 0x3FFF, first & 0x3FFF) << "the other object took the freed slot";
  uint64_t again = table.handle_of(o.ptr(), *o, trovex::kind_node);
  EXPECT_NE(again, first) << "a stale word is registered anew";
  EXPECT_NE(again, taker);
  EXPECT_EQ(table.lookup(again), o.ptr());
  EXPECT_EQ(table.lookup(taker), other.ptr());
  for (uint64_t forged : {again ^ (uint64_t(1) << 20), again | (uint64_t(0x3FF) << 53)}) {
    o->set_handle_word(forged);
    uint64_t made = table.handle_of(o.ptr(), *o, trovex::kind_node);
    EXPECT_NE(made, forged);
    EXPECT_EQ(table.lookup(made), o.ptr());
    EXPECT_TRUE(table.unregister(made));
  }
  // An object whose count reached 0, as one in its destructor: its cached handle is answered
  // while its slot holds it, and never resolves.
  worded* dying = new worded();
  uint64_t last_words = table.handle_of(dying, *dying, trovex::kind_node);
  EXPECT_EQ(table.handle_of(dying, *dying, trovex::kind_node), last_words);
  EXPECT_FALSE(table.resolve(last_words));
  EXPECT_FALSE(table.add_ref(last_words));
  EXPECT_TRUE(table.unregister(last_words));
  delete dying;
  uint64_t live = table.handle_of(o.ptr(), *o, trovex::kind_node);
  EXPECT_TRUE(table.shutdown_sweep());
  EXPECT_EQ(o->get_handle_word(), live) << "the word is still cached";
  EXPECT_EQ(table.handle_of(o.ptr(), *o, trovex::kind_node), 0u) << "nothing after the sweep";
  table.allocate();
  uint64_t reopened = table.handle_of(o.ptr(), *o, trovex::kind_node);
  EXPECT_NE(reopened, 0u);
  EXPECT_NE(reopened, live) << "a table opened again never answers a word of before";
  EXPECT_TRUE(table.unregister(reopened));
}

// Two threads ask for the handles of shared objects while two others free their slots. A
// handle answered for an object never names another one, and once the freeing stops every
// object's handle is live and its own.
TEST_F(HandleRegistry, CachedHandlesRaceTheirSlotsBeingFreed) {
  constexpr int objects = 64, steps = 20000;
  std::vector<tool::handle<worded>> shared;
  for (int i = 0; i < objects; ++i) shared.emplace_back(new worded());
  std::atomic<int> wrong{0};
  auto ask = [&](unsigned seed) {
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
      worded* o = shared[random() % objects].ptr();
      uint64_t h = table.handle_of(o, *o, trovex::kind_node);
      tool::resource* named = table.lookup(h);
      if (h == 0 || (named && named != o)) ++wrong;
    }
  };
  auto free_slots = [&](unsigned seed) {
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) table.force_release(shared[random() % objects]->get_handle_word());
  };
  std::vector<std::thread> threads;
  threads.emplace_back(ask, 1u);
  threads.emplace_back(ask, 2u);
  threads.emplace_back(free_slots, 3u);
  threads.emplace_back(free_slots, 4u);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  for (const tool::handle<worded>& o : shared) {
    uint64_t h = table.handle_of(o.ptr(), *o, trovex::kind_node);
    EXPECT_EQ(table.lookup(h), o.ptr());
    EXPECT_TRUE(table.unregister(h));
  }
  EXPECT_EQ(table.live_count(), 0u);
}

// Each thread keeps a model of its own objects: whether each handle is live and how many host
// references it holds. The table's answers must match it whatever the other threads do.
TEST_F(HandleRegistry, FourThreadsMatchTheirModels) {
  constexpr int steps = 20000;
  std::atomic<int> mismatches{0};
  auto run = [&](unsigned seed) {
    struct entry {
      tool::handle<counted> object;
      uint64_t handle;
      int host_references;
      bool live;
    };
    std::mt19937 random(seed);
    std::vector<entry> entries;
    auto check = [&](bool got, bool expected) {
      if (got != expected) ++mismatches;
    };
    for (int step = 0; step < steps; ++step) {
      int op = int(random() % 6);
      if (op == 0 || entries.empty()) {
        tool::handle<counted> o(new counted());
        uint64_t h = table.register_object(o.ptr(), trovex::kind_node);
        if (h) entries.push_back({o, h, 0, true});
        continue;
      }
      entry& e = entries[random() % entries.size()];
      switch (op) {
        case 1:
          check(table.add_ref(e.handle), e.live);
          if (e.live) ++e.host_references;
          break;
        case 2:
          check(table.release(e.handle), e.live && e.host_references > 0);
          if (e.live && e.host_references > 0) --e.host_references;
          break;
        case 3:
          // The object dies once its hosts let go.
          check(table.unregister(e.handle), e.live && e.host_references == 0);
          if (e.live && e.host_references == 0) e.live = false;
          break;
        default:
          check(table.lookup(e.handle) == (e.live ? e.object.ptr() : nullptr), true);
          break;
      }
    }
    for (entry& e : entries) {
      if (!e.live) continue;
      while (e.host_references-- > 0) table.release(e.handle);
      check(table.unregister(e.handle), true);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= 4; ++seed) threads.emplace_back(run, seed * 7919);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(table.live_count(), 0u);
}

}  // namespace
