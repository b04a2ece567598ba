// The open and save dialogs, the item dialog and the folder browser, answered through the
// testing API: what each records of its request and what it writes of the answer.
#include <gtest/gtest.h>

#include <windows.h>

#include "commdlg.h"
#include "shlobj.h"
#include "shobjidl.h"
#include "support/temp_folder.h"
#include "winapi_testing.h"

namespace {

// ASCII text with each NUL shown as '|'.
std::string nul_marked(const std::u16string& s) {
  // A std::u16string is shown whole, with the zeros inside it. A plain array or pointer is
  // converted at the call and ends at its first zero, so nul_marked(file) differs for the two
  // kinds of file in these tests. Anything outside ASCII becomes '?'.
  std::string out;
  for (char16_t c : s) out += c == 0 ? '|' : c < 0x80 ? char(c) : '?';
  return out;
}

// Widens byte by byte, which is right for ASCII alone.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::vector<std::u16string> wide_paths(std::initializer_list<const char*> paths) {
  std::vector<std::u16string> out;
  for (const char* p : paths) out.push_back(wide(p));
  return out;
}

// Scripted answers and recorded requests live in the testing API, outside the fixture, so they are
// cleared on both sides of a test to keep one test's dialogs out of the next one's counts.
class FileDialogs : public testing::Test {
 protected:
  void SetUp() override { winapi_testing::clear_file_dialogs(); }
  void TearDown() override { winapi_testing::clear_file_dialogs(); }
};

TEST_F(FileDialogs, OpenRecordsTheRequest) {
  char16_t file[64] = u"report.txt";
  char16_t title[16] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = reinterpret_cast<HWND>(0x1234);
  // The filter is a run of label and pattern pairs, each string ended by a zero. The literal's own
  // closing zero adds the empty string that ends the list.
  ofn.lpstrFilter = u"Text\0*.txt;*.md\0All\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = 64;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = 16;
  ofn.lpstrInitialDir = u"C:\\data\\";
  ofn.lpstrTitle = u"Pick";
  ofn.lpstrDefExt = u"txt";
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  // The answer is scripted before the call, because the dialog returns with it instead of waiting
  // for a user.
  winapi_testing::script_file_dialog_answer(wide_paths({"/tmp/d/notes.md"}));
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  auto dialogs = winapi_testing::file_dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  const auto& d = dialogs[0];
  EXPECT_EQ(d.owner, ofn.hwndOwner);
  EXPECT_EQ(d.kind, "open");
  EXPECT_EQ(d.flags, DWORD(OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR));
  EXPECT_EQ(nul_marked(d.title), "Pick");
  ASSERT_EQ(d.filters.size(), 2u);
  EXPECT_EQ(nul_marked(d.filters[0].first) + "=" + nul_marked(d.filters[0].second), "Text=*.txt;*.md");
  EXPECT_EQ(nul_marked(d.filters[1].first) + "=" + nul_marked(d.filters[1].second), "All=*.*");
  EXPECT_EQ(nul_marked(d.folder), "C:\\data\\");
  EXPECT_EQ(nul_marked(d.file_name), "report.txt");
  EXPECT_EQ(nul_marked(d.extension), "txt");
  // The buffer works both ways: it held the suggested name recorded above and now holds the chosen
  // path.
  EXPECT_EQ(nul_marked(file), "/tmp/d/notes.md");
  // Both offsets count characters from the start of the path: "/tmp/d/" has 7, so the name starts
  // at 7, and "notes." has 6 more, so the extension starts at 13.
  EXPECT_EQ(ofn.nFileOffset, 7);
  EXPECT_EQ(ofn.nFileExtension, 13);
  EXPECT_EQ(nul_marked(title), "notes.md");
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogs, AnswersAsTheBufferTakesThem) {
  struct {
    const char* name;
    bool save;
    DWORD flags;
    std::vector<std::u16string> answer;
    // The buffer size told to the dialog, in characters with the closing zero. "/tmp/d/a.txt"
    // needs 12 + 1 = 13, so the last case's 12 is one too few. The first unit of the buffer then
    // receives the needed size, 13, which nul_marked shows as "\r".
    DWORD size;
    BOOL result;
    DWORD error;
    std::string buffer;  // up to the list's end
  } cases[] = {
      {"one file", false, 0, wide_paths({"/tmp/d/a.txt"}), 64, TRUE, 0, "/tmp/d/a.txt|"},
      {"default extension", true, 0, wide_paths({"/tmp/d/report"}), 64, TRUE, 0, "/tmp/d/report.txt|"},
      {"own extension kept", true, 0, wide_paths({"/tmp/d/report.md"}), 64, TRUE, 0, "/tmp/d/report.md|"},
      {"folder then names", false, OFN_ALLOWMULTISELECT, wide_paths({"/tmp/d/a", "/tmp/d/b.txt", "/tmp/d/c"}), 64, TRUE, 0,
       "/tmp/d|a|b.txt|c||"},
      {"one of several is a full path", false, OFN_ALLOWMULTISELECT, wide_paths({"/tmp/d/a"}), 64, TRUE, 0, "/tmp/d/a.txt||"},
      {"names in the root", false, OFN_ALLOWMULTISELECT, wide_paths({"/a", "/b"}), 64, TRUE, 0, "/|a|b||"},
      {"several folders", false, OFN_ALLOWMULTISELECT, wide_paths({"/tmp/d/a", "/tmp/e/b"}), 64, FALSE,
       FNERR_INVALIDFILENAME, ""},
      {"names without a folder", false, OFN_ALLOWMULTISELECT, wide_paths({"a", "b"}), 64, FALSE, FNERR_INVALIDFILENAME, ""},
      {"cancelled", false, 0, {}, 64, FALSE, 0, ""},
      {"buffer too small", false, 0, wide_paths({"/tmp/d/a.txt"}), 12, FALSE, FNERR_BUFFERTOOSMALL, "\r"},
  };
  for (auto& c : cases) {
    winapi_testing::script_file_dialog_answer(c.answer);
    // The real buffer has 64 units in all cases, whatever size the dialog is told.
    std::u16string file(64, u'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = c.size;
    // The default extension is in force throughout. It is added to a single path that has none,
    // also under OFN_ALLOWMULTISELECT, while the names of a list of several stay as answered.
    ofn.lpstrDefExt = u"txt";
    ofn.Flags = OFN_EXPLORER | c.flags;
    EXPECT_EQ(c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn), c.result) << c.name;
    // A cancelled dialog and a failed one both return FALSE; the extended error is 0 for the first
    // and a code for the second.
    EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
    std::string written = nul_marked(file);
    // Compares the start of the buffer, as far as the expected text goes.
    EXPECT_EQ(written.substr(0, c.buffer.size()), c.buffer) << c.name;
  }
  // Ten dialogs are recorded in the table's order: the cancelled and failed ones count too,
  // because their request was good and the answer was at fault.
  std::vector<std::string> kinds;
  for (const auto& d : winapi_testing::file_dialogs()) kinds.push_back(d.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"open", "save", "save", "open", "open", "open", "open", "open", "open", "open"}));
}

TEST_F(FileDialogs, RefusesAWrongStructure) {
  char16_t file[8] = {};
  OPENFILENAMEW ofn{};
  // A size that differs from the structure's own is refused before a dialog is recorded, which the
  // empty list below shows.
  ofn.lStructSize = sizeof ofn - 4;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 8;
  // Pins the structure's size in the 64-bit layout.
  EXPECT_EQ(sizeof(OPENFILENAMEW), 152u);
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
  EXPECT_TRUE(winapi_testing::file_dialogs().empty());
}

// The hook asks the dialog for the folder and the names, and gives a buffer that holds them.
std::u16string grown;

// An Explorer-style hook receives a child window of the dialog, so the CDM_ messages go to its
// parent. On a change of selection it measures the folder and the names, then points the caller's
// structure at a larger buffer before the dialog writes its answer.
UINT_PTR CALLBACK growing_hook(HWND hook_window, UINT message, WPARAM, LPARAM l) {
  if (message != WM_NOTIFY) return 0;
  auto* notice = reinterpret_cast<OFNOTIFYW*>(l);
  if (notice->hdr.code != CDN_SELCHANGE) return 0;
  HWND dialog = GetParent(hook_window);
  // With no buffer given, both messages return the length they need.
  LRESULT folder = SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
  LRESULT spec = SendMessageW(dialog, CDM_GETSPEC, 0, 0);
  // The length counts the closing zero: two quoted names of 7 characters, a space and the zero
  // make 16, and the zero is the '|' expected below.
  std::u16string names(size_t(spec), u'\0');
  SendMessageW(dialog, CDM_GETSPEC, names.size(), reinterpret_cast<LPARAM>(names.data()));
  EXPECT_EQ(nul_marked(names), "\"a.txt\" \"b.txt\"|");
  // The folder's and names' lengths are added with 2 spare for closing zeros. The names are
  // measured with their quotes, which the final list does without, so the sum is more than enough.
  grown.assign(size_t(folder + spec + 2), u'\0');
  // grown lives outside the hook because the dialog writes into it after the hook has returned,
  // and the test reads it after that.
  notice->lpOFN->lpstrFile = grown.data();
  notice->lpOFN->nMaxFile = DWORD(grown.size());
  return 0;
}

TEST_F(FileDialogs, AHookGrowsTheBufferToTheSelection) {
  char16_t small[4] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = small;
  // Four units cannot hold the answer; the call succeeds because the hook replaces the buffer.
  ofn.nMaxFile = 4;
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK;
  ofn.lpfnHook = growing_hook;
  winapi_testing::script_file_dialog_answer(wide_paths({"/tmp/long/folder/a.txt", "/tmp/long/folder/b.txt"}));
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(ofn.lpstrFile, grown.data());
  // The list takes 30 units: 16 for the folder, 5 for each name, a zero after each of the three
  // and one to end the list. The rest of the buffer keeps its zeros.
  EXPECT_EQ(nul_marked(grown), "/tmp/long/folder|a.txt|b.txt||" + std::string(grown.size() - 30, '|'));
}

TEST_F(FileDialogs, ItemDialogPicksAFolder) {
  winapi_test::temp_folder folder;
  IFileOpenDialog* dialog = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                             reinterpret_cast<void**>(&dialog)),
            S_OK);
  FILEOPENDIALOGOPTIONS options = 0;
  ASSERT_EQ(dialog->GetOptions(&options), S_OK);
  EXPECT_EQ(options, DWORD(FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR));
  // The new option is added to those read, since SetOptions replaces the whole set.
  ASSERT_EQ(dialog->SetOptions(options | FOS_PICKFOLDERS), S_OK);
  dialog->SetTitle(u"Where?");
  IShellItem* start = nullptr;
  ASSERT_EQ(SHCreateItemFromParsingName(folder.wide().c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&start)), S_OK);
  EXPECT_EQ(dialog->SetDefaultFolder(start), S_OK);
  // The test gives up its own reference before the dialog is shown; the folder must still be in
  // the recorded request.
  start->Release();

  winapi_testing::script_file_dialog_answer({u"D:\\work\\out"});
  HWND owner = reinterpret_cast<HWND>(0x42);
  ASSERT_EQ(dialog->Show(owner), S_OK);
  IShellItem* result = nullptr;
  ASSERT_EQ(dialog->GetResult(&result), S_OK);
  LPWSTR name = nullptr;
  // The name is allocated for the caller, who frees it with CoTaskMemFree; name is then used again
  // for the second form.
  ASSERT_EQ(result->GetDisplayName(SIGDN_FILESYSPATH, &name), S_OK);
  EXPECT_EQ(nul_marked(name), "D:\\work\\out");
  CoTaskMemFree(name);
  // The file system form is the full path, and the display form is its last part.
  ASSERT_EQ(result->GetDisplayName(SIGDN_NORMALDISPLAY, &name), S_OK);
  EXPECT_EQ(nul_marked(name), "out");
  CoTaskMemFree(name);
  result->Release();

  // An empty answer plays the user's cancel, which Show reports as a failing HRESULT and not as
  // S_OK without a result.
  winapi_testing::script_file_dialog_answer({});
  EXPECT_EQ(dialog->Show(owner), HRESULT_FROM_WIN32(ERROR_CANCELLED));
  dialog->Release();
  auto dialogs = winapi_testing::file_dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].kind, "folder");
  EXPECT_EQ(dialogs[0].owner, owner);
  // The other options may be set as well, so only this bit is compared.
  EXPECT_EQ(dialogs[0].flags & FOS_PICKFOLDERS, DWORD(FOS_PICKFOLDERS));
  EXPECT_EQ(nul_marked(dialogs[0].title), "Where?");
  EXPECT_EQ(dialogs[0].folder, folder.wide());
}

TEST_F(FileDialogs, FolderBrowserAnswersAnItemList) {
  // BROWSEINFOW has no field for this buffer's size; it must have room for MAX_PATH characters.
  char16_t display[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.lpszTitle = u"Folder";
  info.ulFlags = BIF_BROWSEINCLUDEURLS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
  info.pszDisplayName = display;
  winapi_testing::script_file_dialog_answer({u"/tmp/out"});
  PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
  ASSERT_NE(list, nullptr);
  // The display buffer gets the folder's name alone; the full path has to be asked from the item
  // list.
  EXPECT_EQ(nul_marked(display), "out");
  char16_t path[MAX_PATH] = {};
  EXPECT_TRUE(SHGetPathFromIDListW(list, path));
  EXPECT_EQ(nul_marked(path), "/tmp/out");
  // The item list belongs to the caller, who frees it after use.
  CoTaskMemFree(list);

  winapi_testing::script_file_dialog_answer({});
  // A cancelled browser gives a null list, so there is nothing to free, but it is still recorded
  // as the second dialog.
  EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
  auto dialogs = winapi_testing::file_dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].kind, "browse");
  EXPECT_EQ(dialogs[0].flags, DWORD(BIF_BROWSEINCLUDEURLS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX));
  EXPECT_EQ(nul_marked(dialogs[0].title), "Folder");
}

}  // namespace
