// Resolving family lists for GDI fonts. The installed families are those the screen's device
// context enumerates as TrueType, lower-cased into a pool filled once; memory families have a
// pool of their own. Each pool has its own lock.
#include "platform/windows/gdi/font_families.h"

#include <windows.h>

#include "gool/application.h"
#include "platform/windows/d2d/family_lists.h"
#include "platform/windows/gdi/font_pool.h"
#include "tool/containers/pool.h"
#include "tool/text/ustring_ignore_case.h"

namespace gdi {

namespace {

using family_pool = tool::pool<tool::ustring, tool::ustring_ignore_case>;

family_pool& installed_families() {
  static family_pool* pool = new family_pool;
  return *pool;
}

family_pool& memory_families() {
  static family_pool* pool = new family_pool;
  return *pool;
}

// Names asked for that no TrueType family answered.
family_pool& missing_families() {
  static family_pool* pool = new family_pool;
  return *pool;
}

int CALLBACK add_installed_family(const LOGFONTW* logfont, const TEXTMETRICW*, DWORD type, LPARAM data) {
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  size_t length = 0;
  while (length < LF_FACESIZE && logfont->lfFaceName[length]) ++length;
  reinterpret_cast<family_pool*>(data)->find_or_add(tool::ustring(tool::wchars(logfont->lfFaceName, length)));
  return 1;
}

// Whether the system answers the family by name: the list of all families leaves out the
// names a family stands in for (a metric twin for a Windows family).
bool answered_by_name(family_pool& installed, tool::wchars name) {
  family_pool& missing = missing_families();
  if (missing.find_or_add(name, false) >= 0 || name.length >= LF_FACESIZE) return false;
  LOGFONTW one{};
  one.lfCharSet = DEFAULT_CHARSET;
  for (size_t i = 0; i < name.length; ++i) one.lfFaceName[i] = name[i];
  family_pool asked;
  EnumFontFamiliesExW(GetDC(nullptr), &one, add_installed_family, LPARAM(&asked), 0);
  if (asked.size() == 0) {
    missing.find_or_add(name);
    return false;
  }
  installed.find_or_add(name);
  return true;
}

struct gdi_generic_family {
  const char16_t* name;
  const char16_t* list;  // resolved in turn; null: taken without a check
  const char16_t* family;
};

constexpr gdi_generic_family gdi_generic_families[] = {
    {u"monospace", u"consolas,courier new", nullptr},
    {u"sans-serif", u"segoe ui,tahoma,arial", nullptr},
    {u"serif", nullptr, u"times new roman"},
    {u"cursive", u"vladimir script,freestyle script", nullptr},
    {u"fantasy", u"jokeman,comic sans ms", nullptr},
};

// True when the token decided the resolution, with the name in out.
bool resolve_token(tool::wchars token, tool::ustring& out) {
  for (const gdi_generic_family& g : gdi_generic_families) {
    if (!tool::ustring_ignore_case::equal(token, tool::wchars(g.name))) continue;
    out = g.list ? resolve_family_list(tool::wchars(g.list)) : tool::ustring(tool::wchars(g.family));
    return true;
  }
  if (d2d::names_system_font(token)) {
    out = system_font_name();
    return true;
  }
  if (!is_installed_family(token)) return false;
  out = tool::ustring(token);
  return true;
}

}  // namespace

tool::ustring resolve_family_list(tool::wchars list) {
  tool::ustring out;
  if (d2d::for_each_family_token(list, [&](tool::wchars token) { return resolve_token(token, out); })) return out;
  return system_font_name();
}

tool::ustring resolve_font_family(tool::wchars list) {
  tool::auto_lock guard(font_lock());
  return resolve_family_list(list);
}

bool is_installed_family(tool::wchars name) {
  family_pool& installed = installed_families();
  {
    tool::auto_lock guard(installed.get_lock());
    if (installed.size() == 0) {
      LOGFONTW all{};
      all.lfCharSet = DEFAULT_CHARSET;
      EnumFontFamiliesExW(GetDC(nullptr), &all, add_installed_family, LPARAM(&installed), 0);
    }
    if (installed.find_or_add(name, false) >= 0 || answered_by_name(installed, name)) return true;
  }
  family_pool& memory = memory_families();
  tool::auto_lock guard(memory.get_lock());
  return memory.find_or_add(name, false) >= 0;
}

bool add_memory_font(tool::bytes data, tool::wchars family) {
  family_pool& memory = memory_families();
  tool::auto_lock guard(memory.get_lock());
  if (memory.find_or_add(family, false) >= 0) return true;
  DWORD count = 0;
  if (!data.length || data.length > 0xFFFFFFFFu ||
      !AddFontMemResourceEx(const_cast<uint8_t*>(data.start), DWORD(data.length), nullptr, &count) || count == 0)
    return false;
  memory.find_or_add(family);
  return true;
}

tool::ustring system_font_name() {
  static tool::mutex* lock = new tool::mutex;
  static tool::ustring* name = new tool::ustring;
  tool::auto_lock guard(*lock);
  if (name->to_slice().empty())
    if (gool::application* app = gool::application::current()) {
      gool::application::system_font sf;
      if (app->get_system_font(u"system", sf)) *name = sf.family;
    }
  return *name;
}

}  // namespace gdi
