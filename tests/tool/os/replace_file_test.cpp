// Saving by replacement: a save that cannot finish (the target refused, or a write or the flush
// failing under it) leaves the old file as it was and no temporary file behind; one that
// finishes leaves exactly the bytes given.
#include "tool/os/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

namespace fs = std::filesystem;

// Sorted because directory_iterator gives no fixed order, and the lists taken before and after a
// save are compared element by element.
std::vector<std::string> entries_of(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string content_of(const fs::path& path) {
  auto bytes = test_support::file_bytes(path.c_str());
  return std::string(bytes.begin(), bytes.end());
}

TEST(SaveFileReplacing, WritesEveryByteOrKeepsTheOldFile) {
  enum target_kind { none, file, read_only_file, folder, missing_folder, unwritable_folder };
  struct row {
    const char* name;
    target_kind target;
    std::string data;
    // The expected return value, which also picks the checks made afterwards: the new bytes, or an
    // unchanged folder.
    bool saved;
    // A fault under the file functions, for the write of the temporary file.
    void (*fault)() = nullptr;
  } rows[] = {
      {"a new file", none, "a\r\nb", true},
      {"an existing file replaced", file, "new content", true},
      {"nothing at all replaces a file", file, "", true},
      {"bytes of every value", none, std::string("\0\x01\xff\r\n\x80", 6), true},
      {"a read-only file stays", read_only_file, "new content", false},
      {"a folder in the way stays", folder, "new content", false},
      {"a missing folder", missing_folder, "new content", false},
      {"a folder nobody may write", unwritable_folder, "new content", false},
      {"a short write", file, "new content", false, winapi_testing::fail_next_file_write_short},
      {"a failed flush", file, "new content", false, winapi_testing::fail_next_file_flush},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    winapi_test::temp_folder place;
    fs::path target = place.path() / "saved.txt";
    if (r.target == file || r.target == read_only_file) std::ofstream(target, std::ios::binary) << "old";
    // A rename asks for write permission on the folder, not on the file it replaces, so the
    // refusal expected here does not follow from the rename itself.
    if (r.target == read_only_file) chmod(target.c_str(), 0444);
    if (r.target == folder) fs::create_directory(target);
    // For this target and the next the test's own folder stays empty, so the listing afterwards
    // shows only that nothing strayed into it.
    if (r.target == missing_folder) target = place.path() / "gone" / "saved.txt";
    if (r.target == unwritable_folder) target = "/proc/velko-saved.txt";
    // Taken once the target is in place, so that an old file or folder counts as present before.
    std::vector<std::string> entries_before = entries_of(place.path());
    std::u16string path = target.u16string();
    // Armed last: the fault is meant for the next write or flush, which must be the save's and not
    // one of the setup above.
    if (r.fault) r.fault();

    // Lengths go along explicitly: the row of six bytes begins with a zero byte, and the empty row
    // must still replace the old file with one of no bytes.
    bool saved = tool::save_file_replacing(tool::wchars(path.data(), path.size()),
                                           tool::bytes(reinterpret_cast<const uint8_t*>(r.data.data()), r.data.size()));
    EXPECT_EQ(saved, r.saved);
    if (r.saved) {
      EXPECT_EQ(content_of(target), r.data);
      EXPECT_EQ(entries_of(place.path()), std::vector<std::string>{"saved.txt"}) << "no temporary file left";
    } else {
      EXPECT_EQ(entries_of(place.path()), entries_before) << "no temporary file left";
      if (r.target == file || r.target == read_only_file) EXPECT_EQ(content_of(target), "old");
      if (r.target == folder) EXPECT_TRUE(fs::is_directory(target));
    }
  }
}

TEST(SaveFileReplacing, ARelativeNameSavesInTheCurrentFolder) {
  winapi_test::temp_folder place;
  fs::path before = fs::current_path();
  fs::current_path(place.path());
  bool saved = tool::save_file_replacing(u"plain.txt", tool::bytes(reinterpret_cast<const uint8_t*>("x"), 1));
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before the temporary folder goes.
  fs::current_path(before);
  EXPECT_TRUE(saved);
  EXPECT_EQ(content_of(place.path() / "plain.txt"), "x");
}

}  // namespace
