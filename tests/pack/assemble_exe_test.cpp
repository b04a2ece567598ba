// The packager's assemble_exe: its answers, the appended archive and trailer, the icon read back
// by the packaged program itself, and version texts rewritten in place.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "appended_archive.h"
#include "assemble_exe.h"
#include "pack/pack_fixture.h"
#include "support/program_fixture.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

using winapi_test::read_whole_file;
using winapi_test::write_whole_file;

// Packages small programs through assemble_exe, then checks the answer code, the output's bytes
// and what the version functions or the started program read back. The fixture writes an archive
// and a plain template first; assemble takes names inside the fixture's folder, where the tests
// put their further templates and icon files. An output is the template, the archive and the
// trailer in this order, and changes to resources stay within the template's part.
tool::value options_of(const std::vector<std::pair<const char16_t*, tool::value>>& items) {
  tool::value options = tool::value::make_map();
  for (const auto& [key, item] : items) options.set_map_item(tool::value::make_symbol(key), item);
  return options;
}

tool::value text(const std::u16string& s) { return tool::value::make_string(tool::wchars(s.data(), s.size())); }

// GoogleTest constructs the fixture anew for each test, so both inputs are written again before
// each one.
class AssembleExe : public ::testing::Test {
 protected:
  AssembleExe() {
    archive_ = {'Q', 'A', 'r', 0, 1, 2, 3, 4, 5};
    write_whole_file(path("archive"), archive_);
    write_whole_file(path("template"), winapi_test::make_program_file(4096));
  }
  std::filesystem::path path(const char* name) const { return folder_.path() / name; }
  std::u16string wide(const char* name) const { return path(name).u16string(); }
  int32_t assemble(const char* templ, const char* output, const tool::value& options) const {
    // The strings stay in named variables, because tool::wchars is given only a pointer and a
    // length and the texts must last through the call.
    std::u16string t = wide(templ), a = wide("archive"), o = wide(output);
    return trovex::assemble_exe(tool::wchars(t.data(), t.size()), tool::wchars(a.data(), a.size()),
                                tool::wchars(o.data(), o.size()), options);
  }
  // The version text of the output's "040004b0" table, or "-" when there is none.
  std::u16string version_text(const char* output, const char16_t* key) const {
    std::u16string file = wide(output);
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<uint8_t> block(size);
    // A size of 0 means that there is no version resource, and the test on it comes first so that
    // the empty block is not used.
    if (!size || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return u"-";
    LPVOID value = nullptr;
    UINT length = 0;
    std::u16string query = std::u16string(u"\\StringFileInfo\\040004b0\\") + key;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length)) return u"-";
    // The value points into block, so the text is copied out, up to its null, before block goes
    // away.
    return std::u16string(static_cast<const char16_t*>(value));
  }

  winapi_test::temp_folder folder_;
  std::vector<uint8_t> archive_;
};

TEST_F(AssembleExe, OutputEndsWithTheArchiveAndTrailer) {
  // Without options no resource changes, so the template's part must come out byte for byte.
  ASSERT_EQ(assemble("template", "out", tool::value()), trovex::assembled_as_template);
  std::vector<uint8_t> out = read_whole_file(path("out")), templ = read_whole_file(path("template"));
  std::vector<uint8_t> expected = templ;
  expected.insert(expected.end(), archive_.begin(), archive_.end());
  expected.insert(expected.end(), {9, 0, 0, 0, 0xED, 0xAF, 0, 0});
  EXPECT_EQ(out, expected);
  auto found = trovex::find_appended_archive(tool::bytes(out.data(), out.size()));
  ASSERT_TRUE(found);
  EXPECT_EQ(std::vector<uint8_t>(found->begin(), found->end()), archive_);
}

TEST_F(AssembleExe, AnswersAsItsTableSays) {
  write_whole_file(path("three.ico"), pack_test::make_icon_file({"a", "bb", "ccc"}));
  // The header announces three images, whose directory takes 48 bytes, but only one byte follows
  // it.
  write_whole_file(path("cut.ico"), std::vector<uint8_t>{0, 0, 1, 0, 3, 0, 16});
  write_whole_file(path("no-section"), winapi_test::make_program_file(4096, {}, "other"));
  write_whole_file(path("damaged-table"), winapi_test::make_program_file(4096, std::vector<uint8_t>(32, 0xEE)));
  // The table of this one has no room for the icon's group.
  write_whole_file(path("small-section"), winapi_test::make_program_file(64));
  tool::value three = options_of({{u"icofile", text(wide("three.ico"))}});
  struct answer_case {
    const char* name;
    const char* templ;
    const char* output;
    tool::value options;
    int32_t answer;
  };
  // An icon that cannot be read or placed turns the answer into assembled_as_template, and the
  // archive is still appended. A missing template, or an output that would replace an input, gives
  // a negative answer instead.
  const answer_case cases[] = {
      {"options not an object", "template", "out", tool::value::make_int(1), trovex::assembled_as_template},
      {"no icon asked for", "template", "out", options_of({{u"productName", text(u"Name")}}), trovex::assembled},
      {"three icon images", "template", "out", three, trovex::assembled},
      {"missing icon file", "template", "out", options_of({{u"icofile", text(wide("none.ico"))}}),
       trovex::assembled_as_template},
      {"icon file shorter than its directory", "template", "out", options_of({{u"icofile", text(wide("cut.ico"))}}),
       trovex::assembled_as_template},
      {"template without a resource section", "no-section", "out", three, trovex::assembled_as_template},
      {"template with a damaged resource table", "damaged-table", "out", three, trovex::assembled_as_template},
      {"table outgrowing the section", "small-section", "out", three, trovex::assembled_as_template},
      {"missing template", "none", "out", tool::value(), trovex::input_unreadable},
      {"output in a missing folder", "template", "none/out", tool::value(), trovex::output_not_created},
      {"output over the template", "template", "template", tool::value(), trovex::output_not_created},
      {"output over the archive", "template", "archive", three, trovex::output_not_created},
      {"output a second name of the template", "template", "template-link", tool::value(), trovex::output_not_created},
  };
  // A hard link is the same file under a second name, which a comparison of the two path texts
  // would not notice.
  std::filesystem::create_hard_link(path("template"), path("template-link"));
  const std::vector<uint8_t> templ = read_whole_file(path("template"));
  for (const answer_case& c : cases) {
    // Clears the last row's output, so that a file read below was written by this row; remove
    // accepts a missing file.
    std::filesystem::remove(path("out"));
    EXPECT_EQ(assemble(c.templ, c.output, c.options), c.answer) << c.name;
    if (c.answer < 0) continue;
    // Whatever the resource step did, the archive and its trailer follow the template.
    std::vector<uint8_t> out = read_whole_file(path(c.output));
    auto found = trovex::find_appended_archive(tool::bytes(out.data(), out.size()));
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(found->begin(), found->end()), archive_) << c.name;
    // The 9 archive bytes and 8 trailer bytes are the whole growth, also in the row that stores
    // three icon images: those take room inside the template.
    EXPECT_EQ(out.size(), read_whole_file(path(c.templ)).size() + archive_.size() + 8) << c.name;
  }
  // The name serves both as the missing template and as the missing folder, and a failed call may
  // create neither.
  EXPECT_FALSE(std::filesystem::exists(path("none")));
  // The rows that aim the output at an input must leave that input as it was, also when the
  // template is reached through its link.
  EXPECT_EQ(read_whole_file(path("archive")), archive_);
  EXPECT_EQ(read_whole_file(path("template")), templ);
  // An output that cannot be written whole.
  std::u16string t = wide("template"), a = wide("archive");
  // The device /dev/full can be opened but fails writes for lack of space, so the answer differs
  // from output_not_created.
  EXPECT_EQ(trovex::assemble_exe(tool::wchars(t.data(), t.size()), tool::wchars(a.data(), a.size()), u"/dev/full",
                                 tool::value()),
            trovex::output_short);
}

TEST_F(AssembleExe, PackagedProgramFindsItsIcon) {
  std::filesystem::copy_file(winapi_test::built_program("resource-probe"), path("probe"));
  ASSERT_EQ(assemble("probe", "app", options_of({{u"icofile", text(pack_test::build_icon("page").u16string())}})),
            trovex::assembled);
  // The packaged program can be started like its template.
  EXPECT_EQ(std::filesystem::status(path("app")).permissions(), std::filesystem::status(path("probe")).permissions());
  // Each pair is a type and an id: 14 is RT_GROUP_ICON and 3 is RT_ICON. Image 4 is asked for to
  // see a lookup fail, as the icon has three.
  std::vector<std::string> lines =
      winapi_test::probe_resources(path("app"), {{"14", "107"}, {"3", "1"}, {"3", "2"}, {"3", "3"}, {"3", "4"}});
  ASSERT_EQ(lines.size(), 5u);
  // The group: reserved 0, type 1, count 3, then entries of 14 bytes for 16, 32 and 48 pixels,
  // each ending with its image's id.
  ASSERT_EQ(lines[0].substr(0, 20), "size 48 000001000300");
  // The bytes follow as two hex digits each, after the eight characters that give the size; 48 is
  // 6 + 3 * 14.
  std::string group = lines[0].substr(8);
  for (int i = 0; i < 3; ++i) {
    // The header takes 12 digits and an entry 28, so the second entry starts at digit 40.
    std::string entry = group.substr(12 + 28 * i, 28);
    EXPECT_EQ(entry.substr(0, 4), i == 0 ? "1010" : i == 1 ? "2020" : "3030") << i;
    // The id is the word at byte 12 of the entry, low byte first, so image 1 reads 0100.
    EXPECT_EQ(entry.substr(24), "0" + std::to_string(i + 1) + "00") << i;
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(lines[i].rfind("size ", 0), 0u) << lines[i];
  // 1814 is ERROR_RESOURCE_NAME_NOT_FOUND: the type is there, but it has no entry 4.
  EXPECT_EQ(lines[4], "error 1814");
}

// An image that the icon file's end cuts is stored cut, and its group entry gives the size stored.
TEST_F(AssembleExe, TheIconGroupGivesEachImagesStoredSize) {
  std::filesystem::copy_file(winapi_test::built_program("resource-probe"), path("probe"));
  std::vector<uint8_t> icon = pack_test::make_icon_file({"first", "second!"});
  // Leaves four of the last image's seven bytes, while the icon file's directory still says seven.
  icon.resize(icon.size() - 3);
  write_whole_file(path("cut.ico"), icon);
  ASSERT_EQ(assemble("probe", "app", options_of({{u"icofile", text(path("cut.ico").u16string())}})), trovex::assembled);
  std::vector<std::string> lines = winapi_test::probe_resources(path("app"), {{"14", "107"}, {"3", "1"}, {"3", "2"}});
  ASSERT_EQ(lines.size(), 3u);
  // Skips the size in front of the digits, however long its number is.
  std::string group = lines[0].substr(lines[0].find(' ', 5) + 1);
  const char* sizes[] = {"05000000", "04000000"};  // "first", then "seco" of "second!"
  for (int i = 0; i < 2; ++i) {
    // The size is the four-byte field at byte 8 of an entry, so it starts at digit 16.
    EXPECT_EQ(group.substr(12 + 28 * i + 16, 8), sizes[i]) << "entry " << i;
    // The second digit of the low byte, 5 or 4, is also the decimal size, which holds only for
    // sizes below 10.
    EXPECT_EQ(lines[1 + i].substr(0, 7), std::string("size ") + sizes[i][1] + " ") << lines[1 + i];
  }
}

TEST_F(AssembleExe, VersionTextsChangeInPlace) {
  write_whole_file(path("versioned"),
                   pack_test::program_with_version(u"040004b0", {{u"ProductName", u"Sample"},
                                                                 {u"ProductVersion", u"1.0.0"},
                                                                 {u"CompanyName", u"Makers"}}));
  write_whole_file(path("icon.ico"), pack_test::make_icon_file({"image"}));
  tool::value icon = text(wide("icon.ico"));
  struct version_case {
    const char* name;
    tool::value options;
    std::u16string product, version, company;
  };
  // Sample has six characters, so the longer name is cut to six, while 2 fits in the room of
  // 1.0.0. The first row shows that texts are applied only along with an icon, although its answer
  // is assembled too.
  const version_case cases[] = {
      {"texts without an icon change nothing", options_of({{u"productName", text(u"Other")}}), u"Sample", u"1.0.0",
       u"Makers"},
      {"longer texts are cut to the room of the old",
       options_of({{u"icofile", icon}, {u"productName", text(u"A longer name")}, {u"productVersion", text(u"2")}}),
       u"A long", u"2", u"Makers"},
      {"a text not in the block and one that is not a string",
       options_of({{u"icofile", icon}, {u"productCopyright", text(u"(c)")}, {u"productCompany", tool::value::make_int(3)}}),
       u"Sample", u"1.0.0", u"Makers"},
  };
  for (const version_case& c : cases) {
    ASSERT_EQ(assemble("versioned", "out", c.options), trovex::assembled) << c.name;
    EXPECT_EQ(version_text("out", u"ProductName"), c.product) << c.name;
    EXPECT_EQ(version_text("out", u"ProductVersion"), c.version) << c.name;
    EXPECT_EQ(version_text("out", u"CompanyName"), c.company) << c.name;
    // The block has no such text, and the productCopyright option must not add one.
    EXPECT_EQ(version_text("out", u"LegalCopyright"), u"-") << c.name;
    // An equal size shows that the block was not rebuilt around the new texts.
    EXPECT_EQ(GetFileVersionInfoSizeW(wide("out").c_str(), nullptr),
              GetFileVersionInfoSizeW(wide("versioned").c_str(), nullptr))
        << c.name;
  }
  // Another table's texts stay; the icon is still applied.
  write_whole_file(path("english"), pack_test::program_with_version(u"040904b0", {{u"ProductName", u"Sample"}}));
  ASSERT_EQ(assemble("english", "out", options_of({{u"icofile", icon}, {u"productName", text(u"Other")}})),
            trovex::assembled);
  // version_text asks only for table 040004b0, so this table is queried directly.
  std::u16string english = u"\\StringFileInfo\\040904b0\\ProductName";
  DWORD size = GetFileVersionInfoSizeW(wide("out").c_str(), nullptr);
  std::vector<uint8_t> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(wide("out").c_str(), 0, size, block.data()));
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), english.c_str(), &value, &length));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(value)), u"Sample");
}

}  // namespace
