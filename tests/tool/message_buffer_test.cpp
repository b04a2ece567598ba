/*
 * Checks the bounded copy into a 256-character buffer, where null gives an empty string and longer
 * text is cut without notice.
 */
#include "tool/message_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CopyToBuf256, copies_at_most_255_characters_and_terminates) {
  char buffer[256];
  tool::copy_to_buf256(buffer, nullptr);
  EXPECT_STREQ(buffer, "");
  tool::copy_to_buf256(buffer, "assertion failed");
  EXPECT_STREQ(buffer, "assertion failed");
  // With the terminator, 255 characters fill the buffer exactly.
  std::string exact(255, 'x');
  tool::copy_to_buf256(buffer, exact.c_str());
  EXPECT_EQ(std::string(buffer), exact);
  std::string longer(300, 'y');
  tool::copy_to_buf256(buffer, longer.c_str());
  EXPECT_EQ(std::string(buffer), std::string(255, 'y'));
}

}  // namespace
