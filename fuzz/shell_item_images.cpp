// Shell item pictures of files of any content: read as a picture when they look like one, then
// shrunk into squares of a few sizes, or else shown as an icon. The bytes are an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "shobjidl.h"
#include "windows.h"

namespace {

struct item_memory_file {
  item_memory_file() {
    for (char c : "/proc/self/fd/" + std::to_string(fd)) path += char16_t(c);
  }
  int fd = memfd_create("picture", 0);
  std::u16string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static item_memory_file file;
  if (ftruncate(file.fd, 0) != 0 || pwrite(file.fd, data, size, 0) != ssize_t(size)) return 0;
  IShellItemImageFactory* item = nullptr;
  if (FAILED(SHCreateItemFromParsingName(file.path.c_str(), nullptr, IID_IShellItemImageFactory, reinterpret_cast<void**>(&item))))
    return 0;
  for (int edge : {1, 7, 48}) {
    HBITMAP bitmap = nullptr;
    if (SUCCEEDED(item->GetImage(SIZE{edge, edge}, SIIGBF_RESIZETOFIT, &bitmap))) DeleteObject(bitmap);
  }
  item->Release();
  return 0;
}
