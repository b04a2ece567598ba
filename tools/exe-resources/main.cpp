// exe-resources PROGRAM --icon FILE.ico --file-version A.B.C.D [NAME=TEXT]...
// The build step that gives a linked program its icon (the icon file's images as RT_ICON 1 to n
// and group 107) and its version block (the texts in the string table "040004b0"), written into
// the program's resource section in place.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exe_resources.h"
#include "tool/os/mapped_file.h"
#include "tool/text/string_convert.h"
#include "version_info.h"

namespace {

// Version texts get this much room, so that the packager can write an application's own.
constexpr size_t version_text_room = 64;

int usage() {
  std::fprintf(stderr, "usage: exe-resources PROGRAM --icon FILE.ico --file-version A.B.C.D [NAME=TEXT]...\n");
  return 2;
}

std::u16string wide(const char* text) {
  tool::ustring converted;
  tool::ansi_to_wide(converted, text);
  return std::u16string(converted.c_str());
}

bool parse_version(const char* text, uint16_t (&version)[4]) {
  unsigned parts[4] = {};
  int n = 0;
  if (std::sscanf(text, "%u.%u.%u.%u%n", &parts[0], &parts[1], &parts[2], &parts[3], &n) != 4 || text[n]) return false;
  for (int i = 0; i < 4; ++i) {
    if (parts[i] > 0xFFFF) return false;
    version[i] = uint16_t(parts[i]);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::strcmp(argv[2], "--icon") != 0 || std::strcmp(argv[4], "--file-version") != 0) return usage();
  exe_resources::version_info info;
  info.room = version_text_room;
  if (!parse_version(argv[5], info.file_version)) return usage();
  for (int i = 6; i < argc; ++i) {
    const char* equals = std::strchr(argv[i], '=');
    if (!equals) return usage();
    info.strings.emplace_back(wide(std::string(argv[i], size_t(equals - argv[i])).c_str()), wide(equals + 1));
  }
  tool::mm_file icon_file;
  auto images = trovex::open_icon_file(tool::ustring(wide(argv[3]).c_str()), icon_file);
  if (!images) {
    std::fprintf(stderr, "exe-resources: %s is no icon file\n", argv[3]);
    return 1;
  }
  tool::ustring program(wide(argv[1]).c_str());
  if (!trovex::write_exe_resources(program, *images, exe_resources::make_version_block(info))) {
    std::fprintf(stderr, "exe-resources: cannot write the resources of %s (error %u)\n", argv[1],
                 unsigned(GetLastError()));
    return 1;
  }
  return 0;
}
