// Byte arrays and arrays of byte arrays, as buffers are used across the engine.
#include <gtest/gtest.h>

#include <cstring>

#include "tool/containers/array.h"
#include "tool/memory.h"

namespace {

using buffer = tool::array<uint8_t>;

tool::bytes of(const char* text) { return tool::bytes(reinterpret_cast<const uint8_t*>(text), std::strlen(text)); }

TEST(ByteBuffer, assign_and_remove_from_the_front) {
  buffer b;
  b.assign(of("abcdef"));
  b.remove(0, 2);
  EXPECT_TRUE(b.to_slice() == of("cdef"));
  b.remove(0, 100);  // clamped to the length
  EXPECT_EQ(b.length(), 0u);
  b.assign(of("xy"));
  EXPECT_TRUE(b.to_slice() == of("xy"));
}

// Kept outside the tests because the observer is a plain function and can't carry state of its
// own.
int frees = 0;
void count_free(const void*, size_t) { ++frees; }

TEST(ByteBuffer, copies_are_independent_and_moves_release_the_old_block) {
  buffer source(of("abc"));
  buffer copy;
  copy = source;
  copy[0] = 'z';
  EXPECT_TRUE(source.to_slice() == of("abc"));

  // The copy is made and changed before the observer is set, so the one free counted below is the
  // block that held "old".
  auto previous = tool::memory::set_free_observer(count_free);
  frees = 0;
  buffer target(of("old"));
  target = std::move(source);
  EXPECT_EQ(frees, 1) << "the target's old block";
  EXPECT_TRUE(target.to_slice() == of("abc"));
  EXPECT_EQ(source.length(), 0u);
  // Put back before the buffers go out of scope, so that their own frees and later tests don't
  // reach the counter.
  tool::memory::set_free_observer(previous);
}

TEST(ByteBuffer, arrays_of_buffers) {
  tool::array<buffer> list;
  for (const char* t : {"one", "two", "three"}) list.push(buffer(of(t)));
  list.remove(0);
  ASSERT_EQ(list.length(), 2u);
  EXPECT_TRUE(list[0].to_slice() == of("two"));
  EXPECT_TRUE(list[1].to_slice() == of("three"));

  // Set after "one" was removed. What is left to free is two buffers' blocks and the block of the
  // list: 3.
  auto previous = tool::memory::set_free_observer(count_free);
  frees = 0;
  list.release();
  EXPECT_EQ(frees, 3) << "each buffer's block and the list's own";
  tool::memory::set_free_observer(previous);
}

}  // namespace
