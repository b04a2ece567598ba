// The packager command: a folder packed into a copy of the runner keeps its archive readable
// after its icon and version texts were written, and refusals exit with a message.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "appended_archive.h"
#include "pack/pack_fixture.h"
#include "support/build_tree.h"
#include "support/program_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "tool/codecs/qar.h"

namespace {

class VelkoPack : public ::testing::Test {
 protected:
  // The folders come first, since an output stream creates a file but no missing folder; making
  // "img" makes "app" on the way.
  VelkoPack() {
    std::filesystem::create_directories(app() / "img");
    std::ofstream(app() / "main.htm") << "<html><link rel=stylesheet href=style.css><img src=img/dot.png></html>";
    std::ofstream(app() / "style.css") << "body { color: red }";
    // The explicit length of 10 keeps the two zero bytes at the end, which a plain C string would
    // lose: 8 signature bytes and 2 zeros.
    std::ofstream(app() / "img/dot.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0", 10);
  }
  std::filesystem::path app() const { return folder_.path() / "app"; }
  std::filesystem::path path(const char* name) const { return folder_.path() / name; }
  // Runs the built packager as a separate process, so the tests judge it by its exit code and the
  // files it leaves.
  winapi_test::program_run pack(std::vector<std::string> arguments) const {
    return winapi_test::run_program(velko_pack_path(), arguments);
  }

  winapi_test::temp_folder folder_;
};

TEST_F(VelkoPack, ArchiveStaysReadableAfterIconAndVersion) {
  // The template is a runner-like program with its icon and version written by the build step.
  std::filesystem::copy_file(winapi_test::built_program("resource-probe"), path("runner"));
  // The template already carries another icon, product name and company, so the checks at the end
  // can tell replaced values from ones left over.
  winapi_test::program_run stamped = winapi_test::run_program(
      winapi_test::built_program("../tools/exe-resources/exe-resources"),
      {path("runner").string(), "--icon", pack_test::build_icon("velko").string(), "--file-version", "1.2.3.4",
       "ProductName=velko", "CompanyName=velko makers"});
  ASSERT_EQ(stamped.exit_code, 0);

  // A file of the name the packer's own archive file would have is the user's, and stays so.
  std::ofstream(path("packaged.archive")) << "the user's";
  winapi_test::program_run packed =
      pack({app().string(), path("packaged").string(), "--template", path("runner").string(), "--icon",
            pack_test::build_icon("page").string(), "--product-name", "Sample application", "--company", "Us"});
  ASSERT_EQ(packed.exit_code, 0);
  std::ifstream kept(path("packaged.archive"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "the user's");
  EXPECT_FALSE(std::filesystem::exists(path("packaged.archive-1")));

  std::vector<uint8_t> file = winapi_test::read_whole_file(path("packaged"));
  auto archive_bytes = trovex::find_appended_archive(tool::bytes(file.data(), file.size()));
  ASSERT_TRUE(archive_bytes);
  tool::handle<tool::qar> archive = new tool::qar;
  ASSERT_TRUE(archive->open(*archive_bytes));
  for (const char* name : {"main.htm", "style.css", "img/dot.png"}) {
    std::ifstream in(app() / name, std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The names are plain ASCII, so widening each char gives the right UTF-16 key.
    std::u16string wide(name, name + std::strlen(name));
    tool::bytes entry = archive->get(tool::wchars(wide.data(), wide.size()));
    // Built from start and length, so the zero bytes in dot.png are compared too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.start), entry.length), expected) << name;
  }

  std::u16string packaged = path("packaged").u16string();
  // A size of 0 means failure, which the assertion below tests before the block is read.
  DWORD size = GetFileVersionInfoSizeW(packaged.c_str(), nullptr);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(size && GetFileVersionInfoW(packaged.c_str(), 0, size, block.data()));
  // Naming std::pair in the first element fixes the type of the list; the second element's braces
  // convert to it.
  for (auto [key, expected] : {std::pair{u"ProductName", u"Sample application"}, {u"CompanyName", u"Us"}}) {
    LPVOID value = nullptr;
    UINT length = 0;
    // The value points into the block, so the block has to live as long as the text is read.
    ASSERT_TRUE(VerQueryValueW(block.data(), (std::u16string(u"\\StringFileInfo\\040004b0\\") + key).c_str(), &value,
                               &length));
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), expected);
  }
  std::vector<std::string> group = winapi_test::probe_resources(path("packaged"), {{"14", "107"}});
  ASSERT_EQ(group.size(), 1u);
  // A group icon is a 6-byte header and 14 bytes for each image: 6 + 3 * 14 = 48. The header's
  // little-endian words are 0, 1 for icons and 3 images. "size 48 " and twelve hex digits make the
  // 20 characters compared.
  EXPECT_EQ(group[0].substr(0, 20), "size 48 000001000300");
}

TEST_F(VelkoPack, RefusalsExitWithAMessage) {
  std::filesystem::copy_file(winapi_test::built_program("resource-probe"), path("runner"));
  // The header announces 200 images, but the file ends before the first directory entry.
  winapi_test::write_whole_file(path("damaged.ico"), std::vector<uint8_t>{0, 0, 1, 0, 200, 0});
  struct refusal {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
  };
  const std::string runner = path("runner").string(), out = path("out").string();
  // A mistake in the command line exits with 2, a failure over the given folder or files with 1.
  const refusal cases[] = {
      {"unknown option", {app().string(), out, "--colour", "red"}, 2},
      {"not a folder", {path("none").string(), out, "--template", runner}, 1},
      {"damaged icon file", {app().string(), out, "--template", runner, "--icon", path("damaged.ico").string()}, 1},
  };
  for (const refusal& c : cases) EXPECT_EQ(pack(c.arguments).exit_code, c.exit_code) << c.name;
}

}  // namespace
