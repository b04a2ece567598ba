// The icon-file reader: which files give images, and which bytes each image gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "icon_file.h"
#include "pack/pack_fixture.h"

namespace {

// Takes a well-formed icon file with two images, changes one field or cuts its end, and checks
// whether the reader refuses the file or which bytes each image gets. with_word changes a copy and
// writes the value low byte first, so one base file serves many rows.
std::vector<uint8_t> with_word(std::vector<uint8_t> file, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[at + i] = uint8_t(value >> (8 * i));
  return file;
}

TEST(IconFile, ImagesOfWholeAndDamagedFiles) {
  const std::vector<uint8_t> two = pack_test::make_icon_file({"first", "second!"});
  struct icon_case {
    const char* name;
    std::vector<uint8_t> file;
    std::optional<std::vector<std::string>> images;
  };
  // Two directory entries end at 6 + 2 * 16 = 38 bytes, and this keeps 37.
  std::vector<uint8_t> cut_directory(two.begin(), two.begin() + 6 + 16 + 15);
  std::vector<uint8_t> cut_image(two.begin(), two.end() - 3);
  // A bad header or directory refuses the whole file, while a bad entry affects only its own
  // image. With size 0xFFFFFFFF the first image runs from offset 38 to the file's end and takes in
  // the second; the sum of both in 32 bits would wrap to 37.
  const icon_case cases[] = {
      {"two images", two, std::vector<std::string>{"first", "second!"}},
      {"empty file", {}, std::nullopt},
      {"header only", std::vector<uint8_t>(two.begin(), two.begin() + 6), std::nullopt},
      {"directory cut short", cut_directory, std::nullopt},
      {"no image", pack_test::make_icon_file({}), std::nullopt},
      {"a cursor file", with_word(two, 2, 2, 2), std::nullopt},
      {"reserved word set", with_word(two, 0, 1, 2), std::nullopt},
      {"last image cut by the file's end", cut_image, std::vector<std::string>{"first", "seco"}},
      {"offset past the end", with_word(two, 6 + 12, 0xFFFFFFF0, 4), std::vector<std::string>{"", "second!"}},
      {"size past the end", with_word(two, 6 + 8, 0xFFFFFFFF, 4), std::vector<std::string>{"firstsecond!", "second!"}},
  };
  for (const icon_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto images = trovex::read_icon_file(tool::bytes(c.file.data(), c.file.size()));
    ASSERT_EQ(images.has_value(), c.images.has_value());
    if (!images) continue;
    std::vector<std::string> found;
    for (const trovex::icon_image& image : *images)
      found.emplace_back(reinterpret_cast<const char*>(image.data.start), image.data.length);
    EXPECT_EQ(found, *c.images);
  }
}

}  // namespace
