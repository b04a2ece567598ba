// The system's fonts: every OpenType face fontconfig lists, grouped into families by their
// first family name, families in name order and faces by weight, stretch and style so that
// indexes do not depend on the order of the font folders. Names no family has are looked up
// through fontconfig's substitutions: a family it binds strongly to the name (the metric
// aliases: Arial is Liberation Sans) stands for it.
#include "dwrite/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "base/text.h"
#include "dwrite/font_records.h"

namespace winapi::dwrite {
namespace {

// Constant-initialised, so that a setting made by another file's start-up code holds.
std::mutex config_lock;
FcConfig* configuration = nullptr;

std::string& configuration_file() {
  static std::string* file = new std::string;
  return *file;
}

FcConfig* font_configuration() {
  std::lock_guard<std::mutex> guard(config_lock);
  if (configuration) return configuration;
  if (configuration_file().empty()) {
    configuration = load_system_configuration();
  } else {
    configuration = FcConfigCreate();
    if (!FcConfigParseAndLoad(configuration, reinterpret_cast<const FcChar8*>(configuration_file().c_str()), FcTrue) ||
        !FcConfigBuildFonts(configuration)) {
      FcConfigDestroy(configuration);
      configuration = nullptr;
    }
  }
  return configuration;
}

DWRITE_FONT_STRETCH stretch_of(int width) {
  static const int widths[] = {FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED, FC_WIDTH_CONDENSED,
                               FC_WIDTH_SEMICONDENSED,  FC_WIDTH_NORMAL,         FC_WIDTH_SEMIEXPANDED,
                               FC_WIDTH_EXPANDED,       FC_WIDTH_EXTRAEXPANDED,  FC_WIDTH_ULTRAEXPANDED};
  int best = 4;
  for (int i = 0; i < 9; ++i)
    if (std::abs(widths[i] - width) < std::abs(widths[best] - width)) best = i;
  return DWRITE_FONT_STRETCH(best + 1);
}

DWRITE_FONT_STYLE style_of(int slant) {
  if (slant >= FC_SLANT_OBLIQUE) return DWRITE_FONT_STYLE_OBLIQUE;
  return slant >= FC_SLANT_ITALIC ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
}

// Fontconfig's "en" is DirectWrite's "en-us".
std::u16string locale_of_fontconfig_language(const char* language) {
  std::string l = language ? language : "en";
  if (l == "en") l = "en-us";
  std::transform(l.begin(), l.end(), l.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return to_utf16(l);
}

struct listed_font {
  std::vector<localized_name> names;
  std::shared_ptr<font_entry> entry;
};

bool read_pattern(FcPattern* p, listed_font& out) {
  FcChar8 *file, *format, *family;
  if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return false;
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  std::string f = reinterpret_cast<const char*>(format);
  if (f != "TrueType" && f != "CFF") return false;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    FcChar8* language = nullptr;
    FcPatternGetString(p, FC_FAMILYLANG, i, &language);
    out.names.push_back({locale_of_fontconfig_language(reinterpret_cast<const char*>(language)), to_utf16(reinterpret_cast<const char*>(family))});
  }
  if (out.names.empty()) return false;
  int index = 0, width = FC_WIDTH_NORMAL, slant = FC_SLANT_ROMAN;
  double weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(p, FC_INDEX, 0, &index);
  FcPatternGetInteger(p, FC_WIDTH, 0, &width);
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  FcPatternGetDouble(p, FC_WEIGHT, 0, &weight);
  auto file_info = std::make_shared<font_file>();
  file_info->path = reinterpret_cast<const char*>(file);
  out.entry = std::make_shared<font_entry>();
  out.entry->source = std::move(file_info);
  out.entry->index = index;
  out.entry->weight = DWRITE_FONT_WEIGHT(std::clamp(int(std::lround(FcWeightToOpenTypeDouble(weight))), 1, 999));
  out.entry->stretch = stretch_of(width);
  out.entry->style = style_of(slant);
  return true;
}

family_list list_families(FcConfig* config) {
  FcPattern* all = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, FC_SLANT,
                                         FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(config, all, wanted);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(all);
  std::map<std::u16string, std::shared_ptr<family_entry>> by_name;
  for (int i = 0; set && i < set->nfont; ++i) {
    listed_font font;
    if (!read_pattern(set->fonts[i], font)) continue;
    std::shared_ptr<family_entry>& family = by_name[font.names[0].text];
    if (!family) family = std::make_shared<family_entry>();
    for (localized_name& n : font.names)
      if (std::none_of(family->names.begin(), family->names.end(),
                       [&](const localized_name& k) { return k.text == n.text && k.locale == n.locale; }))
        family->names.push_back(std::move(n));
    family->fonts.push_back(std::move(font.entry));
  }
  if (set) FcFontSetDestroy(set);
  family_list families;
  for (auto& [name, family] : by_name) {
    std::sort(family->fonts.begin(), family->fonts.end(), [](const auto& a, const auto& b) {
      return std::tie(a->weight, a->stretch, a->style, a->source->path, a->index) <
             std::tie(b->weight, b->stretch, b->style, b->source->path, b->index);
    });
    families.push_back(family);
  }
  return families;
}

std::vector<std::u16string> substitutes_of(const std::u16string& name) {
  std::vector<std::u16string> out;
  FcConfig* config = font_configuration();
  if (!config) return out;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(to_utf8(name).c_str()));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcValue value;
  FcValueBinding binding;
  for (int i = 1; FcPatternGetWithBinding(p, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i)
    if (binding == FcValueBindingStrong && value.type == FcTypeString)
      out.push_back(to_utf16(reinterpret_cast<const char*>(value.u.s)));
  FcPatternDestroy(p);
  return out;
}

// Remembered per name: a substitution walks every rule of the configuration, which never
// changes once loaded, and text asks for the same few missing families over and over. Names
// come from documents, so the memory is emptied once it holds this many.
constexpr size_t substitutes_kept = 4096;

std::vector<std::u16string> strong_substitutes(const std::u16string& name) {
  static std::mutex lock;
  static auto* known = new std::map<std::u16string, std::vector<std::u16string>>;
  {
    std::lock_guard<std::mutex> guard(lock);
    auto found = known->find(name);
    if (found != known->end()) return found->second;
  }
  std::vector<std::u16string> found = substitutes_of(name);
  std::lock_guard<std::mutex> guard(lock);
  if (known->size() >= substitutes_kept) known->clear();
  return known->emplace(name, std::move(found)).first->second;
}

// The family the configuration matches to "sans-serif"; empty when it matches none.
std::u16string sans_family_of(FcConfig* config) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!wanted) return {};
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(config, wanted, &result);
  FcPatternDestroy(wanted);
  std::u16string family;
  FcChar8* name;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    family = to_utf16(reinterpret_cast<const char*>(name));
  if (match) FcPatternDestroy(match);
  return family;
}

}  // namespace

// fontconfig's own loader also parses every rule file of the template folder for the
// descriptions its listing tool shows, which takes a start-up as long again; the rules in force are the same either way. A configuration that
// does not load, or names no cache folder, goes through the library's loader for its fallbacks.
FcConfig* load_system_configuration() {
  FcConfig* config = FcConfigCreate();
  if (config && FcConfigParseAndLoad(config, nullptr, FcTrue)) {
    FcStrList* cache_folders = FcConfigGetCacheDirs(config);
    bool has_cache = cache_folders && FcStrListNext(cache_folders);
    if (cache_folders) FcStrListDone(cache_folders);
    if (has_cache && FcConfigBuildFonts(config)) return config;
  }
  if (config) FcConfigDestroy(config);
  return FcInitLoadConfigAndFonts();
}

void use_font_configuration(const std::string& file) {
  std::lock_guard<std::mutex> guard(config_lock);
  if (!configuration) configuration_file() = file;
}

IDWriteFontCollection* read_system_collection() {
  FcConfig* config = font_configuration();
  return create_collection(config ? list_families(config) : family_list(), strong_substitutes);
}

// Matched once, by the reader after the collection or by the first thread that asks before:
// that one waits for the configuration, not for the collection.
std::u16string sans_family() {
  static const std::u16string family = [] {
    FcConfig* config = font_configuration();
    return config ? sans_family_of(config) : std::u16string();
  }();
  return family;
}

}  // namespace winapi::dwrite
