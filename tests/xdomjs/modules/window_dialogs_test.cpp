// "selectFile" and "selectFolder" against the dialog requests the system recorded and their
// scripted answers: defaults, each mode, the path given as a URL, the empty filter, and the
// answers as file URLs.
#include <commdlg.h>
#include <shobjidl.h>

#include "support/strings.h"
#include "xdomjs/modules/window_script_fixture.h"

namespace {


// The flag values are compared as one exact number inside the request text, so adding or dropping
// a single flag in what "selectFile" asks for fails the cases that expect it. OFN_NOCHANGEDIR
// keeps the dialog from moving the process's current directory.
constexpr DWORD dialog_open_flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
// Expected for "multiple: 1" as well as for the mode 'open-multiple'.
constexpr DWORD dialog_several_flags = dialog_open_flags | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK;
constexpr DWORD dialog_save_flags = dialog_open_flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

std::string utf8_of(const std::u16string& s) { return test_support::utf8(tool::wchars(s.data(), s.size())); }

// The request as "kind flags title|filters|folder|name|extension".
std::string request_text(const winapi_testing::file_dialog& d) {
  // Each filter pair closes with ";", so 'Text|*.txt|All|*.*' is expected back as
  // "Text=*.txt;All=*.*;" and a missing or extra pair shows in the comparison.
  std::string filters;
  for (const auto& [description, patterns] : d.filters) filters += utf8_of(description) + "=" + utf8_of(patterns) + ";";
  return d.kind + " " + std::to_string(d.flags) + " " + utf8_of(d.title) + "|" + filters + "|" + utf8_of(d.folder) + "|" +
         utf8_of(d.file_name) + "|" + utf8_of(d.extension);
}

// Must keep the layout of request_text up to the title, because the two strings are compared
// whole; "rest" begins at the title and carries the other parts with their bars.
std::string with_flags(const char* kind, DWORD flags, const char* rest) {
  return std::string(kind) + " " + std::to_string(flags) + " " + rest;
}

class WindowDialogs : public WindowScriptFixture {
protected:
  // The recorded requests are cleared before the page opens, since some tests assert that no
  // dialog was recorded at all.
  void SetUp() override {
    WindowScriptFixture::SetUp();
    winapi_testing::clear_file_dialogs();
    open_page("<html><body></body></html>");
  }
  void TearDown() override {
    winapi_testing::clear_file_dialogs();
    WindowScriptFixture::TearDown();
  }
};

TEST_F(WindowDialogs, SelectFileInEachMode) {
  struct {
    const char* source;
    std::vector<std::u16string> answer;
    std::string result, request;  // request empty: no dialog shown
  } cases[] = {
      {"Window.this.selectFile()", {u"/tmp/d/a.html"}, "\"file:///tmp/d/a.html\"",
       with_flags("open", dialog_open_flags, "Select file:|All Files (*.*)=*.*;|||html")},
      {"Window.this.selectFile({mode: 'save', extension: 'txt', caption: 'Save as'})", {u"/tmp/d/report"},
       "\"file:///tmp/d/report.txt\"", with_flags("save", dialog_save_flags, "Save as|All Files (*.*)=*.*;|||txt")},
      {"Window.this.selectFile({multiple: 1, filter: 'Text|*.txt|All|*.*'})", {u"/tmp/d/a.txt", u"/tmp/d/b.txt"},
       "[\"file:///tmp/d/a.txt\",\"file:///tmp/d/b.txt\"]",
       with_flags("open", dialog_several_flags, "Select file:|Text=*.txt;All=*.*;|||html")},
      {"Window.this.selectFile({mode: 'open-multiple', multiple: false})", {u"/tmp/d/a.html"}, "\"file:///tmp/d/a.html\"",
       with_flags("open", dialog_several_flags, "Select file:|All Files (*.*)=*.*;|||html")},
      {"Window.this.selectFile({mode: 'other', path: 'file:///tmp/d/my%20report.txt'})", {u"/tmp/d/my report.txt"},
       "\"file:///tmp/d/my%20report.txt\"",
       with_flags("open", dialog_open_flags, "Select file:|All Files (*.*)=*.*;|\\tmp\\d\\|my report.txt|html")},
      {"Window.this.selectFile({path: '/srv/a#1.htm'})", {u"/srv/a#1.htm"}, "\"file:///srv/a%231.htm\"",
       with_flags("open", dialog_open_flags, "Select file:|All Files (*.*)=*.*;|\\srv\\|a#1.htm|html")},
      {"Window.this.selectFile({mode: 'save'})", {}, "null",
       with_flags("save", dialog_save_flags, "Select file:|All Files (*.*)=*.*;|||html")},
      {"Window.this.selectFile({filter: ''})", {u"/tmp/unused"}, "null", ""},
  };
  for (auto& c : cases) {
    winapi_testing::clear_file_dialogs();
    winapi_testing::script_file_dialog_answer(c.answer);
    // JSON.stringify keeps the kinds of result apart: null for a cancelled dialog, a quoted string
    // for one file, a bracketed list for several.
    EXPECT_EQ(eval(("JSON.stringify(" + std::string(c.source) + ")").c_str()), c.result) << c.source;
    auto shown = winapi_testing::file_dialogs();
    // With no recorded dialog the text is empty, which is what the empty filter expects: its
    // scripted answer must not come out as a result.
    EXPECT_EQ(shown.empty() ? "" : request_text(shown[0]), c.request) << c.source;
    // The dialog has to belong to the page's own window.
    if (!shown.empty()) EXPECT_EQ(shown[0].owner, w->get_hwnd()) << c.source;
  }
}

TEST_F(WindowDialogs, SelectFolderAnsweredAndCancelled) {
  struct {
    const char* source;
    std::vector<std::u16string> answer;
    std::string result;
  } cases[] = {
      {"Window.this.selectFolder({path: 'file:///tmp', caption: 'Where'})", {u"/tmp/out"}, "\"file:///tmp/out\""},
      {"Window.this.selectFolder()", {}, "\"\""},
  };
  // Clearing on each pass means that the checks after the loop see the last case alone, the
  // cancelled call without arguments. That is why one request is expected there, with the default
  // title and not 'Where'. A cancelled folder dialog gives an empty string, unlike the null of
  // "selectFile".
  for (auto& c : cases) {
    winapi_testing::clear_file_dialogs();
    winapi_testing::script_file_dialog_answer(c.answer);
    EXPECT_EQ(eval(("JSON.stringify(" + std::string(c.source) + ")").c_str()), c.result) << c.source;
  }
  auto shown = winapi_testing::file_dialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, "folder");
  EXPECT_EQ(utf8_of(shown[0].title), "Select folder:");
  // Masked to the one flag that makes it a folder dialog, so other options may change without
  // failing the test.
  EXPECT_EQ(shown[0].flags & FOS_PICKFOLDERS, DWORD(FOS_PICKFOLDERS));
}

TEST_F(WindowDialogs, TheMembersOfAGoneWindowRefuse) {
  // The functions are taken off the window and later called on a plain object, which has no window
  // behind it; the refusal has to come before any dialog is requested.
  EXPECT_EQ(eval("var f = Window.this.selectFile, d = Window.this.selectFolder; [f.length, d.length].join()"), "1,1");
  EXPECT_EQ(eval("try { f.call({}) } catch (e) { e.message }"), "Window was deleted");
  EXPECT_EQ(eval("try { d.call({}) } catch (e) { e.message }"), "Window was deleted");
  EXPECT_TRUE(winapi_testing::file_dialogs().empty());
}

// A remote document never learns local paths: both dialogs answer as cancelled, unshown.
TEST_F(WindowDialogs, ARemoteDocumentIsAnsweredAsCancelled) {
  open_page("<html><body></body></html>", 300, 200, "http://example.test/page.htm");
  // An answer is scripted on purpose: if a dialog were shown after all, "selectFile" would have
  // this path to return instead of null.
  winapi_testing::script_file_dialog_answer({u"/tmp/d/a.html"});
  EXPECT_EQ(eval("JSON.stringify([Window.this.selectFile(), Window.this.selectFolder()])"), "[null,\"\"]");
  EXPECT_TRUE(winapi_testing::file_dialogs().empty());
}

}  // namespace
