// Version information of another program file: the block's size and copy, and the values
// found by path, also in a cut copy and in damaged blocks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "support/temp_folder.h"
#include "version_info.h"

namespace {

using winapi_test::write_whole_file;

exe_resources::version_info sample_version() {
  exe_resources::version_info info;
  info.file_version[0] = 2;
  info.file_version[3] = 7;
  info.strings = {{u"ProductName", u"Sample"}, {u"CompanyName", u"Makers"}};
  return info;
}

// A fixture program whose RT_VERSION 1 is `block`.
std::filesystem::path program_with_version(const winapi_test::temp_folder& folder, const std::vector<uint8_t>& block) {
  // The file has the same name every time, so a test that wants to keep one beside another in the
  // same folder has to rename it.
  std::filesystem::path path = folder.path() / "program";
  write_whole_file(path, winapi_test::make_program_file(4096));
  HANDLE update = BeginUpdateResourceW(path.u16string().c_str(), FALSE);
  EXPECT_TRUE(UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                              const_cast<uint8_t*>(block.data()), DWORD(block.size())));
  EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
  return path;
}

// Reads the block as a caller would: first the size, then the copy. A length other than 0 asks for
// a copy of that many bytes, and a file without a block gives an empty vector.
std::vector<uint8_t> version_of(const std::filesystem::path& path, DWORD length = 0) {
  // Starts as 1 to show that the call sets it to 0.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSizeW(path.u16string().c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<uint8_t> block(length ? length : size);
  if (size) {
    EXPECT_TRUE(GetFileVersionInfoW(path.u16string().c_str(), 0, DWORD(block.size()), block.data()));
  }
  return size ? block : std::vector<uint8_t>();
}

TEST(FileVersion, ValuesByPath) {
  winapi_test::temp_folder folder;
  std::vector<uint8_t> written = exe_resources::make_version_block(sample_version());
  std::vector<uint8_t> block = version_of(program_with_version(folder, written));
  EXPECT_EQ(block, written);

  LPVOID value = nullptr;
  UINT length = 0;
  // A single backslash asks for the root's value. The pointer leads into the block itself, so the
  // block has to outlive it.
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, DWORD(VS_FFI_SIGNATURE));
  // Two 16-bit parts share each half: 2 and 0 make 0x00020000, and 0 and 7 make 0x00000007.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000007u);

  struct text_case {
    const char16_t* path;
    const char16_t* text;  // null: not found
  };
  const text_case cases[] = {
      {u"\\StringFileInfo\\040004b0\\ProductName", u"Sample"},
      {u"\\stringfileinfo\\040004B0\\companyname", u"Makers"},  // keys ignore case
      {u"StringFileInfo\\\\040004b0\\ProductName", u"Sample"},  // empty steps are skipped
      {u"\\StringFileInfo\\040904b0\\ProductName", nullptr},
      {u"\\StringFileInfo\\040004b0\\LegalCopyright", nullptr},
      {u"\\StringFileInfo\\040004b0\\ProductName\\More", nullptr},
  };
  for (const text_case& c : cases) {
    std::u16string path(c.path);
    bool found = VerQueryValueW(block.data(), c.path, &value, &length);
    // The path is narrowed only for the message; these paths are all ASCII.
    ASSERT_EQ(found, c.text != nullptr) << std::string(path.begin(), path.end());
    if (!found) continue;
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), c.text);
    // For a text the length counts characters, not bytes: "Sample" gives 7.
    EXPECT_EQ(length, std::u16string(c.text).size() + 1);  // characters with the terminator
  }
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(length, 4u);
  // The language 0x0400 is in the low word and the code page 0x04B0 in the high one, the reverse
  // of their order in the key "040004b0".
  EXPECT_EQ(*static_cast<const uint32_t*>(value), 0x04B00400u);
}

TEST(FileVersion, CutCopyAnswersOnlyWhatItHolds) {
  winapi_test::temp_folder folder;
  std::filesystem::path program = program_with_version(folder, exe_resources::make_version_block(sample_version()));
  LPVOID value = nullptr;
  UINT length = 0;
  // Header, key and the fixed information: the root's value is there, the texts are not.
  std::vector<uint8_t> cut = version_of(program, 6 + 32 + 2 + 52);
  // The copy is 92 bytes: 6 of header, 32 for the root's key of 15 characters and a terminator, 2
  // of padding up to offset 40, and 52 of VS_FIXEDFILEINFO.
  EXPECT_TRUE(VerQueryValueW(cut.data(), u"\\", &value, &length));
  // VerQueryValueW is not given the buffer's size, yet it must not go looking for the texts behind
  // the cut.
  EXPECT_FALSE(VerQueryValueW(cut.data(), u"\\StringFileInfo\\040004b0\\ProductName", &value, &length));
}

TEST(FileVersion, FilesWithoutAReadableBlock) {
  winapi_test::temp_folder folder;
  std::vector<uint8_t> claims_too_much = exe_resources::make_version_block(sample_version());
  // The block begins with its own length, low byte first, so the root now claims 65535 bytes.
  claims_too_much[0] = 0xFF, claims_too_much[1] = 0xFF;
  struct file_case {
    const char* name;
    std::filesystem::path path;
    DWORD error;
  };
  std::filesystem::path empty = folder.path() / "empty";
  write_whole_file(empty, winapi_test::make_program_file(4096));
  std::filesystem::path damaged_root = folder.path() / "damaged";
  // Moves the damaged program out of the way under a name of its own.
  std::filesystem::rename(program_with_version(folder, claims_too_much), damaged_root);
  const file_case cases[] = {
      {"no version resource", empty, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"root longer than the resource", damaged_root, ERROR_RESOURCE_DATA_NOT_FOUND},
      {"missing file", folder.path() / "missing", ERROR_FILE_NOT_FOUND},
  };
  for (const file_case& c : cases) {
    // Cleared each time, so that the error read below comes from this call and not from the case
    // before.
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeW(c.path.u16string().c_str(), nullptr), 0u) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // Nodes whose lengths run past their parents end the search instead of the reading.
  std::vector<uint8_t> block = exe_resources::make_version_block(sample_version());
  // Starts behind the root's three 16-bit header fields and puts 0x7FFF into one word at a time,
  // so every later length, key and text is hit once.
  for (size_t at = 6; at + 1 < block.size(); at += 2) {
    std::vector<uint8_t> garbled = block;
    garbled[at] = 0xFF;
    garbled[at + 1] = 0x7F;
    LPVOID value = nullptr;
    UINT length = 0;
    // Finding the value is no failure, since the changed word may lie outside the path searched.
    // What counts is that a value found lies wholly inside the buffer; its length is in
    // characters, hence the 2.
    if (VerQueryValueW(garbled.data(), u"\\StringFileInfo\\040004b0\\CompanyName", &value, &length)) {
      const uint8_t* p = static_cast<const uint8_t*>(value);
      EXPECT_GE(p, garbled.data());
      EXPECT_LE(p + 2 * length, garbled.data() + garbled.size()) << at;
    }
  }
}

}  // namespace
