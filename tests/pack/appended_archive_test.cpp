// The trailer reader of appended application archives: which file endings give an archive,
// and exactly which bytes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "appended_archive.h"

namespace {

// Runs the reader over small files built in memory and compares the part it returns with an
// expected offset and length, or with none. After the first two rows, the files come from
// with_trailer, which appends the eight bytes the reader looks for: the archive's length, then the
// marker.
struct trailer_case {
  const char* name;
  std::vector<uint8_t> file;
  std::optional<std::pair<size_t, size_t>> archive;  // offset and length in the file
};

// Both words are written low byte first, so the default marker ends the file as ED AF 00 00.
std::vector<uint8_t> with_trailer(std::vector<uint8_t> bytes, uint32_t length, uint32_t marker = 0x0000AFED) {
  for (uint32_t word : {length, marker})
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(word >> shift));
  return bytes;
}

TEST(AppendedArchive, FindsTheArchiveBeforeItsTrailer) {
  const std::vector<uint8_t> program = {1, 2, 3, 4, 5};
  // The archive ends where the trailer begins: five program bytes and length 2 give offset 5 - 2 =
  // 3. Length 6 would start before the file, and adding 8 to 0xFFFFFFFF in 32 bits would wrap.
  const std::vector<trailer_case> cases = {
      {"empty file", {}, std::nullopt},
      {"shorter than a trailer", {0, 0, 0, 0xED, 0xAF, 0, 0}, std::nullopt},
      {"no marker", with_trailer(program, 2, 0x0000AFEE), std::nullopt},
      {"marker bytes in the wrong order", with_trailer(program, 2, 0xEDAF0000), std::nullopt},
      {"archive of two bytes", with_trailer(program, 2), std::make_pair(3, 2)},
      {"archive is the whole file before the trailer", with_trailer(program, 5), std::make_pair(0, 5)},
      {"empty archive", with_trailer(program, 0), std::make_pair(5, 0)},
      {"trailer alone", with_trailer({}, 0), std::make_pair(0, 0)},
      {"length one past the start", with_trailer(program, 6), std::nullopt},
      {"length exceeds the file", with_trailer(program, 100), std::nullopt},
      {"largest length", with_trailer(program, 0xFFFFFFFF), std::nullopt},
  };
  for (const trailer_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<tool::bytes> found = trovex::find_appended_archive(tool::bytes(c.file.data(), c.file.size()));
    ASSERT_EQ(found.has_value(), c.archive.has_value());
    if (!found) continue;
    // Pointers are compared, so the result must be a view into the file's own bytes, not a copy.
    EXPECT_EQ(found->start, c.file.data() + c.archive->first);
    EXPECT_EQ(found->length, c.archive->second);
  }
}

}  // namespace
