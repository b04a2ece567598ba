// Transition definitions: shorthand expansion, entries stored on a style, the shared "none".
#include "html/css/transition_def.h"

#include <gtest/gtest.h>

#include <vector>

#include "html/style/style.h"

namespace {

html::transition_item item_for(uint32_t property, int32_t duration) {
  html::transition_item item;
  item.property_id = property;
  item.forward_duration = duration;
  return item;
}

// Collects the ids passed to the callback in the order of the calls; shorthand receives the return
// value, which tells whether id stands for other properties.
std::vector<uint32_t> expanded(uint32_t id, bool& shorthand) {
  std::vector<uint32_t> out;
  shorthand = html::expand_transition_property(id, [&](uint32_t p) { out.push_back(p); });
  return out;
}

TEST(TransitionDefinitions, ShorthandsExpandInTableOrder) {
  bool shorthand = false;
  EXPECT_EQ(expanded(73, shorthand), (std::vector<uint32_t>{75, 77, 81, 83, 85, 87, 90, 92}));
  EXPECT_TRUE(shorthand);
  EXPECT_EQ(expanded(7, shorthand), (std::vector<uint32_t>{9, 17, 6}));
  EXPECT_EQ(expanded(192, shorthand), (std::vector<uint32_t>{197, 198, 199, 200, 240, 195, 194}));
  // An id that is no shorthand still reaches the callback, once and as itself; only the return
  // value tells the difference.
  EXPECT_EQ(expanded(44, shorthand), (std::vector<uint32_t>{44}));
  EXPECT_FALSE(shorthand);
}

TEST(TransitionDefinitions, ItemsOnAStyle) {
  tool::handle<html::style> s(new html::style);
  EXPECT_FALSE(s->add_transition_item(html::transition_item())) << "an item that sets nothing";
  EXPECT_FALSE(s->transition);
  ASSERT_TRUE(s->add_transition_item(item_for(73, 300)));  // border
  // The shorthand is split when it is stored: one entry for each of the eight ids that 73 expands
  // to, and none for 73 itself.
  EXPECT_EQ(s->transition->entries.size(), 8u);
  EXPECT_EQ(s->transition->find(73), nullptr);
  EXPECT_EQ(s->transition->find(90)->forward_duration, 300);
  EXPECT_EQ(s->transition->find(90)->property_id, 90u);
  s->add_transition_item(item_for(45, 100));  // size: width and height
  // Overwrites the entry that 45 made for this id, so the total is 8 + 2 = 10 and not 11.
  s->add_transition_item(item_for(44, 200));  // width again
  EXPECT_EQ(s->transition->find(44)->forward_duration, 200);
  EXPECT_EQ(s->transition->find(43)->forward_duration, 100);
  EXPECT_EQ(s->transition->entries.size(), 10u);
  EXPECT_TRUE(s->transition->entries.has_index()) << "past five entries the keys are hashed";
  // The list includes ids stored before there was an index, which has to cover them as well.
  for (uint32_t id : {75u, 77u, 81u, 83u, 85u, 87u, 90u, 92u, 44u, 43u}) EXPECT_NE(s->transition->find(id), nullptr) << id;
}

TEST(TransitionDefinitions, NoneIsSharedAndEmpty) {
  EXPECT_EQ(html::transition_def::none(), html::transition_def::none());
  EXPECT_TRUE(html::transition_def::none()->entries.is_empty());
  EXPECT_TRUE(html::transition_def::none()->delay.is_undefined());
  tool::handle<html::style> s(new html::style);
  s->transition = html::transition_def::none();
  // The style must get a definition of its own here; writing into the shared one would change
  // every style that points to it.
  s->add_transition_item(item_for(44, 10));
  EXPECT_NE(s->transition.ptr(), html::transition_def::none());
  EXPECT_TRUE(html::transition_def::none()->entries.is_empty()) << "the shared one is never filled";
}

TEST(TransitionDefinitions, EntryForFindsOrMakes) {
  html::transition_def d;
  // When it may not create, a miss gives -1 and adds nothing, so id 1 still gets position 0 below.
  EXPECT_EQ(d.entry_for(5, false), -1);
  for (uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(d.entry_for(id, true), int64_t(id - 1));
  // Six ids go past the five entries that do without an index, so these lookups also check that
  // indexing keeps the positions in insertion order.
  for (uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(d.entry_for(id, false), int64_t(id - 1));
  EXPECT_EQ(d.entries.value_at(0).backward_delay, html::transition_item::unset_time);
}

}  // namespace
