// Packing folders into a resource archive. Files are listed first and sorted, so that an
// archive's bytes depend on the files alone, not on the order the file system lists them in.
#include "folder_packing.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "tool/codecs/qar_writer.h"
#include "tool/unicode/utf8.h"

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

tool::ustring wide_of(const std::string& utf8) {
  tool::array<char16_t> wide;
  tool::utf8_decode_append(tool::bytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), wide);
  return tool::ustring(wide.to_slice());
}

// The entry name and the file, for every file under the folders, in name order.
std::vector<std::pair<std::string, fs::path>> list_files(const std::vector<fs::path>& folders) {
  std::vector<std::pair<std::string, fs::path>> files;
  for (const fs::path& folder : folders)
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) files.emplace_back(e.path().lexically_relative(folder).generic_string(), e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool pack_folders(const std::vector<fs::path>& folders, tool::array<uint8_t>& archive, std::string& error) {
  tool::qar_writer writer;
  for (const auto& [name, file] : list_files(folders)) {
    std::string content;
    if (!read_file(file, content)) {
      error = "cannot read " + file.string();
      return false;
    }
    writer.add(wide_of(name), tool::bytes(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
  }
  if (writer.write(archive)) return true;
  error = writer.error().c_str();
  return false;
}

