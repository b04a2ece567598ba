#include "tool/url/mime_types.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tool/text/string.h"
#include "tool/url/mime_table.h"
#include "support/strings.h"

// The table the build generates, with the same rules, from tests/tool/url/fixtures/mime.types.
namespace mime_fixture {
extern const tool::mime_row mime_rows[];
extern const size_t mime_row_count;
}  // namespace mime_fixture

namespace {

using test_support::utf8;

// The rows whose type this system fixes.
const std::map<std::string, std::string> fixed_types = {
    {"htm", "text/html"},        {"html", "text/html"},
    {"css", "text/css"},         {"js", "application/x-javascript"},
    {"json", "application/json"}, {"png", "image/png"},
    {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},        {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},     {"svg", "image/svg+xml"},
    {"txt", "text/plain"},       {"xml", "text/xml"},
    {"pdf", "application/pdf"},  {"zip", "application/zip"},
    {"mp3", "audio/mpeg"},       {"wav", "audio/x-wav"},
    {"mrv", "text/morvane"},     {"a", "application/octet-stream"},
    {"bin", "application/octet-stream"},
};

TEST(MimeTypes, fixed_rows) {
  for (auto& [ext, type] : fixed_types) EXPECT_EQ(utf8(tool::mime_type_by_extension(ext.c_str())), type) << ext;
}

// Every row is found by its extension and answers its first type.
TEST(MimeTypes, rows_are_sorted_and_found) {
  ASSERT_GT(tool::mime_row_count, 400u);
  for (size_t i = 0; i < tool::mime_row_count; ++i) {
    const tool::mime_row& row = tool::mime_rows[i];
    if (i > 0) {
      EXPECT_LT(std::string(tool::mime_rows[i - 1].extension), row.extension) << "sorted at " << row.extension;
    }
    std::string types = row.types;
    EXPECT_EQ(utf8(tool::mime_type_by_extension(row.extension)), types.substr(0, types.find(','))) << row.extension;
  }
}

// The rows the generator makes of a small list: the list's types in its order, comments
// skipped, the fixed types kept, and the same extensions as the real table.
TEST(MimeTypes, generated_rows_follow_the_list) {
  std::map<std::string, std::string> rows;
  for (size_t i = 0; i < mime_fixture::mime_row_count; ++i) rows[mime_fixture::mime_rows[i].extension] = mime_fixture::mime_rows[i].types;
  ASSERT_EQ(mime_fixture::mime_row_count, tool::mime_row_count);
  for (size_t i = 0; i < tool::mime_row_count; ++i) EXPECT_EQ(rows.count(tool::mime_rows[i].extension), 1u) << tool::mime_rows[i].extension;
  const std::map<std::string, std::string> expected = {
      {"txt", "text/plain"},                        // listed, and fixed alike
      {"text", "text/plain"},                       // one of several extensions of a type
      {"asc", "text/plain,application/pgp-keys"},  // under two types, in the list's order
      {"sh", "application/x-sh,text/x-sh"},
      {"323", "text/x-trailing"},  // before a comment on the line
      {"3dm", ""},                 // in that comment
      {"gz", ""},                  // on a commented line
      {"json", "application/json"},  // fixed, whatever the list says
      {"png", "image/png"},
      {"htm", "text/html"},  // fixed, not listed
      {"zoo", ""},           // not listed
  };
  for (auto& [ext, types] : expected) EXPECT_EQ(rows[ext], types) << ext;
  EXPECT_EQ(rows.count("key"), 0u) << "an extension the engine does not know";
}

TEST(MimeTypes, file_names) {
  struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"picture.png", "image/png"},
      {"picture.PNG", ""},  // letter case matters
      {"http://host/path/index.html", "text/html"},
      {"C:\\x\\a.b\\noextension", ""},
      {"noextension", ""},
      {"trailing.", ""},
      {"", ""},
      {"page.unknownextension", ""},
  };
  for (auto& c : cases) EXPECT_EQ(utf8(tool::mime_type_of(c.name)), c.type) << c.name;
  EXPECT_EQ(utf8(tool::mime_type_of("archive.tar.gz")), utf8(tool::mime_type_by_extension("gz"))) << "the last extension";
  EXPECT_EQ(utf8(tool::mime_type_by_extension("ht")), "") << "a prefix of a row";
  EXPECT_EQ(utf8(tool::mime_type_by_extension("zzz")), "") << "past the last row";
}

}  // namespace
