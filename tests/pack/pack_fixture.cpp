// The fixture's program gets its version block through the layer's own update functions.
#include "pack/pack_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "version_info.h"

namespace pack_test {

namespace {

// Builds the icon files and the versioned program that the packaging tests take as input. put
// writes a number low byte first, and make_icon_file uses it for the header and the directory.
// program_with_version goes through a file in a temporary folder, because the resource update
// functions work on a path, and returns that file's bytes.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> make_icon_file(const std::vector<std::string>& images) {
  std::vector<uint8_t> file;
  put(file, 0, 2);
  put(file, 1, 2);
  put(file, uint32_t(images.size()), 2);
  // The first image starts behind the directory, at 6 + 16 * 2 = 38 for two images. The loop then
  // adds each size, so the data must be appended in the same order.
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    file.insert(file.end(), {uint8_t(16 * (i + 1)), uint8_t(16 * (i + 1)), 0, 0});
    put(file, 1, 2);
    put(file, 32, 2);
    put(file, uint32_t(images[i].size()), 4);
    put(file, offset, 4);
    offset += uint32_t(images[i].size());
  }
  for (const std::string& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::filesystem::path build_icon(const std::string& name) {
  return winapi_test::built_program("../icons/" + name + ".ico");
}

std::vector<uint8_t> program_with_version(const std::u16string& table,
                                          const std::vector<std::pair<std::u16string, std::u16string>>& strings) {
  winapi_test::temp_folder folder;
  std::filesystem::path path = folder.path() / "template";
  winapi_test::write_whole_file(path, winapi_test::make_program_file(64 * 1024));
  exe_resources::version_info info;
  info.table = table;
  info.strings = strings;
  std::vector<uint8_t> block = exe_resources::make_version_block(info);
  HANDLE update = BeginUpdateResourceW(path.u16string().c_str(), FALSE);
  // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                              block.data(), DWORD(block.size())));
  // FALSE writes the collected change to the file, so the bytes can be read only after this call.
  EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
  return winapi_test::read_whole_file(path);
}

}  // namespace pack_test
