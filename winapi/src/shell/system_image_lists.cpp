// The system image lists as static objects whose icon sizes scale with the screen's resolution and
// whose pictures are the file-type icons, and the shell entry point that hands them out.
#include "shell/system_image_lists.h"

#include "comctl/image_list_object.h"
#include "gdi/screen.h"
#include "shell/file_icons.h"
#include "shellapi.h"
#include "winerror.h"

namespace winapi {
namespace {

class system_list final : public image_list_object {
public:
  explicit system_list(int size_at_96_dpi) : size_(size_at_96_dpi) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IImageList) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Sizes follow the screen's resolution, as the shell's lists do.
  int icon_size() const override {
    int dpi = current_screen_dpi().x;
    return dpi > 0 ? size_ * dpi / 96 : size_;
  }
  const icon_image* picture(int i) override { return file_icon_picture(i, icon_size()); }

private:
  int size_;
};

system_list lists[] = {system_list(32), system_list(16), system_list(48), system_list(16), system_list(256)};

}  // namespace

HIMAGELIST system_image_list(int size_code) {
  if (size_code < SHIL_LARGE || size_code > SHIL_JUMBO) return nullptr;
  return reinterpret_cast<HIMAGELIST>(static_cast<image_list_object*>(&lists[size_code]));
}

}  // namespace winapi

HRESULT SHGetImageList(int image_list, REFIID interface_id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  HIMAGELIST list = winapi::system_image_list(image_list);
  if (!list) return E_INVALIDARG;
  return winapi::image_list_object::from(list)->QueryInterface(interface_id, object);
}
