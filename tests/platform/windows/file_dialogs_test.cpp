// The window's file and folder dialogs against the requests the system dialogs recorded and
// their scripted answers: the filter in the system's form, the initial path split into folder
// and name, the flags of each mode, the default extension and the multiple selection joined.
#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "support/strings.h"
#include "support/temp_folder.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

using test_support::utf8;

// Runs the window's file and folder dialogs against recorded system dialogs. Each case clears the
// records, scripts the answer, makes the call and then compares both the request the system saw
// and the paths the caller got back. The answer has to be scripted before the call, because the
// call returns only once the dialog is answered. Small helpers turn paths and filters into plain
// strings for comparison; the widening one goes byte by byte, which suits the ASCII text used
// here.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
tool::wchars slice_of(const std::u16string& s) { return tool::wchars(s.data(), s.size()); }

// Separates paths by a space, which is unambiguous only because the expected paths contain none; a
// cancelled dialog gives an empty string.
std::string joined(const tool::array<tool::ustring>& paths) {
  std::string out;
  for (const tool::ustring& p : paths) out += (out.empty() ? "" : " ") + utf8(p);
  return out;
}

// Writes each pair as description=patterns, so a filter split at the wrong bar shows:
// "Text|*.txt|All|*.*" must arrive as "Text=*.txt|All=*.*".
std::string filters_of(const winapi_testing::file_dialog& d) {
  std::string out;
  for (const auto& [description, patterns] : d.filters)
    out += (out.empty() ? "" : "|") + utf8(slice_of(description)) + "=" + utf8(slice_of(patterns));
  return out;
}

// Flags expected in every mode; the multiple selection and save rows add their own on top.
constexpr DWORD open_flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;

class FileDialogs : public WindowFixture {
protected:
  // Cleared before and after each test, so a scripted answer that was not used up or an old
  // request cannot reach the next one.
  void SetUp() override {
    WindowFixture::SetUp();
    winapi_testing::clear_file_dialogs();
  }
  void TearDown() override {
    winapi_testing::clear_file_dialogs();
    WindowFixture::TearDown();
  }
};

TEST_F(FileDialogs, EachModeAgainstItsRequest) {
  auto w = make_frame();
  // Longer than the 260 characters expected in the request, so the row shows that the front of the
  // name is kept and the rest is cut.
  std::string long_name(300, 'n');
  // Mode 0 opens one file, 1 opens several and 2 saves. The folder is expected with its trailing
  // separator and with backslashes: "C:/data/report.txt" becomes "C:\data\" and "report.txt". In
  // the save row the answer "/tmp/d/report" has no extension and comes back with ".txt" added.
  struct {
    const char* name;
    int mode;
    const char16_t* caption;
    std::u16string path;
    const char16_t* extension;
    const char16_t* filter;
    std::vector<std::u16string> answer;
    DWORD flags;
    std::string folder, file_name, filters, result;
  } cases[] = {
      {"folder and name", 0, u"Select file:", u"C:/data/report.txt", u"html", u"All Files (*.*)|*.*", {u"/tmp/d/a.html"},
       open_flags, "C:\\data\\", "report.txt", "All Files (*.*)=*.*", "\\tmp\\d\\a.html"},
      {"no separator", 0, u"", u"report.txt", nullptr, u"Text|*.txt|All|*.*", {u"/tmp/d/a"}, open_flags, "report.txt",
       "report.txt", "Text=*.txt|All=*.*", "\\tmp\\d\\a"},
      {"name cut at 260", 0, u"", wide("/x/" + long_name), nullptr, u"All|*.*", {u"/tmp/a"}, open_flags, "\\x\\",
       std::string(260, 'n'), "All=*.*", "\\tmp\\a"},
      {"three files", 1, u"Files", u"", nullptr, u"All|*.*", {u"/tmp/d/a", u"/tmp/d/b", u"/tmp/d/c"},
       open_flags | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK, "", "", "All=*.*", "\\tmp\\d\\a \\tmp\\d\\b \\tmp\\d\\c"},
      {"one of several", 1, u"Files", u"", nullptr, u"All|*.*", {u"/tmp/d/a.txt"},
       open_flags | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK, "", "", "All=*.*", "\\tmp\\d\\a.txt"},
      {"save with extension", 2, u"Save", u"/home/u/", u"txt", u"Text|*.txt", {u"/tmp/d/report"},
       open_flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "\\home\\u\\", "", "Text=*.txt", "\\tmp\\d\\report.txt"},
      {"cancelled", 2, u"Save", u"", u"txt", u"Text|*.txt", {}, open_flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "",
       "", "Text=*.txt", ""},
  };
  for (auto& c : cases) {
    winapi_testing::clear_file_dialogs();
    winapi_testing::script_file_dialog_answer(c.answer);
    tool::array<tool::ustring> paths = w->show_file_dialog(c.mode, c.caption, slice_of(c.path), c.extension, c.filter);
    EXPECT_EQ(joined(paths), c.result) << c.name;
    auto shown = winapi_testing::file_dialogs();
    // Stops here when no dialog was shown, since the checks below index the first record.
    ASSERT_EQ(shown.size(), 1u) << c.name;
    const auto& d = shown[0];
    EXPECT_EQ(d.kind, c.mode == 2 ? "save" : "open") << c.name;
    EXPECT_EQ(d.owner, w->get_hwnd()) << c.name;
    EXPECT_EQ(d.flags, c.flags) << c.name;
    EXPECT_EQ(d.title, std::u16string(c.caption)) << c.name;
    EXPECT_EQ(filters_of(d), c.filters) << c.name;
    EXPECT_EQ(utf8(slice_of(d.folder)), c.folder) << c.name;
    EXPECT_EQ(utf8(slice_of(d.file_name)), c.file_name) << c.name;
    // A null extension must reach the system as none, which the record shows as an empty string.
    EXPECT_EQ(d.extension, std::u16string(c.extension ? c.extension : u"")) << c.name;
  }
}

// A selection larger than the first buffer of 2,601 characters comes back whole.
TEST_F(FileDialogs, ALargeMultipleSelectionComesBackWhole) {
  auto w = make_frame();
  std::vector<std::u16string> answer;
  // Names alone, each with a terminator, take 10 * 18 + 90 * 19 + 200 * 20 = 5,890 characters, so
  // the selection exceeds the first buffer even if the folder is listed only once.
  for (int i = 0; i < 300; ++i) answer.push_back(wide("/tmp/a-rather-long-folder/file-number-" + std::to_string(i) + ".txt"));
  winapi_testing::script_file_dialog_answer(answer);
  tool::array<tool::ustring> paths = w->show_file_dialog(1, u"", u"", nullptr, u"All|*.*");
  ASSERT_EQ(paths.length(), 300u);
  // The last entry is checked because a cut selection would lose its end first.
  EXPECT_EQ(utf8(paths[299]), "\\tmp\\a-rather-long-folder\\file-number-299.txt");
}

// The path argument is both the starting folder and the result: a choice replaces it, with
// backslashes turned to forward slashes, and a cancel must leave it as it was.
TEST_F(FileDialogs, FolderFromTheItemDialog) {
  auto w = make_frame();
  winapi_test::temp_folder start;
  struct {
    const char* name;
    std::vector<std::u16string> answer;
    bool chosen;
    std::string path;
  } cases[] = {
      {"chosen", {u"D:\\work\\out"}, true, "D:/work/out"},
      {"cancelled", {}, false, start.path().string()},
  };
  for (auto& c : cases) {
    winapi_testing::clear_file_dialogs();
    winapi_testing::script_file_dialog_answer(c.answer);
    // Made anew for each case, because the call may overwrite it.
    tool::ustring path(slice_of(start.wide()));
    EXPECT_EQ(w->show_folder_dialog(u"Select folder:", path), c.chosen) << c.name;
    EXPECT_EQ(utf8(path), c.path) << c.name;
    auto shown = winapi_testing::file_dialogs();
    ASSERT_EQ(shown.size(), 1u) << c.name;
    EXPECT_EQ(shown[0].kind, "folder") << c.name;
    EXPECT_EQ(shown[0].owner, w->get_hwnd()) << c.name;
    // Only the folder picking bit is compared; the dialog may carry other options.
    EXPECT_EQ(shown[0].flags & FOS_PICKFOLDERS, DWORD(FOS_PICKFOLDERS)) << c.name;
    EXPECT_EQ(shown[0].title, u"Select folder:") << c.name;
    // The system has to be given the starting folder with backslashes, although the caller passed
    // it with forward slashes.
    std::u16string backslashed = start.wide();
    std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
    EXPECT_EQ(shown[0].folder, backslashed) << c.name;
  }
}

// Without the item dialog's binding the folder browser with an edit box is asked; the process
// keeps the binding it made first, so the case runs in a child process.
TEST_F(FileDialogs, FolderFromTheBrowserWithoutTheItemDialog) {
  // The threadsafe style starts the test program afresh for the child instead of only forking, so
  // no binding made by an earlier test is carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The export is hidden before the first folder dialog, while the binding can still fail. The
  // child reports through its exit code, 0 only when the path was chosen, exactly one browse
  // request with the right title and flags was recorded, and the path came back; _Exit leaves
  // without running destructors.
  EXPECT_EXIT(
      {
        winapi_testing::hide_export("shell32.dll", "SHCreateItemFromParsingName");
        auto w = make_frame();
        winapi_testing::script_file_dialog_answer({u"/tmp/out"});
        tool::ustring path(u"/tmp");
        bool chosen = w->show_folder_dialog(u"Folder", path);
        auto shown = winapi_testing::file_dialogs();
        bool browsed = shown.size() == 1 && shown[0].kind == "browse" && shown[0].title == u"Folder" &&
                       shown[0].flags == DWORD(BIF_BROWSEINCLUDEURLS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX);
        std::_Exit(chosen && browsed && utf8(path) == "/tmp/out" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mswin::testing
