// Cursor files (.cur, .ico, .ani) through the layer's loader, then read back and drawn as the
// engine does. The bytes are handed over as an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "windows.h"

namespace {

struct memory_file {
  int fd = memfd_create("cursor", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);
};

void draw(HCURSOR cursor) {
  ICONINFO info{};
  if (GetIconInfo(cursor, &info)) {
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, section);
  for (UINT flags : {DI_NORMAL, DI_MASK}) DrawIconEx(dc, -3, 2, cursor, 0, 0, 3, nullptr, flags);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(section);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static memory_file file;
  if (ftruncate(file.fd, 0) != 0 || pwrite(file.fd, data, size, 0) != ssize_t(size)) return 0;
  if (HCURSOR cursor = LoadCursorFromFileA(file.path.c_str())) {
    draw(cursor);
    DestroyCursor(cursor);
  }
  return 0;
}
