// The shell's item pictures: a path the shell has no item for, or a picture it cannot make,
// leaves the slot as it was.
#include "platform/windows/shell_image_task.h"

#include <ole.h>
#include <shobjidl.h>
#include <windows.h>

#include "platform/windows/system_functions.h"
#include "tool/async/dispatch.h"

namespace mswin {

void extract_shell_image(tool::wchars path, int size, tool::handle<gool::bitmap>& slot) {
  tool::ustring name(path);
  name.replace_char(u'/', u'\\');
  OleInitialize(nullptr);
  SIIGBF flags = SIIGBF_RESIZETOFIT;
  if (size == 0) {
    size = GetSystemMetrics(SM_CXSMICON);
    flags = SIIGBF_ICONONLY;
  }
  auto& create_item = system_functions::sh_create_item_from_parsing_name();
  if (!create_item.bind()) {
    slot = nullptr;
    return;
  }
  IShellItemImageFactory* factory = nullptr;
  if (FAILED(create_item(name.c_str(), nullptr, IID_IShellItemImageFactory, reinterpret_cast<void**>(&factory)))) {
    slot = nullptr;
    return;
  }
  HBITMAP bitmap = nullptr;
  if (SUCCEEDED(factory->GetImage(SIZE{size, size}, flags, &bitmap)) && bitmap) {
    slot = new gool::bitmap(bitmap, true);
    DeleteObject(bitmap);
  }
  factory->Release();
}

shell_image_task::shell_image_task(tool::wchars path, int size, load_file_thumbnail_callback* receiver)
    : tool::async::task(tool::async::dispatch::current()), path_(path), size_(size), receiver_(receiver) {
  // Bound here, on the creating thread, so that pool threads only read the binding.
  system_functions::sh_create_item_from_parsing_name().bind();
}

void shell_image_task::run() {
  tool::handle<gool::bitmap> picture;
  extract_shell_image(path_.to_slice(), size_, picture);
  if (receiver_) receiver_->on_thumbnail(picture);
}

}  // namespace mswin
