/*
 * Feeds configuration texts to the volume parser and compares the outcome with an expected string.
 * The parser returns null on success and a message on failure; describe turns a parsed volume into
 * text, so one table can hold both kinds of outcome.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/volume_config.h"

namespace {

std::string describe(const db::dbVolumeConfig& c) {
  std::string out = c.striped ? "striped " + std::to_string(c.block_size) : "multi";
  for (const auto& s : c.segments)
    out += " " + s.name + ":" + std::to_string(s.size) + "@" + std::to_string(s.offset);
  return out;
}

TEST(VolumeConfig, RecordsAndTheirRules) {
  std::string long_name(1023, 'n');
  // Sizes count units of 4096 bytes, so 100 becomes 409600, while an offset in brackets is taken
  // in bytes. The largest size, 1048575, gives 4294963200; one more would be 2^32 and is refused.
  // Segments without sizes make a striped volume, with blocks of 1048576 unless the text sets
  // another. In a sized list only the last segment may go without, which is why "a 1 b c" fails at
  // b.
  struct {
    std::string text;
    std::string expected;  // the volume, or the failure
  } cases[] = {
      {"a.db 100\nb.db\n", "multi a.db:409600@0 b.db:0@0"},
      {"a.db[8192] 10", "multi a.db:40960@8192"},
      {".RaidBlockSize 65536\ns0\ns1\ns2\n", "striped 65536 s0:0@0 s1:0@0 s2:0@0"},
      {"s0 s1", "striped 1048576 s0:0@0 s1:0@0"},
      {"only", "striped 1048576 only:0@0"},
      {"a 1 b 2 c", "multi a:4096@0 b:8192@0 c:0@0"},
      {long_name + " 1", "multi " + long_name + ":4096@0"},
      {"a 1048575", "multi a:4294963200@0"},
      {"a[4294967295] 1", "multi a:4096@4294967295"},
      // failures
      {"s0\ns1 5\n", "segment size should not be specified for raid"},
      {".RaidBlockSize 65536\n", "File should have at least one segment"},
      {"", "File should have at least one segment"},
      {"a 1 b c", "Segment size was not specified"},
      {"a 0", "Invalid segment size"},
      {"a -3", "Invalid segment size"},
      {"a 1048576", "Invalid segment size"},
      {"a 99999999999999999999999", "Invalid segment size"},
      {"a[4294967296] 1", "Invalid segment offset"},
      {".RaidBlockSize", "Raid block size was not specified"},
      {".RaidBlockSize 0 s", "Invalid segment size"},
      {".RaidBlockSize -1 s", "Invalid segment size"},
      {".RaidBlockSize 4294967296 s", "Invalid raid block size"},
      {long_name + "x 1", "Segment name is too long"},
  };
  for (const auto& c : cases) {
    // Cut to 60 characters because the rows with the long name run past a thousand.
    SCOPED_TRACE(c.text.substr(0, 60));
    db::dbVolumeConfig config;
    const char* failure = db::parse_volume_config(c.text, config);
    EXPECT_EQ(failure ? std::string(failure) : describe(config), c.expected);
  }
}

TEST(VolumeConfig, SixtyFourSegmentsAtMost) {
  std::string text;
  // Each record ends in a newline, so the text appended below is read as a 65th segment.
  for (int i = 0; i < 64; ++i) text += "s" + std::to_string(i) + " 1\n";
  db::dbVolumeConfig config;
  EXPECT_EQ(db::parse_volume_config(text, config), nullptr);
  EXPECT_EQ(config.segments.size(), 64u);
  EXPECT_STREQ(db::parse_volume_config(text + "one-more 1", config), "Too much segments");
}

}  // namespace
