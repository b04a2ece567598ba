// Font selection of the Direct2D application: the pool, realization against the system
// collection, and the resolution of CSS family lists with their generic families. The pool
// and realization are shared by every user-interface thread, so each runs under the
// application lock.
#include <windows.h>

#include "platform/windows/backend_choice.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/family_lists.h"
#include "platform/windows/d2d/font_lookup_context.h"
#include "platform/windows/d2d/text_worker.h"
#include "tool/text/ustring_ignore_case.h"

namespace d2d {

namespace {

struct generic_family {
  const char16_t* name;
  const char16_t* replacement;
};

constexpr generic_family generic_families[] = {
    {u"monospace", u"consolas,courier new"},
    {u"sans-serif", u"segoe ui,arial"},
    {u"serif", u"times new roman"},
    {u"cursive", u"vladimir script,freestyle script"},
    {u"fantasy", u"jokeman,comic sans ms"},
};

// The first lookup of a name the collection lacks looks for substitutes through every rule of
// the font configuration, which costs more than the rest of a font's creation. Most pages ask
// for sans-serif first, and its names are such names here: they are looked up on the layer's
// worker while the first document is read, and the first layout finds them known.
DWORD WINAPI read_sans_serif_names(LPVOID context) {
  auto* collection = static_cast<IDWriteFontCollection*>(context);
  for (const generic_family& g : generic_families)
    if (tool::wchars(g.name) == tool::wchars(u"sans-serif"))
      for_each_family_token(g.replacement, [&](tool::wchars token) {
        tool::ustring name(token);
        UINT32 index = 0;
        BOOL exists = FALSE;
        collection->FindFamilyName(name.c_str(), &index, &exists);
        return false;
      });
  collection->Release();
  return 0;
}

}  // namespace

void application::start_reading_common_fonts() {
  if (!system_fonts_) return;
  system_fonts_->AddRef();
  if (!QueueUserWorkItem(read_sans_serif_names, system_fonts_.ptr(), WT_EXECUTEDEFAULT)) system_fonts_->Release();
}

tool::handle<gool::font> application::create_font(tool::wchars family, float size, int weight, bool italic,
                                                  int design_metrics) {
  tool::auto_lock guard(mswin::application_lock());
  gool::font key(family, size, weight, italic, design_metrics);
  font* f = fonts_.intern_font(key);
  if (!realize_font(f)) return nullptr;
  return f;
}

void application::clear_font_cache() {
  // Unbinding fonts the analysis worker may be shaping with: it lets go of them first.
  text_worker::claim_all();
  tool::auto_lock guard(mswin::application_lock());
  fonts_.clear();
}

tool::ustring application::font_fallback(tool::wchars list, int weight, bool italic,
                                         com::asset<IDWriteFontCollection>& collection) {
  tool::auto_lock guard(mswin::application_lock());
  font_lookup_context lookup(system_fonts_.ptr());
  if (!lookup.system()) return tool::ustring(list);
  auto system_font_name = [this] {
    system_font sf;
    return get_system_font(u"system", sf) ? sf.family : tool::ustring();
  };
  tool::ustring result;
  bool found = for_each_family_token(list, [&](tool::wchars token) {
    for (const generic_family& g : generic_families)
      if (tool::ustring_ignore_case::equal(token, tool::wchars(g.name))) {
        result = font_fallback(g.replacement, weight, italic, collection);
        return true;
      }
    if (names_system_font(token)) {
      result = system_font_name();
    } else if (const memory_font_face* face = find_memory_font_face(token, weight, italic)) {
      collection = face->collection;
      result = tool::ustring(token);
      return true;
    } else {
      if (!lookup.has_family(token)) return false;
      result = tool::ustring(token);
    }
    collection = system_fonts_;
    return true;
  });
  if (!found) {
    collection = system_fonts_;
    result = system_font_name();
  }
  return result;
}

tool::ustring application::resolve_font_family(tool::wchars family) {
  com::asset<IDWriteFontCollection> collection;
  return font_fallback(family, 400, false, collection);
}

bool application::realize_font(gool::font* f) {
  auto* target = static_cast<font*>(f);
  if (target->dwrite_font()) return true;
  tool::auto_lock guard(mswin::application_lock());
  font_lookup_context lookup(system_fonts_.ptr());
  if (!lookup.system()) return false;
  com::asset<IDWriteFontCollection> collection;
  tool::ustring name = font_fallback(target->family.to_slice(), target->weight, target->italic != 0, collection);
  // A memory collection holds its one family at index 0.
  UINT32 index = 0;
  if (collection.ptr() != lookup.system() || !lookup.has_family(name.to_slice(), &index)) index = 0;
  com::asset<IDWriteFontFamily> family;
  com::asset<IDWriteFont> matched;
  if (FAILED(collection->GetFontFamily(index, family.target())) ||
      FAILED(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT(target->weight), DWRITE_FONT_STRETCH_NORMAL,
                                          target->italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                          matched.target())))
    return false;
  target->bind_dwrite_font(matched.ptr());
  return true;
}

void application::enum_font_families(tool::array<tool::ustring>& out) {
  if (!system_fonts_) return;
  UINT32 count = system_fonts_->GetFontFamilyCount();
  for (UINT32 i = 0; i < count; ++i) {
    com::asset<IDWriteFontFamily> family;
    if (FAILED(system_fonts_->GetFontFamily(i, family.target()))) continue;
    tool::ustring name = english_family_name(family.ptr());
    if (!name.to_slice().empty()) out.push(name);
  }
}

}  // namespace d2d
