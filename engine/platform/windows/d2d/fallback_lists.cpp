// The per-script fallback lists, and the steps of a fallback search that name no family.
// Languages are compared exactly, letter case included.
#include "platform/windows/d2d/fallback_lists.h"

#include "platform/windows/d2d/family_lists.h"
#include "tool/text/ustring_ignore_case.h"

namespace d2d {

namespace {

// The length test runs first, so the start handed to sub is not negative when the tail is longer
// than the text.
bool ends_with(tool::wchars text, tool::wchars tail) {
  return text.length >= tail.length && text.sub(text.length - tail.length) == tail;
}

// Japanese is told by how the tag starts ("ja", "ja-jp"), traditional Chinese by how it ends
// ("zh-tw", "zh-hant"). Anything else gets the simplified lists, an empty language included.
const fallback_pair& han_lists(tool::wchars language, const fallback_table& table) {
  if (language.length >= 2 && language.head(2) == tool::wchars(u"ja")) return table.japanese;
  if (ends_with(language, u"tw") || ends_with(language, u"hant")) return table.traditional_chinese;
  return table.simplified_chinese;
}

const fallback_pair& script_lists(int script_class, tool::wchars language, const fallback_table& table) {
  switch (script_class) {
    case 2: return han_lists(language, table);
    case 3: return table.japanese;
    case 4: return table.arabic;
    case 5: return table.hebrew;
    case 6: return table.hangul;
    default: return table.other;
  }
}

}  // namespace

// The rows are positional and must keep the order of fallback_table's fields. The closing "!" also
// ends the search: without it, step would go back to the sans-serif list again and again when no
// family is taken.
const fallback_table directwrite_fallback_lists{
    {u"Meiryo UI,\u30E1\u30A4\u30EA\u30AA UI,Yu Gothic UI,!", u"MS Mincho,MS\u660E\u671D,!"},
    {u"Microsoft JhengHei,\u5FAE\u8EDF\u6B63\u9ED1\u9AD4,MingLiU-ExtB,\u540D\u6D41-ExtB,!",
     u"MingLiU,\u540D\u6D41,MingLiU-ExtB,\u540D\u6D41-ExtB,!"},
    {u"Microsoft YaHei,\u5FAE\u8F6F\u96C5\u9ED1,SimSun-ExtB,!", u"NSimSun,SimSun-ExtB,!"},
    {u"Arabic Simplified,!", u"Arabic Typesetting,!"},
    {u"Miriam,!", u"Narkisim,!"},
    {u"Malgun Gothic,!", u"Batang,!"},
    {u"Segoe UI,Arial,!", u"Times New Roman,!"},
};

tool::wchars default_fallback_list(int script_class, tool::wchars language, bool serif, const fallback_table& table) {
  const fallback_pair& lists = script_lists(script_class, language, table);
  return serif ? lists.serif : lists.sans;
}

bool fallback_search_steps::step(tool::wchars list) {
  ++depth_;
  // result means something only once a visit has returned true. A list that decides nothing leads
  // to the script's sans-serif list, even if a serif one was being read.
  bool result = false;
  if (for_each_family_token(list, [&](tool::wchars token) { return try_token(token, result); })) return result;
  return step(script_list(false));
}

// Returning true stops the walk over the current list. A generic or system name therefore hands
// the whole search to a nested step, and the tokens after it are not read even if that step fails.
bool fallback_search_steps::try_token(tool::wchars token, bool& result) {
  for (const generic_expansion& g : generics_) {
    if (!tool::ustring_ignore_case::equal(token, tool::wchars(g.name))) continue;
    result = step(g.list ? tool::wchars(g.list) : script_list(g.serif));
    return true;
  }
  if (names_system_font(token)) {
    // The string must outlive the nested step, which reads it through a slice. A system family of
    // "Segoe UI" gives "Segoe UI,!".
    tool::ustring list = system_family();
    list.append(tool::wchars(u",!"));
    result = step(list.to_slice());
    return true;
  }
  if (token == tool::wchars(u"!")) {
    result = take_system_font();
    return true;
  }
  return try_family(token, result);
}

}  // namespace d2d
