// Shell items of existing files and folders, answering their names and their pictures: a
// picture file shows itself (unless only the icon is asked for), anything else its kind's icon.
// A picture that cannot be read fails rather than falling back, so that a caller can tell it
// from an icon.
#include <algorithm>
#include <cstring>
#include <string>

#include "com/ref_count.h"
#include "fileapi.h"
#include "ole.h"
#include "shell/item_pictures.h"
#include "shell/shell_items.h"
#include "shobjidl.h"
#include "wingdi.h"
#include "winerror.h"

// Turns a path into a COM object that gives its name and a bitmap. SHCreateItemFromParsingName
// reads the attributes, makes the item and asks it for the wanted interface; the item then works
// from that stored path and those attributes. GetImage first tries the file's own picture, turns
// to the icon only when told there is none, and copies the pixels into a new bitmap section.
const IID IID_IShellItemImageFactory = {0xBCC18B79, 0xBA16, 0x442F, {0x80, 0xC4, 0x8A, 0x59, 0xC3, 0x0C, 0x46, 0x3B}};
const IID IID_IShellItem = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

namespace winapi {
namespace {

class shell_item final : public IShellItemImageFactory, public IShellItem {
public:
  shell_item(std::u16string path, DWORD attributes) : path_(std::move(path)), attributes_(attributes) {}
  shell_item(const shell_item&) = delete;
  shell_item& operator=(const shell_item&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    IUnknown* face = nullptr;
    // Both bases derive from IUnknown, so one has to stand for it. Answering with the IShellItem
    // face each time keeps the pointer the same, as COM's identity rule demands.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IShellItem)) face = static_cast<IShellItem*>(this);
    else if (IsEqualIID(id, IID_IShellItemImageFactory)) face = static_cast<IShellItemImageFactory*>(this);
    return com::hand_out(face, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return references_.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return references_.release(this); }

  HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN kind, LPWSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    // The other name kinds are refused, with the output already null.
    if (kind != SIGDN_FILESYSPATH && kind != SIGDN_NORMALDISPLAY) return E_INVALIDARG;
    size_t slash = path_.find_last_of(u"/\\");
    // The normal display name is the part after the last separator: "C:\a\b.txt" gives "b.txt". A
    // path without a separator, or ending in one like "C:\", is given whole, since nothing would
    // be left to show.
    std::u16string text = kind == SIGDN_FILESYSPATH || slash == std::u16string::npos || slash + 1 == path_.size()
                              ? path_
                              : path_.substr(slash + 1);
    *name = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
    // On success the caller owns the text and frees it with CoTaskMemFree.
    if (!*name) return E_OUTOFMEMORY;
    std::memcpy(*name, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetImage(SIZE size, SIIGBF flags, HBITMAP* bitmap) override {
    if (!bitmap) return E_POINTER;
    *bitmap = nullptr;
    if (size.cx <= 0 || size.cy <= 0) return E_INVALIDARG;
    // The picture is fitted to a square on the shorter side: a request for 64 x 48 uses 48.
    int edge = int(std::min(size.cx, size.cy));
    icon_image picture;
    // S_FALSE stands for "no picture of its own" and leads to the icon. It remains in place when
    // reading is skipped, for folders and for SIIGBF_ICONONLY.
    HRESULT result = S_FALSE;
    if (!(flags & SIIGBF_ICONONLY) && !(attributes_ & FILE_ATTRIBUTE_DIRECTORY))
      result = read_fitted_picture(path_, edge, picture);
    if (FAILED(result)) return result;
    if (result == S_FALSE) {
      if (flags & SIIGBF_THUMBNAILONLY) return E_FAIL;
      item_icon(path_, attributes_, edge, picture);
    }
    *bitmap = top_down_section(picture);
    return *bitmap ? S_OK : E_OUTOFMEMORY;
  }

private:
  static HBITMAP top_down_section(const icon_image& picture) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // A negative height makes the first row the top one, so the rows can be copied in the order
    // they are stored.
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // At 32 bits a pixel the rows have no padding, so one copy of 4 bytes per pixel fills the
    // section.
    if (section && bits) std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * 4);
    return section;
  }

  com::ref_count references_;
  std::u16string path_;
  DWORD attributes_;
};

}  // namespace

IShellItem* shell::new_shell_item(std::u16string path, DWORD attributes) { return new shell_item(std::move(path), attributes); }

}  // namespace winapi

HRESULT SHCreateItemFromParsingName(PCWSTR path, IBindCtx*, REFIID interface_id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!path || !*path) return E_INVALIDARG;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return HRESULT_FROM_WIN32(GetLastError());
  IShellItem* item = winapi::shell::new_shell_item(path, attributes);
  HRESULT result = item->QueryInterface(interface_id, object);
  // Drops the reference from creation. After a successful query the caller's interface keeps the
  // item alive; after a failed one nothing does.
  item->Release();
  return result;
}
