// Wildcard matching. Only the most recent '*' is remembered: a failing literal, '?' or '#'
// retries one character further along the text from that star. A failing set ends the match
// at once, without a retry.
#include "tool/unicode/wildcard.h"

#include <type_traits>

namespace tool {

namespace {

template <class C>
class wildcard_matcher {
  using unit = std::make_unsigned_t<C>;

public:
  wildcard_matcher(slice<C> text, const C* pattern, bool plain)
      : text_(text.start), length_(text_length(text)), pattern_(pattern ? pattern : empty_pattern), plain_(plain) {}

  bool run() {
    size_t t = 0;
    const C* p = pattern_;
    const C* star_p = nullptr;
    size_t star_t = 0;
    while (t < length_) {
      p = skip_escapes(p);
      if (*p == '*') {
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (*p == '[' && p[1] != ']') {
        if (!match_set(p, text_[t])) return false;
        ++t;
        continue;
      }
      if (*p != 0 && matches_one(*p, text_[t])) {
        ++p;
        ++t;
        continue;
      }
      if (!star_p) return false;
      t = ++star_t;
      p = star_p;
    }
    for (p = skip_escapes(p); *p == '*'; p = skip_escapes(p + 1)) {
    }
    return *p == 0;
  }

private:
  static constexpr C empty_pattern[1] = {0};

  static size_t text_length(slice<C> text) {
    for (size_t i = 0; i < text.length; ++i)
      if (text[i] == 0) return i;
    return text.length;
  }

  const C* skip_escapes(const C* p) const {
    if (!plain_)
      while (*p == '\\') ++p;
    return p;
  }

  static bool matches_one(C pattern, C c) {
    if (pattern == '?') return true;
    if (pattern == '#') return c >= '0' && c <= '9';
    return pattern == c;
  }

  // One member of a set, taking an escaped character literally.
  unit set_item(const C*& p) const {
    if (!plain_ && *p == '\\' && p[1] != 0) ++p;
    return unit(*p++);
  }

  // Matches c against the set that starts at p ('['), moving p past the set.
  bool match_set(const C*& p, C c) const {
    ++p;
    bool negate = *p == '^';
    if (negate) ++p;
    bool in = false;
    while (*p != 0 && *p != ']') {
      unit lo = set_item(p);
      unit hi = lo;
      if (*p == '-' && p[1] != 0 && p[1] != ']') {
        ++p;
        hi = set_item(p);
      }
      in |= unit(c) >= lo && unit(c) <= hi;
    }
    if (*p == ']') ++p;
    return in != negate;
  }

  const C* text_;
  size_t length_;
  const C* pattern_;
  bool plain_;
};

template <class C>
int match(slice<C> text, const C* pattern, bool plain) {
  return wildcard_matcher<C>(text, pattern, plain).run() ? 0 : -1;
}

}  // namespace

int match_wildcard(wchars text, const char16_t* pattern) { return match(text, pattern, false); }
int match_wildcard(chars text, const char* pattern) { return match(text, pattern, false); }
bool matches_wildcard(wchars text, const char16_t* pattern) { return match_wildcard(text, pattern) == 0; }
bool matches_wildcard(chars text, const char* pattern) { return match_wildcard(text, pattern) == 0; }
int match_wildcard_plain(wchars text, const char16_t* pattern) { return match(text, pattern, true); }

}  // namespace tool
