#include "dwrite/font_facts_cache.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "base/cache_file.h"
#include "shell/user_folders.h"

namespace winapi::dwrite {
namespace {

constexpr size_t facts_file_limit = size_t(8) << 20;

// What the configuration depends on besides its files: the library's version, the
// environment it reads (where its files are, the user's folders, the languages its default
// substitutions add) and the program's name, which its rules may test.
std::string facts_key() {
  std::string key = "fontconfig " + std::to_string(FcGetVersion());
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CACHE_HOME",
                           "XDG_CONFIG_HOME", "XDG_DATA_HOME", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"}) {
    key += '\n';
    key += name;
    if (const char* value = std::getenv(name)) key.append("=").append(value);
  }
  char program[4096];
  ssize_t n = readlink("/proc/self/exe", program, sizeof program);
  std::string path = n > 0 ? std::string(program, size_t(n)) : std::string();
  key += "\nprogram=" + path.substr(path.rfind('/') + 1);
  return key;
}

// One file per key, so that programs of other names or environments keep their own.
std::string facts_file_of(const std::string& key) {
  uint64_t hash = 14695981039346656037u;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211u;
  char name[40];
  std::snprintf(name, sizeof name, "/velko/fonts-%016llx.cache", static_cast<unsigned long long>(hash));
  return cache_home() + name;
}

// The configuration's files and folders with the folders holding them (where a file it
// includes only if present may appear), the font folders, fontconfig's cache folders, and the
// user's own configuration, which the system's includes where it exists.
std::vector<std::string> watched_paths(FcConfig* config) {
  std::set<std::string> paths;
  auto add = [&paths](FcStrList* list, bool with_folder) {
    for (FcChar8* item; list && (item = FcStrListNext(list));) {
      std::string path = reinterpret_cast<const char*>(item);
      paths.insert(path);
      size_t slash = path.rfind('/');
      if (with_folder && slash != std::string::npos && slash > 0) paths.insert(path.substr(0, slash));
    }
    if (list) FcStrListDone(list);
  };
  add(FcConfigGetConfigFiles(config), true);
  add(FcConfigGetConfigDirs(config), true);
  add(FcConfigGetFontDirs(config), false);
  add(FcConfigGetCacheDirs(config), false);
  const std::string home = home_folder();
  paths.insert(config_home() + "/fontconfig");
  paths.insert(home + "/.fonts.conf");
  paths.insert(home + "/.fonts.conf.d");
  return {paths.begin(), paths.end()};
}

}  // namespace

std::optional<font_facts> read_cached_font_facts() {
  const std::string key = facts_key();
  std::optional<std::string> bytes = read_cache_file(facts_file_of(key), facts_file_limit);
  if (!bytes) return std::nullopt;
  std::optional<font_facts> facts = decode_font_facts(*bytes);
  if (!facts || facts->key != key || facts->stamps.empty() || !stamps_current(facts->stamps)) return std::nullopt;
  return facts;
}

bool stamp_font_facts(FcConfig* config, const timespec& read_start, font_facts& facts) {
  facts.key = facts_key();
  facts.stamps.clear();
  for (const std::string& path : watched_paths(config)) facts.stamps.push_back(stamp_file(path));
  return !changed_near(facts.stamps, read_start);
}

void save_font_facts(const font_facts& facts) { replace_cache_file(facts_file_of(facts.key), encode_font_facts(facts)); }

}  // namespace winapi::dwrite
