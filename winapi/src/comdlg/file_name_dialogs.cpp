// GetOpenFileNameW and GetSaveFileNameW: the request is recorded and answered (comdlg/
// dialog_requests.h), and the answer written into the caller's buffers as the explorer-style
// dialogs write it. A buffer too small for the answer fails with FNERR_BUFFERTOOSMALL and its
// first character holding the size needed.
#include <algorithm>

#include "base/text.h"
#include "commdlg.h"
#include "comdlg/dialog_requests.h"
#include "comdlg/selection_notice.h"
#include "comdlg/selection_text.h"

namespace winapi::comdlg {
namespace {

// Turns the caller's OPENFILENAMEW into a dialog_request, passes it to ask and writes the chosen
// paths back. Both exported functions run through run_dialog and differ only in the kind. The
// error is kept per thread, so CommDlgExtendedError has to be called on the thread that ran the
// dialog; PrintDlgW reports through the same value.
thread_local DWORD last_dialog_error = 0;

std::u16string text_of(LPCWSTR text) { return text ? std::u16string(text, wide_length(text)) : std::u16string(); }

// Pairs of description and patterns, each ending with a NUL, up to an empty description.
std::vector<std::pair<std::u16string, std::u16string>> filters_of(LPCWSTR list) {
  std::vector<std::pair<std::u16string, std::u16string>> filters;
  // For "Text\0*.txt\0\0" the first pass stores one pair and leaves list on the last NUL, which
  // ends the loop.
  while (list && *list) {
    std::u16string description = text_of(list);
    list += description.size() + 1;
    std::u16string patterns = text_of(list);
    if (patterns.empty()) break;  // a description without patterns ends the list
    list += patterns.size() + 1;
    filters.emplace_back(std::move(description), std::move(patterns));
  }
  return filters;
}

dialog_request request_of(const OPENFILENAMEW& ofn, dialog_kind kind) {
  dialog_request r;
  r.owner = ofn.hwndOwner;
  r.kind = kind;
  r.flags = ofn.Flags;
  r.title = text_of(ofn.lpstrTitle);
  r.filters = filters_of(ofn.lpstrFilter);
  r.folder = text_of(ofn.lpstrInitialDir);
  // The search stops at nMaxFile, so a buffer without a NUL is taken whole and not read past its
  // end.
  if (ofn.lpstrFile && ofn.nMaxFile) r.file_name = std::u16string(ofn.lpstrFile, std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0'));
  r.extension = text_of(ofn.lpstrDefExt);
  return r;
}

void write_title(OPENFILENAMEW& ofn, const selection_text& selection) {
  if (!ofn.lpstrFileTitle || !ofn.nMaxFileTitle) return;
  std::u16string name = selection.text.substr(selection.name_offset);
  // Ends the name at its first NUL, then cuts it to leave room for the terminator: with
  // nMaxFileTitle 5, "report.txt" becomes "repo". The cut is not reported as an error.
  name.resize(std::min<size_t>(std::char_traits<char16_t>::length(name.c_str()), ofn.nMaxFileTitle - 1));
  std::copy(name.begin(), name.end(), ofn.lpstrFileTitle);
  ofn.lpstrFileTitle[name.size()] = u'\0';
}

BOOL fail_with(DWORD error) {
  last_dialog_error = error;
  return FALSE;
}

BOOL run_dialog(LPOPENFILENAMEW ofn, dialog_kind kind) {
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEW)) return fail_with(CDERR_STRUCTSIZE);
  if (!ofn->lpstrFile || !ofn->nMaxFile) return fail_with(CDERR_INITIALIZATION);
  // Cleared before the dialog, so that FALSE with error 0 means a cancel and not an older failure.
  last_dialog_error = 0;
  std::vector<std::u16string> paths = ask(request_of(*ofn, kind));
  if (paths.empty()) return FALSE;
  bool multiple = kind == dialog_kind::open && (ofn->Flags & OFN_ALLOWMULTISELECT);
  selection_text selection = selection_text_of(paths, multiple, text_of(ofn->lpstrDefExt));
  if (selection.text.empty()) return fail_with(FNERR_INVALIDFILENAME);
  // The hook runs before the size check and gets the caller's own structure: a larger buffer it
  // puts into lpstrFile and nMaxFile is the one checked and filled below.
  if ((ofn->Flags & OFN_ENABLEHOOK) && (ofn->Flags & OFN_EXPLORER) && ofn->lpfnHook) tell_hook_of_selection(*ofn, selection);
  if (selection.text.size() > ofn->nMaxFile) {
    // One char16_t carries the size, so 70000 is given as 65535; nMaxFile was checked to be
    // nonzero, so this element exists.
    ofn->lpstrFile[0] = char16_t(std::min<size_t>(selection.text.size(), 0xFFFF));
    return fail_with(FNERR_BUFFERTOOSMALL);
  }
  // No NUL is added here: the text brings its own terminators, and its size counts them.
  std::copy(selection.text.begin(), selection.text.end(), ofn->lpstrFile);
  ofn->nFileOffset = WORD(std::min<size_t>(selection.name_offset, 0xFFFF));
  ofn->nFileExtension = WORD(std::min<size_t>(selection.extension_offset, 0xFFFF));
  write_title(*ofn, selection);
  return TRUE;
}

}  // namespace

void set_dialog_error(DWORD error) { last_dialog_error = error; }

}  // namespace winapi::comdlg

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return winapi::comdlg::run_dialog(ofn, winapi::comdlg::dialog_kind::open); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return winapi::comdlg::run_dialog(ofn, winapi::comdlg::dialog_kind::save); }
DWORD CommDlgExtendedError() { return winapi::comdlg::last_dialog_error; }
