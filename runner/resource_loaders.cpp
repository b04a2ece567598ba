// The application archive and the lookups of "this://app/" and "res:" URLs.
#include "runner/resource_loaders.h"

#include <string_view>

#include "tool/containers/array.h"

namespace trovex {
namespace {

constexpr std::u16string_view app_prefix = u"this://app/";
constexpr std::u16string_view res_prefix = u"res:";
constexpr size_t resource_name_limit = 260;

struct app_archive_state {
  tool::array<uint8_t> bytes;
  trovex_archive* archive = nullptr;
};

app_archive_state& app_archive() {
  static app_archive_state state;
  return state;
}

std::u16string_view view_of(tool::wchars text) { return {text.start, text.length}; }

// The text changes only on a match, so a caller can ignore the answer for an optional prefix or
// branch on it for a required one.
bool drop_prefix(std::u16string_view& text, std::u16string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Only a is folded, so b must be given in upper case: "htm" matches "HTM", but nothing with
// letters matches "htm".
bool same_ignoring_ascii_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

bool open_app_archive(tool::bytes bytes) {
  app_archive_state& state = app_archive();
  // The old archive was opened on state.bytes, so it is closed before assign replaces them.
  // Clearing the pointer keeps a closed archive from being used again.
  if (state.archive) api().archive_close(state.archive);
  state.archive = nullptr;
  state.bytes.assign(bytes);
  state.archive = api().archive_open(state.bytes.data(), uint32_t(state.bytes.length()));
  return state.archive != nullptr;
}

tool::bytes app_archive_find(tool::wchars path) {
  std::u16string_view rest = view_of(path);
  drop_prefix(rest, u"//");
  trovex_archive* archive = app_archive().archive;
  if (!archive) return {};
  std::u16string name(rest);  // the entry takes a terminated path
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  if (!api().archive_find_entry(archive, name.c_str(), &data, &length) || !data) return {};
  return tool::bytes(data, length);
}

int32_t load_app_resource(const trovex_wchar* url, const uint8_t** data, uint32_t* length) {
  // A null URL becomes an empty view, which fails the prefix test and so answers 0.
  std::u16string_view rest = url ? std::u16string_view(url) : std::u16string_view();
  if (!data || !length || !drop_prefix(rest, app_prefix)) return 0;
  tool::bytes found = app_archive_find(tool::wchars(rest.data(), rest.size()));
  if (found.empty()) return 0;
  *data = found.start;
  *length = uint32_t(found.length);
  return 1;
}

bool split_resource_name(tool::wchars text, resource_name& out) {
  std::u16string_view rest = view_of(text);
  if (rest.empty() || !rest.front()) return false;
  drop_prefix(rest, res_prefix);
  drop_prefix(rest, u"//");
  // The limit counts after the prefixes are dropped. Without a NUL, find gives npos, the largest
  // size_t, and the limit wins.
  rest = rest.substr(0, std::min(rest.find(u'\0'), resource_name_limit));
  size_t dot = rest.rfind(u'.');
  std::u16string_view type = dot == std::u16string_view::npos ? std::u16string_view() : rest.substr(dot + 1);
  // The last dot divides the text: "a.b.png" gives the name "a.b" and the type "png". With no dot,
  // npos makes substr take the whole text as the name.
  out.name = rest.substr(0, dot);
  bool html = dot == std::u16string_view::npos || same_ignoring_ascii_case(type, u"HTML") ||
              same_ignoring_ascii_case(type, u"HTM");
  out.type = html ? std::u16string() : std::u16string(type);
  return true;
}

uint32_t serve_runner_url(trovex_load_data& record) {
  std::u16string_view url = record.url ? std::u16string_view(record.url) : std::u16string_view();
  tool::bytes found;
  // drop_prefix leaves the URL alone when it does not match, so the second test still sees all of
  // it. A null URL matches neither prefix and is left to the engine.
  if (drop_prefix(url, res_prefix)) {
    if (!load_exe_resource(tool::wchars(url.data(), url.size()), found)) return TROVEX_LOAD_DISCARD;
  } else if (drop_prefix(url, app_prefix)) {
    found = app_archive_find(tool::wchars(url.data(), url.size()));
    if (found.empty()) return TROVEX_LOAD_DISCARD;
  } else {
    return TROVEX_LOAD_DEFAULT;
  }
  // The engine copies the bytes into the request it is handing over.
  api().supply_loaded_data(record.window, record.url, found.start, uint32_t(found.length));
  return TROVEX_LOAD_DEFAULT;
}

}  // namespace trovex
