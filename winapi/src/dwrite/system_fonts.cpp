// The system's fonts: every OpenType face fontconfig lists, grouped into families by their
// first family name, families in name order and faces by weight, stretch and style so that
// indexes do not depend on the order of the font folders. Names no family has are looked up
// through fontconfig's substitutions: a family it binds strongly to the name (the metric
// aliases: Arial is Liberation Sans) stands for it. With the system's configuration, what is
// taken from it is kept between runs (font_facts_cache.h), so that a process loads the
// configuration only when something changed or a name it has not answered before is asked.
#include "dwrite/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "base/text.h"
#include "dwrite/font_facts_cache.h"
#include "kernel/work_queue.h"

namespace winapi::dwrite {
namespace {

// Constant-initialised, so that a setting made by another file's start-up code holds.
std::mutex config_lock;
FcConfig* configuration = nullptr;
timespec configuration_read_start{};
std::atomic<unsigned> configuration_loads{0};
std::atomic<bool> facts_taken{false};

std::string& configuration_file() {
  static std::string* file = new std::string;
  return *file;
}

FcConfig* font_configuration() {
  std::lock_guard<std::mutex> guard(config_lock);
  if (configuration) return configuration;
  clock_gettime(CLOCK_REALTIME, &configuration_read_start);
  configuration_loads.fetch_add(1, std::memory_order_relaxed);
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

timespec read_start_of_configuration() {
  std::lock_guard<std::mutex> guard(config_lock);
  return configuration_read_start;
}

bool uses_system_configuration() {
  std::lock_guard<std::mutex> guard(config_lock);
  return configuration_file().empty();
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

// The facts, taken once for the process: from the saved ones when they are current, else from
// the configuration. `saving`: whether they may be saved, with the substitutes learned since:
// facts derived from a configuration that changed while it was read may not show the change,
// and saved facts stay sound only while the configuration loaded later for a substitute was
// loaded from the files they were stamped with.
struct system_facts_holder {
  std::once_flag once;
  font_facts facts;
  std::mutex lock;  // facts.substitutes and what follows
  bool saving = false;
  bool checked_against_files = true;
  bool save_queued = false;
};

system_facts_holder& system_facts_state() {
  static auto* s = new system_facts_holder;
  return *s;
}

void save_system_facts() {
  system_facts_holder& s = system_facts_state();
  font_facts copy;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.save_queued = false;
    if (!s.saving) return;
    copy = s.facts;
  }
  save_font_facts(copy);
}

// On the layer's worker, off the path of the thread that asked.
void queue_facts_save(std::unique_lock<std::mutex>& held) {
  system_facts_holder& s = system_facts_state();
  if (!s.saving || s.save_queued) return;
  s.save_queued = true;
  held.unlock();
  if (!kernel::queue_work(save_system_facts)) save_system_facts();
}

const font_facts& system_facts() {
  system_facts_holder& s = system_facts_state();
  std::call_once(s.once, [&s] {
    facts_taken.store(true, std::memory_order_relaxed);
    const bool system = uses_system_configuration();
    if (system) {
      if (std::optional<font_facts> saved = read_cached_font_facts()) {
        s.facts = std::move(*saved);
        s.saving = true;
        s.checked_against_files = false;
        return;
      }
    }
    FcConfig* config = font_configuration();
    if (!config) return;
    s.facts.families = list_families(config);
    s.facts.sans = sans_family_of(config);
    s.saving = system && stamp_font_facts(config, read_start_of_configuration(), s.facts);
    std::unique_lock<std::mutex> held(s.lock);
    queue_facts_save(held);
  });
  return s.facts;
}

// Remembered per name: a substitution walks every rule of the configuration, which never
// changes once loaded, and text asks for the same few missing families over and over. Names
// come from documents, so no more than this many are remembered.
constexpr size_t substitutes_kept = 1024;

std::vector<std::u16string> strong_substitutes(const std::u16string& name) {
  system_facts_holder& s = system_facts_state();
  system_facts();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    auto found = s.facts.substitutes.find(name);
    if (found != s.facts.substitutes.end()) return found->second;
  }
  std::vector<std::u16string> found = substitutes_of(name);
  std::unique_lock<std::mutex> held(s.lock);
  if (s.facts.substitutes.size() >= substitutes_kept) return found;
  s.facts.substitutes.emplace(name, found);
  if (!s.checked_against_files) {
    s.checked_against_files = true;
    s.saving = stamps_current(s.facts.stamps);
  }
  queue_facts_save(held);
  return found;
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
  if (!configuration && !facts_taken.load(std::memory_order_relaxed)) configuration_file() = file;
}

IDWriteFontCollection* read_system_collection() { return create_collection(system_facts().families, strong_substitutes); }

// Taken with the facts, by the reader or by the first thread that asks before.
std::u16string sans_family() { return system_facts().sans; }

unsigned font_configuration_loads() { return configuration_loads.load(std::memory_order_relaxed); }

}  // namespace winapi::dwrite
