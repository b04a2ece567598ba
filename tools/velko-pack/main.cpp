// velko-pack APP-FOLDER OUTPUT [--icon FILE.ico] [--product-name TEXT] [--product-version TEXT]
//           [--copyright TEXT] [--description TEXT] [--company TEXT] [--template PROGRAM]
// Packages an application: the folder packed into a resource archive, appended to a copy of the
// runner (the `velko` beside this program unless --template names another), with the icon and
// the version texts written into the copy.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "assemble_exe.h"
#include "folder_packing.h"
#include "tool/text/string_convert.h"

namespace {

struct option_name {
  const char* flag;
  const char16_t* key;
};

constexpr option_name option_names[] = {
    {"--icon", u"icofile"},
    {"--product-name", u"productName"},
    {"--product-version", u"productVersion"},
    {"--copyright", u"productCopyright"},
    {"--description", u"productDescription"},
    {"--company", u"productCompany"},
};

int usage() {
  std::fprintf(stderr,
               "usage: velko-pack APP-FOLDER OUTPUT [--icon FILE.ico] [--product-name TEXT] [--product-version TEXT]\n"
               "                  [--copyright TEXT] [--description TEXT] [--company TEXT] [--template PROGRAM]\n");
  return 2;
}

tool::ustring wide(const char* text) {
  tool::ustring converted;
  tool::ansi_to_wide(converted, text);
  return converted;
}

// The runner beside this program.
tool::ustring default_template() {
  WCHAR path[4096];
  DWORD length = GetModuleFileNameW(nullptr, path, 4096);
  std::filesystem::path self(std::u16string(path, length));
  return tool::ustring(self.parent_path().append("velko").u16string().c_str());
}

const char* failure_of(int32_t answer) {
  switch (answer) {
    case trovex::assembled_as_template: return "the icon and version texts could not be applied";
    case trovex::input_unreadable: return "the runner or the packed archive cannot be read";
    case trovex::output_not_created: return "the output cannot be created";
    default: return "the output could not be written whole";
  }
}

// Writes the bytes into a file made for them beside `near`, never over one that exists; the
// file's path, or an empty one when none could be written.
std::filesystem::path write_new_file(const std::string& near, const tool::array<uint8_t>& bytes) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = near + ".archive" + (attempt ? "-" + std::to_string(attempt) : "");
    FILE* out = std::fopen(name.c_str(), "wbx");
    if (!out) {
      if (errno == EEXIST) continue;
      return {};
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.length(), out) == bytes.length();
    if (std::fclose(out) == 0 && written) return name;
    std::filesystem::remove(name);
    return {};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) return usage();
  tool::value options = tool::value::make_map();
  tool::ustring templ = default_template();
  for (int i = 3; i < argc; i += 2) {
    const option_name* found = nullptr;
    for (const option_name& o : option_names)
      if (std::strcmp(argv[i], o.flag) == 0) found = &o;
    if (found)
      options.set_map_item(tool::value::make_symbol(found->key), tool::value::make_string(wide(argv[i + 1])));
    else if (std::strcmp(argv[i], "--template") == 0)
      templ = wide(argv[i + 1]);
    else
      return usage();
  }
  std::filesystem::path folder = argv[1];
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "velko-pack: %s is not a folder\n", argv[1]);
    return 1;
  }
  tool::array<uint8_t> archive;
  std::string error;
  if (!pack_folders({folder}, archive, error)) {
    std::fprintf(stderr, "velko-pack: %s\n", error.c_str());
    return 1;
  }
  // The archive goes through a file of its own beside the output, as assemble_exe reads files.
  std::filesystem::path archive_file = write_new_file(argv[2], archive);
  if (archive_file.empty()) {
    std::fprintf(stderr, "velko-pack: cannot write the archive beside %s\n", argv[2]);
    return 1;
  }
  int32_t answer = trovex::assemble_exe(templ, tool::ustring(archive_file.u16string().c_str()), wide(argv[2]), options);
  std::filesystem::remove(archive_file);
  if (answer == trovex::assembled) return 0;
  std::fprintf(stderr, "velko-pack: %s\n", failure_of(answer));
  return 1;
}
