// The database is read once, on first use, into two maps; a missing database leaves them
// empty, so every name gets the generic icon.
#include "shell/mime_globs.h"

#include <fstream>
#include <mutex>
#include <unordered_map>

#include "shell/data_dirs.h"

namespace winapi {
namespace {

// Turns a file name into a MIME type, and a type into the icon names to look for. The first lookup
// that needs the database fills the maps from each shared data folder in order; afterwards they
// are only read, so lookups take no lock. Extensions are lowercased both when stored and when
// looked up, so matching ignores ASCII case.
struct mime_database {
  std::unordered_map<std::string, std::pair<int, std::string>> by_extension;  // weight, type
  std::unordered_map<std::string, std::string> icons, generic_icons;
};

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// through unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return out;
}

// "weight:type:glob[:flags]"; the heavier pattern wins, the first among equals.
void read_globs(const std::string& path, mime_database& db) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    // For 50:image/png:*.png:cs this takes *.png, the text between the second and third colons.
    // Without a third colon the count becomes huge and substr stops at the end of the line.
    std::string glob = line.substr(b + 1, line.find(':', b + 1) - b - 1);
    // Keeps plain *.ext patterns alone, as the map can only answer exact extensions; a further
    // wildcard or a literal file name is skipped.
    if (glob.size() < 3 || glob[0] != '*' || glob[1] != '.' ||
        glob.find_first_of("*?[", 2) != std::string::npos)
      continue;
    int weight = atoi(line.c_str());
    auto [it, added] = db.by_extension.try_emplace(lower(glob.substr(2)), weight, line.substr(a + 1, b - a - 1));
    if (!added && weight > it->second.first) it->second = {weight, line.substr(a + 1, b - a - 1)};
  }
}

// "type:icon" lines; earlier folders take precedence.
void read_icon_map(const std::string& path, std::unordered_map<std::string, std::string>& map) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    size_t colon = line.find(':');
    if (colon != std::string::npos) map.try_emplace(line.substr(0, colon), line.substr(colon + 1));
  }
}

const mime_database& database() {
  static mime_database db;
  static std::once_flag once;
  // Threads that arrive during the first fill wait here until the maps are complete.
  std::call_once(once, [] {
    for (const std::string& dir : shared_data_dirs()) {
      read_globs(dir + "/mime/globs2", db);
      read_icon_map(dir + "/mime/icons", db.icons);
      read_icon_map(dir + "/mime/generic-icons", db.generic_icons);
    }
  });
  return db;
}

}  // namespace

std::string mime_type_of_name(std::string_view file_name) {
  // Only the text after the last dot counts: a.tar.gz is looked up as gz, and a name without a dot
  // or ending in one has no type.
  size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == file_name.size()) return {};
  const auto& map = database().by_extension;
  auto it = map.find(lower(file_name.substr(dot + 1)));
  return it == map.end() ? std::string() : it->second.second;
}

// Lists names from the most specific to the least: text/x-python gives its entry in icons if there
// is one, then text-x-python, its generic icon if listed, and text-x-generic. A type without a
// slash gives an empty list.
std::vector<std::string> icon_names_of_type(const std::string& type) {
  std::vector<std::string> names;
  size_t slash = type.find('/');
  if (slash == std::string::npos) return names;
  const mime_database& db = database();
  if (auto it = db.icons.find(type); it != db.icons.end()) names.push_back(it->second);
  std::string dashed = type;
  dashed[slash] = '-';
  names.push_back(dashed);
  if (auto it = db.generic_icons.find(type); it != db.generic_icons.end()) names.push_back(it->second);
  names.push_back(type.substr(0, slash) + "-x-generic");
  return names;
}

}  // namespace winapi
