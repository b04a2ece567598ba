#include "tool/url/mime_types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tool/url/mime_table.h"
#include "tool/text/string.h"

namespace {

std::string str(tool::chars s) { return std::string(s.start, s.length); }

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

TEST(mime_types, fixed_rows) {
  for (auto& [ext, type] : fixed_types) EXPECT_EQ(str(tool::mime_type_by_extension(ext.c_str())), type) << ext;
}

// Every other row holds what Debian's media-types list says, in the file's order.
TEST(mime_types, rows_follow_the_media_types_list) {
  std::ifstream file("/etc/mime.types");
  ASSERT_TRUE(file) << "the media-types package is not installed";
  std::map<std::string, std::string> listed;
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string type, ext;
    if (!(words >> type)) continue;
    while (words >> ext) listed[ext] += (listed[ext].empty() ? "" : ",") + type;
  }
  ASSERT_GT(tool::mime_row_count, 400u);
  for (size_t i = 0; i < tool::mime_row_count; ++i) {
    const tool::mime_row& row = tool::mime_rows[i];
    if (i > 0) {
      EXPECT_LT(std::string(tool::mime_rows[i - 1].extension), row.extension) << "sorted at " << row.extension;
    }
    if (fixed_types.count(row.extension)) continue;
    auto found = listed.find(row.extension);
    EXPECT_EQ(row.types, found == listed.end() ? std::string() : found->second) << row.extension;
  }
}

TEST(mime_types, file_names) {
  struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"picture.png", "image/png"},
      {"picture.PNG", ""},  // letter case matters
      {"archive.tar.gz", "application/gzip"},
      {"http://host/path/index.html", "text/html"},
      {"C:\\x\\a.b\\noextension", ""},
      {"noextension", ""},
      {"trailing.", ""},
      {"", ""},
      {"page.htmls", ""},  // a row with no known type
      {"script.sh", "application/x-sh"},  // the first of two types
      {"x.3dm", "text/vnd.in3d.3dml"},
  };
  for (auto& c : cases) EXPECT_EQ(str(tool::mime_type_of(c.name)), c.type) << c.name;
  EXPECT_EQ(str(tool::mime_type_by_extension("ht")), "") << "a prefix of a row";
  EXPECT_EQ(str(tool::mime_type_by_extension("zzz")), "") << "past the last row";
}

}  // namespace
