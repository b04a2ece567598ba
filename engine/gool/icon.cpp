// Shell file icons. The shell's image lists come from shell32's function at ordinal 727,
// bound on first use through the lazily bound functions' loader, so that a system without it
// leaves every list empty.
#include "gool/icon.h"

#include <uv.h>

#include <mutex>

#include "commctrl.h"
#include "commoncontrols.h"
#include "gool/bitmap.h"
#include "tool/text/text_ops.h"
#include "tool/unicode/wildcard.h"
#include "windows.h"

namespace gool::icon {
namespace {

using get_image_list_fn = HRESULT (*)(int, REFIID, void**);

get_image_list_fn get_image_list_function() {
  static get_image_list_fn function = nullptr;
  static std::once_flag once;
  // Runs once per process, so a failed load or lookup is not retried and the pointer stays null
  // for later callers. The library handle is static and is not closed, which keeps the stored
  // address valid.
  std::call_once(once, [] {
    static uv_lib_t shell32;
    if (uv_dlopen("shell32.dll", &shell32) != 0) return;
    void* address = nullptr;
    // The ordinal travels in the name argument: Windows reads a name pointer whose value fits in
    // 16 bits as an ordinal, not as a string.
    if (uv_dlsym(&shell32, reinterpret_cast<const char*>(uintptr_t(727)), &address) == 0)
      function = reinterpret_cast<get_image_list_fn>(address);
  });
  return function;
}

// Attributes for the shell's answer by name: "." a folder, ".." a device, else a file.
DWORD attributes_by_name(const tool::ustring& path, DWORD folder, DWORD device) {
  tool::wchars p(path.c_str(), path.length());
  if (p == tool::wchars(u".")) return folder;
  if (p == tool::wchars(u"..")) return device;
  return FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

file_icon_list::file_icon_list(int size_code) {
  // Without the function or on a failed call the list stays null, and create then returns null for
  // each name.
  if (get_image_list_fn get = get_image_list_function())
    if (FAILED(get(size_code, IID_IImageList, reinterpret_cast<void**>(&image_list_)))) image_list_ = nullptr;
}

file_icon_list::~file_icon_list() {
  if (image_list_) image_list_->Release();
}

tool::handle<bitmap> file_icon_list::create(tool::wchars name, int flag) {
  tool::auto_lock guard(lock_);
  if (!image_list_) return nullptr;
  tool::ustring path(name);
  path.replace_char(u'/', u'\\');
  // With flag 0 the shell answers from the name and attributes alone, without touching the file.
  UINT flags = SHGFI_SYSICONINDEX | (flag == 0 ? SHGFI_USEFILEATTRIBUTES : 0);
  DWORD attributes;
  // Matched after the slashes are turned: "C:/a.txt" is looked up on disk as "C:\a.txt", while
  // ".txt" goes to the other branch.
  if (tool::matches_wildcard(path, u"?:*")) {
    attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // A path that can't be queried falls back to an answer by name, even when flag is not 0.
      flags |= SHGFI_USEFILEATTRIBUTES;
      attributes = attributes_by_name(path, FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DEVICE);
    }
  } else {
    attributes = attributes_by_name(path, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY,
                                    FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DEVICE);
  }
  SHFILEINFOW info{};
  // Only an index is requested, so there is no icon handle to destroy; the system image lists
  // share their indices across sizes.
  if (!SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info, flags)) return nullptr;
  HIMAGELIST list = reinterpret_cast<HIMAGELIST>(image_list_);
  // The small icon size serves as the starting value in case the list reports none.
  int cx = GetSystemMetrics(SM_CXSMICON), cy = cx;
  ImageList_GetIconSize(list, &cx, &cy);
  tool::handle<bitmap> result = bitmap::from_image_list(size{cx, cy}, list, info.iIcon);
  if (result) result->url = tool::to_utf8_bom(path, false);
  return result;
}

}  // namespace gool::icon
