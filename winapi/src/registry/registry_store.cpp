// The registry's contents behind one lock: a map from key name to the key's values.
#include "registry/registry_store.h"

#include <cstring>
#include <map>
#include <mutex>

#include "winreg.h"

namespace winapi::registry {
namespace {

using value_map = std::map<std::u16string, stored_value>;  // by lower-case name

// Not recursive: the public functions that touch the map take it once, and the helpers add_key and
// keys run under it without locking.
std::mutex store_lock;

// Folds only A to Z; letters outside ASCII must match exactly.
std::u16string lower_name(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return out;
}

stored_value dword_value(DWORD value) {
  stored_value v{REG_DWORD, std::vector<BYTE>(sizeof value)};
  std::memcpy(v.data.data(), &value, sizeof value);
  return v;
}

// A zero-terminated string value of the type (REG_SZ, REG_EXPAND_SZ).
stored_value text_value(DWORD type, std::u16string_view text) {
  // The vector starts zeroed and has room for one more character, which is the terminator: "ab"
  // takes 6 bytes, of which 4 are copied below.
  stored_value v{type, std::vector<BYTE>((text.size() + 1) * sizeof(char16_t))};
  std::memcpy(v.data.data(), text.data(), text.size() * sizeof(char16_t));
  return v;
}

using key_map = std::map<std::u16string, value_map>;

// Makes the key and every key above it.
value_map& add_key(key_map& contents, const std::u16string& key) {
  // For "hkcu\software\x" this makes "hkcu" and "hkcu\software" before the key itself. Keys that
  // exist keep their values.
  for (size_t at = key.find(u'\\'); at != std::u16string::npos; at = key.find(u'\\', at + 1))
    contents[key.substr(0, at)];
  return contents[key];
}

key_map starting_contents() {
  key_map contents;
  // The reference stays valid through the add_key calls below, because inserting into a std::map
  // moves no element.
  value_map& dwm = add_key(contents, key_name(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\DWM"));
  add_key(contents, key_name(HKEY_LOCAL_MACHINE, u""));
  // Windows 10's default blue, #0078D7: AccentColor is 0xAABBGGRR, ColorizationColor 0xAARRGGBB.
  dwm[u"accentcolor"] = dword_value(0xFFD77800);
  // Value names are written in lower case here, since read_value looks them up folded.
  dwm[u"colorizationcolor"] = dword_value(0xC40078D7);
  // The touch keyboard's server, named through the common program files folder.
  const char16_t* touch_keyboard = u"Software\\Classes\\CLSID\\{054AAE20-4BEA-4347-8A35-64A533254A9D}\\LocalServer32";
  // The empty name is the key's default value, which RegQueryValueExW reads for a null name.
  add_key(contents, key_name(HKEY_LOCAL_MACHINE, touch_keyboard))[u""] =
      text_value(REG_EXPAND_SZ, u"%CommonProgramFiles%\\microsoft shared\\ink\\TabTip.exe");
  return contents;
}

key_map& keys() {
  // Built on first use and never destroyed, so calls made while the program ends still find it.
  static auto* contents = new key_map(starting_contents());
  return *contents;
}

}  // namespace

// Gives the one spelling under which a key is stored: "\Software\\DWM\" under HKEY_CURRENT_USER
// becomes "hkcu\software\dwm". Any root but the two known ones gives an empty name.
std::u16string key_name(HKEY root, std::u16string_view path) {
  std::u16string name;
  if (root == HKEY_CURRENT_USER)
    name = u"hkcu";
  else if (root == HKEY_LOCAL_MACHINE)
    name = u"hklm";
  else
    return {};
  size_t at = 0;
  while (at < path.size()) {
    size_t end = path.find(u'\\', at);
    if (end == std::u16string_view::npos) end = path.size();
    // Skipping empty parts matters to RegOpenKeyExW, which puts a backslash before every sub key,
    // even an empty one.
    if (end > at) name += u'\\' + lower_name(path.substr(at, end - at));
    at = end + 1;
  }
  return name;
}

bool key_exists(const std::u16string& key) {
  std::lock_guard<std::mutex> guard(store_lock);
  return keys().count(key) != 0;
}

// The key must come from key_name already, while the value name is folded here. On false, out is
// left as it was.
bool read_value(const std::u16string& key, std::u16string_view name, stored_value& out) {
  std::lock_guard<std::mutex> guard(store_lock);
  auto k = keys().find(key);
  if (k == keys().end()) return false;
  auto v = k->second.find(lower_name(name));
  if (v == k->second.end()) return false;
  out = v->second;
  return true;
}

void set_dword(std::u16string_view path, std::u16string_view name, DWORD value) {
  std::lock_guard<std::mutex> guard(store_lock);
  // Missing keys are made on the way, and an earlier value of that name is replaced together with
  // its type.
  add_key(keys(), key_name(HKEY_CURRENT_USER, path))[lower_name(name)] = dword_value(value);
}

void set_text(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view text) {
  std::lock_guard<std::mutex> guard(store_lock);
  add_key(keys(), key_name(root, path))[lower_name(name)] = text_value(REG_SZ, text);
}

void delete_value(std::u16string_view path, std::u16string_view name) {
  std::lock_guard<std::mutex> guard(store_lock);
  auto k = keys().find(key_name(HKEY_CURRENT_USER, path));
  // The key stays even when its last value goes, so key_exists still finds it.
  if (k != keys().end()) k->second.erase(lower_name(name));
}

void reset() {
  std::lock_guard<std::mutex> guard(store_lock);
  // Open handles hold names rather than pointers into the map, so they outlive this; a key that is
  // gone simply reads as not found.
  keys() = starting_contents();
}

}  // namespace winapi::registry
