// The item dialog of opening a file or picking a folder (FOS_PICKFOLDERS): its options, title
// and default folder make the request, Show has it answered, GetResult gives the first path
// chosen as a shell item.
#include "comdlg/file_open_dialog.h"

#include "base/text.h"
#include "com/object.h"
#include "comdlg/dialog_requests.h"
#include "fileapi.h"
#include "ole.h"
#include "shell/shell_items.h"
#include "shobjidl.h"

// The setters only store values; Show copies them into one request and blocks until it is
// answered, so they count only when called before it. GetResult builds its shell item from the
// path that Show stored, and so needs a Show that succeeded. The fields have no lock of their own.
const CLSID CLSID_FileOpenDialog = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
const IID IID_IFileOpenDialog = {0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
const IID IID_IFileDialog = {0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};
const IID IID_IModalWindow = {0xB4DB1657, 0x70D7, 0x485E, {0x8E, 0x3E, 0x6F, 0xCB, 0x5A, 0x5C, 0x18, 0x02}};

namespace winapi::comdlg {
namespace {

class file_open_dialog final : public com::object<IFileOpenDialog, IID_IFileOpenDialog, IID_IFileDialog, IID_IModalWindow> {
 public:
  HRESULT STDMETHODCALLTYPE Show(HWND owner) override {
    dialog_request request;
    request.owner = owner;
    request.kind = options_ & FOS_PICKFOLDERS ? dialog_kind::folder : dialog_kind::open;
    // These are FOS_ bits in a field that the file name dialogs fill with OFN_ bits. The chooser
    // tests OFN_ALLOWMULTISELECT, which has the same value, 0x200, as FOS_ALLOWMULTISELECT.
    request.flags = options_;
    request.title = title_;
    request.folder = default_folder_;
    std::vector<std::u16string> paths = ask(request);
    // No paths means a cancel, but also that no chooser could be shown; the caller sees the same
    // error for both.
    if (paths.empty()) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    result_ = paths.front();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) override {
    options_ = options;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* options) override {
    if (!options) return E_POINTER;
    *options = options_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem* folder) override {
    if (!folder) return E_INVALIDARG;
    LPWSTR path = nullptr;
    HRESULT result = folder->GetDisplayName(SIGDN_FILESYSPATH, &path);
    if (FAILED(result)) return result;
    // The display name is memory the callee allocated for us, so it is copied before being freed.
    default_folder_ = path;
    CoTaskMemFree(path);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) override {
    // A null title clears an earlier one.
    title_ = title ? std::u16string(title, wide_length(title)) : std::u16string();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    // Still empty until a Show has brought back a path.
    if (result_.empty()) return E_UNEXPECTED;
    *item = shell::new_shell_item(result_, GetFileAttributesW(result_.c_str()));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ClearClientData() override { return S_OK; }

 private:
  // GetOptions reports these until SetOptions is called, which replaces the whole set; to add one
  // flag, a caller reads the options first and passes them back with it.
  FILEOPENDIALOGOPTIONS options_ = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR;
  std::u16string title_, default_folder_, result_;
};

}  // namespace

HRESULT create_file_open_dialog(IUnknown** object) {
  *object = static_cast<IFileOpenDialog*>(new file_open_dialog());
  return S_OK;
}

}  // namespace winapi::comdlg
