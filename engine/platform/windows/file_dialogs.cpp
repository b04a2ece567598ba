// The view's file and folder dialogs over the system's: the open and save dialogs with the
// explorer's look, and for folders the item dialog in folder-picking mode, else the older
// folder browser. Each runs modally on the window's thread with the window as owner.
//
// A multiple selection can outgrow any fixed file buffer, and a buffer too small loses the
// choice: the dialog's hook hears of the selection first and gives a buffer its size.
#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "platform/windows/file_dialog_text.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {
namespace {

constexpr DWORD file_buffer_size = 2601, file_title_size = 256;
constexpr UINT folder_browser_flags = BIF_BROWSEINCLUDEURLS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;

// The characters a selection needs: the folder and the quoted names, each answered with its
// NUL, hold the folder, every name and their NULs.
DWORD selection_size(HWND dialog) {
  LRESULT folder = SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
  LRESULT names = SendMessageW(dialog, CDM_GETSPEC, 0, 0);
  return folder < 0 || names < 0 ? 0 : DWORD(folder + names + 1);
}

UINT_PTR CALLBACK growing_hook(HWND hook_window, UINT message, WPARAM, LPARAM l) {
  if (message != WM_NOTIFY) return 0;
  auto* notice = reinterpret_cast<OFNOTIFYW*>(l);
  if (notice->hdr.code != CDN_SELCHANGE) return 0;
  DWORD needed = selection_size(GetParent(hook_window));
  OPENFILENAMEW& ofn = *notice->lpOFN;
  if (needed <= ofn.nMaxFile) return 0;
  auto& buffer = *reinterpret_cast<tool::array<char16_t>*>(ofn.lCustData);
  if (!buffer.resize(needed)) return 0;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = needed;
  return 0;
}

DWORD file_dialog_flags(int mode) {
  DWORD flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (mode == 1) flags |= OFN_ALLOWMULTISELECT | OFN_ENABLEHOOK;
  if (mode == 2) flags |= OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  return flags;
}

void forward_slashes(tool::ustring& path) { path.replace_char(u'\\', u'/'); }

// The item dialog picking a folder; false when it cannot be made (then the browser is asked).
bool can_make_item_dialog(IFileOpenDialog*& dialog) {
  dialog = nullptr;
  if (!system_functions::sh_create_item_from_parsing_name().bind()) return false;
  return SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                    reinterpret_cast<void**>(&dialog)));
}

bool pick_with_item_dialog(IFileOpenDialog* dialog, HWND owner, tool::wchars caption, tool::ustring& path) {
  FILEOPENDIALOGOPTIONS options = 0;
  if (FAILED(dialog->GetOptions(&options)) || FAILED(dialog->SetOptions(options | FOS_PICKFOLDERS))) return false;
  tool::ustring title(caption);
  dialog->SetTitle(title.c_str());
  if (!path.is_empty()) {
    dialog->ClearClientData();
    IShellItem* folder = nullptr;
    if (SUCCEEDED(system_functions::sh_create_item_from_parsing_name()(path.c_str(), nullptr, IID_IShellItem,
                                                                       reinterpret_cast<void**>(&folder)))) {
      dialog->SetDefaultFolder(folder);
      folder->Release();
    }
  }
  IShellItem* chosen = nullptr;
  if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResult(&chosen))) return false;
  LPWSTR name = nullptr;
  HRESULT named = chosen->GetDisplayName(SIGDN_FILESYSPATH, &name);
  chosen->Release();
  if (FAILED(named)) return false;
  path = tool::ustring(name);
  forward_slashes(path);
  CoTaskMemFree(name);
  return true;
}

bool pick_with_browser(HWND owner, tool::wchars caption, tool::ustring& path) {
  char16_t display_name[MAX_PATH] = {};
  tool::ustring title(caption);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pszDisplayName = display_name;
  info.lpszTitle = title.c_str();
  info.ulFlags = folder_browser_flags;
  PIDLIST_ABSOLUTE list = SHBrowseForFolderW(&info);
  if (!list) return false;
  char16_t chosen[MAX_PATH] = {};
  bool found = display_name[0] && SHGetPathFromIDListW(list, chosen);
  CoTaskMemFree(list);
  if (!found) return false;
  path = tool::ustring(chosen);
  forward_slashes(path);
  return true;
}

}  // namespace

tool::array<tool::ustring> window::show_file_dialog(int mode, tool::wchars caption, tool::wchars path,
                                                    const char16_t* default_extension, tool::wchars filter) {
  tool::ustring initial(path);
  initial.replace_char(u'/', u'\\');
  tool::array<char16_t> filters = system_filter(filter);
  initial_path start = split_initial_path(initial);
  tool::array<char16_t> file(file_buffer_size);
  std::copy(start.name.to_slice().begin(), start.name.to_slice().end(), file.data());
  char16_t file_title[file_title_size] = {};
  tool::ustring title(caption);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd;
  ofn.hInstance = GetModuleHandleW(nullptr);
  ofn.lpstrFilter = filters.data();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = file_buffer_size;
  ofn.lpstrFileTitle = file_title;
  ofn.nMaxFileTitle = file_title_size;
  ofn.lpstrDefExt = default_extension;
  ofn.lpstrInitialDir = start.folder.c_str();
  ofn.lpstrTitle = title.is_empty() ? nullptr : title.c_str();
  ofn.Flags = file_dialog_flags(mode);
  ofn.lpfnHook = growing_hook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&file);
  BOOL chosen = mode == 2 ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!chosen) return {};
  return chosen_paths(tool::wchars(ofn.lpstrFile, ofn.nMaxFile), mode == 1);
}

bool window::show_folder_dialog(tool::wchars caption, tool::ustring& path) {
  tool::ustring start(path);
  start.replace_char(u'/', u'\\');
  IFileOpenDialog* dialog = nullptr;
  if (!can_make_item_dialog(dialog)) {
    if (!pick_with_browser(hwnd, caption, start)) return false;
    path = start;
    return true;
  }
  bool picked = pick_with_item_dialog(dialog, hwnd, caption, start);
  dialog->Release();
  if (picked) path = start;
  return picked;
}

}  // namespace mswin
