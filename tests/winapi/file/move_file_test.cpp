// MoveFileExW: renames and replacements within a device, the targets Windows refuses to
// replace, and a move across devices that fails without copying.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Folder and absence get marker strings, so one comparison covers kind, presence and content. A
// folder is tested for first, and only its kind is recorded, not what it holds.
std::string content_of(const fs::path& path) {
  if (fs::is_directory(path)) return "<folder>";
  auto bytes = test_support::file_bytes(path.c_str());
  return fs::exists(path) ? std::string(bytes.begin(), bytes.end()) : "<none>";
}

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// a later chmod or move.
void write(const fs::path& path, const char* text) { std::ofstream(path, std::ios::binary) << text; }

TEST(MoveFile, RenamesAndReplacesOrRefusesAsWindowsDoes) {
  // Both none and missing_folder leave nothing at the target path; they differ in whether its
  // parent folder exists.
  enum target_kind { none, file, read_only_file, folder, missing_folder };
  struct row {
    const char* name;
    target_kind target;
    DWORD flags;
    bool source_exists;
    bool moved;
    // Compared only when moved is false; the 0 in the successful rows is a filler.
    DWORD error;
  } rows[] = {
      {"a new name", none, 0, true, true, 0},
      {"a new name, written through", none, MOVEFILE_WRITE_THROUGH, true, true, 0},
      {"an existing file replaced", file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, true, true, 0},
      {"an existing file kept without the flag", file, MOVEFILE_WRITE_THROUGH, true, false, ERROR_ALREADY_EXISTS},
      {"a read-only file is not replaced", read_only_file, MOVEFILE_REPLACE_EXISTING, true, false, ERROR_ACCESS_DENIED},
      {"a folder is not replaced", folder, MOVEFILE_REPLACE_EXISTING, true, false, ERROR_ACCESS_DENIED},
      {"the target's folder is missing", missing_folder, MOVEFILE_REPLACE_EXISTING, true, false, ERROR_PATH_NOT_FOUND},
      {"the source is missing", none, MOVEFILE_REPLACE_EXISTING, false, false, ERROR_FILE_NOT_FOUND},
      {"copying is not offered", none, MOVEFILE_REPLACE_EXISTING | 0x2, true, false, ERROR_INVALID_PARAMETER},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new folder for each row, so no file or permission carries over to the next.
    winapi_test::temp_folder place;
    fs::path source = place.path() / "new.txt", target = place.path() / "old.txt";
    if (r.source_exists) write(source, "new");
    if (r.target == file || r.target == read_only_file) write(target, "old");
    // The text has to be written first: once the mode is 0444, an ordinary user could not open the
    // file for writing.
    if (r.target == read_only_file) chmod(target.c_str(), 0444);
    if (r.target == folder) fs::create_directory(target);
    if (r.target == missing_folder) target = place.path() / "gone" / "old.txt";
    // Taken once the target is in its final state and path, as the baseline for the refused rows.
    std::string target_before = content_of(target);

    // Clears what an earlier row left, so a refusal that sets no error cannot pass on a stale
    // code.
    SetLastError(0);
    BOOL moved = MoveFileExW(source.u16string().c_str(), target.u16string().c_str(), r.flags);
    EXPECT_EQ(bool(moved), r.moved);
    if (r.moved) {
      EXPECT_EQ(content_of(target), "new");
      EXPECT_FALSE(fs::exists(source));
    } else {
      EXPECT_EQ(GetLastError(), r.error);
      EXPECT_EQ(content_of(target), target_before) << "the target is untouched";
      if (r.source_exists) EXPECT_EQ(content_of(source), "new");
    }
  }
}

TEST(MoveFile, ReadOnlyAttributeIsReportedForTheSameFiles) {
  winapi_test::temp_folder folder;
  fs::path path = folder.path() / "r.txt";
  write(path, "r");
  chmod(path.c_str(), 0444);
  EXPECT_TRUE(GetFileAttributesW(path.u16string().c_str()) & FILE_ATTRIBUTE_READONLY)
      << "the attribute binds every user, as MoveFileExW's refusal does";
}

TEST(MoveFile, AcrossDevicesFailsWithoutCopying) {
  winapi_test::temp_folder folder;
  const fs::path other_device = "/dev/shm";
  struct stat here {}, there {};
  // Differing st_dev values are what make this a move between devices; with one device the rename
  // would simply succeed.
  if (stat(folder.path().c_str(), &here) != 0 || stat(other_device.c_str(), &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second device";
  // The target lies outside the temporary folder, in a shared place, so the process id keeps
  // simultaneous runs from meeting on one name.
  fs::path source = folder.path() / "new.txt", target = other_device / ("velko-move-" + std::to_string(getpid()));
  write(source, "new");
  EXPECT_FALSE(MoveFileExW(source.u16string().c_str(), target.u16string().c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SAME_DEVICE));
  EXPECT_FALSE(fs::exists(target)) << "nothing half-copied";
  EXPECT_EQ(content_of(source), "new");
}

}  // namespace
