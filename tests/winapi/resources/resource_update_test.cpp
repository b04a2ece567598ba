// Updating another program's resources: what a running copy of the program finds afterwards,
// the file's length kept, and the refusals that leave the file as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using winapi_test::probe_resources;
using winapi_test::read_whole_file;
using winapi_test::write_whole_file;

const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

// Two lower-case digits for each byte. The bytes are taken as unsigned, since 0x89 as a negative
// char would index outside the digits.
std::string hex(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) out += "0123456789abcdef"[c >> 4], out += "0123456789abcdef"[c & 15];
  return out;
}

// One update from begin to end. If the resource is refused, the handle is still ended, but with
// discard set, so nothing is written and the answer is false. The data comes by value because
// UpdateResourceW takes a pointer to non-const.
bool update(const std::u16string& file, LPCWSTR type, LPCWSTR name, WORD language, std::string data) {
  HANDLE handle = BeginUpdateResourceW(file.c_str(), FALSE);
  if (!handle) return false;
  bool done = UpdateResourceW(handle, type, name, language, data.data(), DWORD(data.size()));
  return EndUpdateResourceW(handle, !done) && done;
}

TEST(ResourceUpdate, RunningProgramFindsWhatWasWritten) {
  winapi_test::temp_folder folder;
  std::filesystem::path program = folder.path() / "probe";
  // Works on a copy, so the built program keeps its own table for other tests.
  std::filesystem::copy_file(winapi_test::built_program("resource-probe"), program);
  // Bytes appended after the program, as a packaged application has them, stay where they are.
  std::ofstream(program, std::ios::binary | std::ios::app) << "tail";
  // Taken after the tail was added, so it is the length that must still hold after the update.
  uintmax_t length = std::filesystem::file_size(program);
  std::u16string file = program.u16string();

  HANDLE handle = BeginUpdateResourceW(file.c_str(), FALSE);
  ASSERT_TRUE(handle);
  // The picture's first byte is 0x89; the escape ends there because "P" is not a hex digit.
  std::string page = "<html>page</html>", picture = "\x89PNG", english = "en", neutral_icon = "icon";
  ASSERT_TRUE(UpdateResourceW(handle, RT_HTML, u"main", neutral, page.data(), DWORD(page.size())));
  ASSERT_TRUE(UpdateResourceW(handle, u"png", MAKEINTRESOURCEW(7), neutral, picture.data(), DWORD(picture.size())));
  // The same icon is added in English (0x0409) and then as neutral. The lookup below names no
  // language and must find the neutral one.
  ASSERT_TRUE(UpdateResourceW(handle, RT_ICON, MAKEINTRESOURCEW(1), MAKELANGID(0x09, 0x01), english.data(), 2));
  ASSERT_TRUE(UpdateResourceW(handle, RT_ICON, MAKEINTRESOURCEW(1), neutral, neutral_icon.data(), 4));
  ASSERT_TRUE(EndUpdateResourceW(handle, FALSE));
  // An unchanged length means that the resources went into room the file already had.
  EXPECT_EQ(std::filesystem::file_size(program), length);
  std::ifstream tail(program, std::ios::binary);
  tail.seekg(-4, std::ios::end);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(tail), {}), "tail");

  // Each lookup is a type and a name and is answered by the entry of "expected" at the same place.
  // The numbers are RT_HTML (23), RT_ICON (3) and RT_GROUP_ICON (14).
  const std::vector<std::pair<std::string, std::string>> lookups = {
      {"23", "MAIN"},
      {"23", "Main"},  // names ignore case
      {"23", "#23"},   // the type is there, the name is not
      {"PNG", "7"},    // a type given by name
      {"png", "#7"},   // "#7" is the number 7
      {"3", "1"},      // the neutral language first
      {"14", "107"},
  };
  // 1814 means that the type exists but the name does not, 1813 that the type itself is missing.
  // The page is 17 bytes, the other two are 4.
  const std::vector<std::string> expected = {
      "size 17 " + hex(page), "size 17 " + hex(page), "error 1814", "size 4 " + hex(picture),
      "size 4 " + hex(picture), "size 4 " + hex(neutral_icon), "error 1813",
  };
  EXPECT_EQ(probe_resources(program, lookups), expected);

  // Deleting one keeps the others; with delete_existing none is kept.
  handle = BeginUpdateResourceW(file.c_str(), FALSE);
  // Null data with size 0 deletes. The resource was written as "main", so deleting ignores letter
  // case too.
  ASSERT_TRUE(UpdateResourceW(handle, RT_HTML, u"MAIN", neutral, nullptr, 0));
  ASSERT_TRUE(EndUpdateResourceW(handle, FALSE));
  // It was the only RT_HTML resource, so the type went with it and the answer is 1813, not 1814.
  EXPECT_EQ(probe_resources(program, {{"23", "MAIN"}, {"PNG", "7"}}),
            (std::vector<std::string>{"error 1813", "size 4 " + hex(picture)}));
  // Starting with delete_existing gives an empty table; ending without adding anything writes it
  // like that.
  handle = BeginUpdateResourceW(file.c_str(), TRUE);
  ASSERT_TRUE(EndUpdateResourceW(handle, FALSE));
  EXPECT_EQ(probe_resources(program, {{"PNG", "7"}}), std::vector<std::string>{"error 1813"});
}

TEST(ResourceUpdate, TableThatOutgrowsItsSectionIsRefused) {
  winapi_test::temp_folder folder;
  std::filesystem::path program = folder.path() / "small";
  write_whole_file(program, winapi_test::make_program_file(256));
  std::u16string file = program.u16string();
  // 100 bytes fit into the section of 256.
  ASSERT_TRUE(update(file, RT_HTML, u"A", neutral, std::string(100, 'a')));
  std::vector<uint8_t> before = read_whole_file(program);

  HANDLE handle = BeginUpdateResourceW(file.c_str(), FALSE);
  std::string big(200, 'b');
  // Accepted for now: the size of the whole table is judged when the update ends. With the 100
  // bytes already there, the data alone comes to 300, more than the 256 available.
  ASSERT_TRUE(UpdateResourceW(handle, RT_HTML, u"B", neutral, big.data(), DWORD(big.size())));
  SetLastError(0);
  EXPECT_FALSE(EndUpdateResourceW(handle, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
  // The whole file is compared, so a refusal may not leave even part of a table behind.
  EXPECT_EQ(read_whole_file(program), before);
  // The handle ended with the refusal.
  EXPECT_FALSE(UpdateResourceW(handle, RT_HTML, u"C", neutral, big.data(), 1));
  // Ending uses the handle up even when it fails, so a caller has to begin again and cannot retry.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

  // A discarded update writes nothing either.
  handle = BeginUpdateResourceW(file.c_str(), TRUE);
  // Begun with delete_existing, so the discard must also drop the removal of the resources already
  // there.
  ASSERT_TRUE(handle);
  EXPECT_TRUE(EndUpdateResourceW(handle, TRUE));
  EXPECT_EQ(read_whole_file(program), before);
}

// Keeping the old resources needs a table that can be read; replacing them needs only a section
// that lies within the file. Hence the damaged table is the one row where the second call
// succeeds.
TEST(ResourceUpdate, FilesWithoutATableToKeep) {
  winapi_test::temp_folder folder;
  std::vector<uint8_t> damaged_table(64, 0xEE);
  struct file_case {
    const char* name;
    std::vector<uint8_t> bytes;
    DWORD keep_error;     // BeginUpdateResourceW(file, FALSE)
    bool replace_starts;  // BeginUpdateResourceW(file, TRUE)
  };
  const file_case cases[] = {
      {"not an ELF file", {'M', 'Z', 0, 0, 1, 2, 3}, ERROR_BAD_EXE_FORMAT, false},
      {"no resource section", winapi_test::make_program_file(64, {}, "other"), ERROR_BAD_EXE_FORMAT, false},
      {"damaged table", winapi_test::make_program_file(64, damaged_table), ERROR_BAD_EXE_FORMAT, true},
      {"section reaching past the file",
       [] {
         // The section alone is 4096 bytes, so it cannot fit into a file cut to 2000.
         std::vector<uint8_t> cut = winapi_test::make_program_file(4096);
         cut.resize(2000);
         return cut;
       }(),
       ERROR_BAD_EXE_FORMAT, false},
  };
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path path = folder.path() / "program";
    write_whole_file(path, c.bytes);
    SetLastError(0);
    EXPECT_FALSE(BeginUpdateResourceW(path.u16string().c_str(), FALSE));
    EXPECT_EQ(GetLastError(), c.keep_error);
    HANDLE replace = BeginUpdateResourceW(path.u16string().c_str(), TRUE);
    EXPECT_EQ(replace != nullptr, c.replace_starts);
    // A handle that was given out has to be ended, here by writing an empty table over the damaged
    // one.
    if (replace) {
      EXPECT_TRUE(EndUpdateResourceW(replace, FALSE));
    }
  }
  SetLastError(0);
  EXPECT_FALSE(BeginUpdateResourceW(folder.wide("missing").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(ResourceUpdate, ArgumentsRefused) {
  winapi_test::temp_folder folder;
  std::filesystem::path path = folder.path() / "program";
  write_whole_file(path, winapi_test::make_program_file(1024));
  HANDLE handle = BeginUpdateResourceW(path.u16string().c_str(), FALSE);
  ASSERT_TRUE(handle);
  char data[4] = {};
  EXPECT_FALSE(UpdateResourceW(handle, RT_HTML, u"A", neutral, nullptr, 4));      // no data for a size
  EXPECT_FALSE(UpdateResourceW(handle, nullptr, u"A", neutral, data, 4));         // no type
  EXPECT_FALSE(UpdateResourceW(handle, RT_HTML, u"", neutral, data, 4));          // empty name
  EXPECT_FALSE(UpdateResourceW(handle, RT_HTML, MAKEINTRESOURCEW(0), neutral, data, 4));
  // Checks the error of the last refusal; the ones before it are checked only for failing.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The refused calls left the handle usable, so it can still be ended, though only once.
  EXPECT_TRUE(EndUpdateResourceW(handle, TRUE));
  EXPECT_FALSE(EndUpdateResourceW(handle, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
