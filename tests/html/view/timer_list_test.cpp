// The view's timer records: due order, oldest due first and the first armed of equals, across
// kills, re-arming and the wrap of the 32-bit tick count; one timer per owner; the tables that
// find them shrinking after a burst without losing a record.
#include "html/view/timer_list.h"

#include <gtest/gtest.h>

#include <vector>


namespace {

using html::timer_list;
using html::timer_record;

timer_record view_timer(uint64_t id, uint32_t interval) {
  timer_record r;
  r.id = id;
  r.key = id;
  r.kind = 11;
  r.interval = interval;
  return r;
}

// The timers offered at now, which stay listed, as none of them is taken.
std::vector<uint64_t> due_at(timer_list& list, uint32_t now) {
  std::vector<uint64_t> ids;
  list.fire_due(now, [&](timer_record& r) { ids.push_back(r.id); });
  return ids;
}

TEST(TimerList, OldestDueFirstThenFirstArmed) {
  static const struct {
    uint32_t start;  // the 32-bit tick count of the first arming
  } clocks[] = {{100}, {0xFFFFFFF0u}};
  for (const auto& c : clocks) {
    timer_list list;
    uint32_t t = c.start;
    list.add(view_timer(1, 30), t);      // due t+30
    list.add(view_timer(3, 10), t);      // due t+10
    list.add(view_timer(2, 10), t);      // due t+10, armed after 3
    list.add(view_timer(4, 5), t + 5);   // due t+10, armed last
    list.add(view_timer(5, 40), t + 1);  // due t+41, then killed
    EXPECT_EQ(due_at(list, t + 9), (std::vector<uint64_t>{})) << c.start;
    EXPECT_EQ(due_at(list, t + 10), (std::vector<uint64_t>{3, 2, 4})) << c.start;
    EXPECT_TRUE(list.remove(5));
    EXPECT_FALSE(list.remove(5));
    // A timer taken out while it runs and put back is due its interval after its return.
    timer_record running;
    ASSERT_TRUE(list.take(2, running));
    EXPECT_EQ(list.find(2), nullptr);
    EXPECT_TRUE(list.put_back(std::move(running), t + 20));
    EXPECT_EQ(due_at(list, t + 30), (std::vector<uint64_t>{3, 4, 1, 2})) << c.start;
    EXPECT_EQ(due_at(list, t + 100), (std::vector<uint64_t>{3, 4, 1, 2})) << c.start;
    EXPECT_EQ(list.length(), 4u);
  }
}

TEST(TimerList, OneTimerPerOwner) {
  timer_list list;
  list.add(view_timer(7, 10), 0);
  ASSERT_NE(list.find(nullptr, 7, 11), nullptr);
  EXPECT_EQ(list.find(nullptr, 7, 11)->id, 7u);
  EXPECT_EQ(list.find(nullptr, 7, 12), nullptr) << "another kind";
  // Armed again under the same owner while the first was out of the list: the new one stays.
  timer_record running;
  ASSERT_TRUE(list.take(7, running));
  EXPECT_EQ(list.find(nullptr, 7, 11), nullptr);
  timer_record again = view_timer(8, 10);
  again.key = 7;
  list.add(std::move(again), 1);
  EXPECT_FALSE(list.put_back(std::move(running), 2));
  EXPECT_EQ(list.length(), 1u);
  EXPECT_EQ(list.find(nullptr, 7, 11)->id, 8u);
  EXPECT_EQ(due_at(list, 11), (std::vector<uint64_t>{8}));
  EXPECT_TRUE(list.remove(8));
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(list.find(nullptr, 7, 11), nullptr);
}

TEST(TimerList, TimersArmedWhileFiringWaitAndNestedFiringsShareTheWork) {
  timer_list list;
  for (uint64_t id = 1; id <= 4; ++id) list.add(view_timer(id, 0), 0);
  std::vector<uint64_t> fired;
  // Fires take their timers, as one-shot timers do; 4 is left listed.
  auto fire = [&](uint64_t id, uint64_t mark) {
    fired.push_back(mark + id);
    timer_record r;
    if (id != 4) {
      EXPECT_TRUE(list.take(id, r)) << id;
    }
  };
  list.fire_due(0, [&](timer_record& listed) {
    // The id before anything arms: arming may move the listed record.
    uint64_t id = listed.id;
    fire(id, 0);
    // Armed now and due now, yet offered only by the next call: here the nested one.
    if (id == 1) list.add(view_timer(10, 0), 0);
    if (id == 2) list.fire_due(0, [&](timer_record& inner) { fire(inner.id, 100); });
  });
  EXPECT_EQ(fired, (std::vector<uint64_t>{1, 2, 103, 104, 110, 4}))
      << "the nested call fires what is due, the outer one only what stayed listed";
  EXPECT_EQ(due_at(list, 0), (std::vector<uint64_t>{4})) << "left listed: still due";
  EXPECT_EQ(list.length(), 1u);
}

TEST(TimerList, BurstThenFewLeftAllFound) {
  timer_list list;
  constexpr uint64_t burst = 5000;
  for (uint64_t id = 1; id <= burst; ++id) list.add(view_timer(id, 10), 0);
  // Every seventh stays; the rest go in an order that is neither armed nor reversed.
  for (uint64_t i = 0; i < burst; ++i) {
    uint64_t id = 1 + (i * 2039) % burst;
    if (id % 7 != 0) {
      EXPECT_TRUE(list.remove(id)) << id;
    }
  }
  EXPECT_EQ(list.length(), burst / 7);
  for (uint64_t id = 1; id <= burst; ++id) {
    bool kept = id % 7 == 0;
    EXPECT_EQ(list.find(id) != nullptr, kept) << id;
    EXPECT_EQ(list.find(nullptr, id, 11) != nullptr, kept) << id;
  }
  std::vector<uint64_t> due = due_at(list, 10);
  EXPECT_EQ(due.size(), burst / 7);
  for (uint64_t id = 7; id <= burst; id += 7) EXPECT_TRUE(list.remove(id)) << id;
  EXPECT_TRUE(list.is_empty());
  list.add(view_timer(burst + 1, 1), 20);
  EXPECT_EQ(due_at(list, 21), (std::vector<uint64_t>{burst + 1}));
}

}  // namespace
