// The per-script fallback lists. Languages are compared exactly, letter case included.
#include "platform/windows/d2d/fallback_lists.h"

namespace d2d {

namespace {

// Picks a constant family list in two steps: the script class selects a sans and serif pair, then
// the serif flag selects one half of it. Only class 2 looks at the language as well, since its
// characters are shared by several languages. Classes outside 2 to 6 get other_lists, so every
// input has an answer.
struct fallback_pair {
  const char16_t* sans;
  const char16_t* serif;
};

constexpr fallback_pair japanese_lists{u"Meiryo UI,\u30E1\u30A4\u30EA\u30AA UI,Yu Gothic UI,!", u"MS Mincho,MS\u660E\u671D,!"};
constexpr fallback_pair traditional_chinese_lists{
    u"Microsoft JhengHei,\u5FAE\u8EDF\u6B63\u9ED1\u9AD4,MingLiU-ExtB,\u540D\u6D41-ExtB,!",
    u"MingLiU,\u540D\u6D41,MingLiU-ExtB,\u540D\u6D41-ExtB,!"};
constexpr fallback_pair simplified_chinese_lists{u"Microsoft YaHei,\u5FAE\u8F6F\u96C5\u9ED1,SimSun-ExtB,!",
                                                 u"NSimSun,SimSun-ExtB,!"};
constexpr fallback_pair arabic_lists{u"Arabic Simplified,!", u"Arabic Typesetting,!"};
constexpr fallback_pair hebrew_lists{u"Miriam,!", u"Narkisim,!"};
constexpr fallback_pair hangul_lists{u"Malgun Gothic,!", u"Batang,!"};
constexpr fallback_pair other_lists{u"Segoe UI,Arial,!", u"Times New Roman,!"};

bool ends_with(tool::wchars text, tool::wchars tail) {
  // The length test must come first: with a tail longer than the text the unsigned subtraction
  // would wrap.
  return text.length >= tail.length && text.sub(text.length - tail.length) == tail;
}

// The order is Japanese by prefix, traditional Chinese by suffix, then simplified for the rest:
// "ja-JP" gives the Japanese pair, "zh-tw" the traditional one, and "zh-cn" or an empty language
// the simplified one.
const fallback_pair& han_lists(tool::wchars language) {
  if (language.length >= 2 && language.head(2) == tool::wchars(u"ja")) return japanese_lists;
  if (ends_with(language, u"tw") || ends_with(language, u"hant")) return traditional_chinese_lists;
  return simplified_chinese_lists;
}

const fallback_pair& script_lists(int script_class, tool::wchars language) {
  switch (script_class) {
    case 2: return han_lists(language);
    case 3: return japanese_lists;
    case 4: return arabic_lists;
    case 5: return hebrew_lists;
    case 6: return hangul_lists;
    default: return other_lists;
  }
}

}  // namespace

tool::wchars default_fallback_list(int script_class, tool::wchars language, bool serif) {
  const fallback_pair& lists = script_lists(script_class, language);
  return serif ? lists.serif : lists.sans;
}

}  // namespace d2d
