// The families font fallback tries for a script when the document's list has none with the
// character: per script class and language, a sans-serif and a serif list, each ending in "!"
// (the system font).
#pragma once

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace d2d {

struct fallback_pair {
  const char16_t* sans;
  const char16_t* serif;
};

// The lists of each script; a back end whose system names other families has its own table.
struct fallback_table {
  fallback_pair japanese, traditional_chinese, simplified_chinese, arabic, hebrew, hangul, other;
};
extern const fallback_table directwrite_fallback_lists;

tool::wchars default_fallback_list(int script_class, tool::wchars language, bool serif,
                                   const fallback_table& table = directwrite_fallback_lists);

// A generic family of a fallback search and what the search continues with: a family list, or
// (null) the script's sans-serif or serif list.
struct generic_expansion {
  const char16_t* name;
  const char16_t* list;
  bool serif;
};

// A fallback search of either back end: each list's tokens in order, then the script's
// sans-serif list. The tokens that name no family are taken here: a generic family continues
// with its expansion, a "system" name with the system font's family and "!", and "!" takes the
// system font; a back end takes the families.
class fallback_search_steps {
public:
  // The search's outcome for the list.
  bool step(tool::wchars list);

protected:
  fallback_search_steps(tool::slice<generic_expansion> generics, const fallback_table& lists, int script_class,
                        tool::wchars language)
      : generics_(generics), lists_(lists), script_class_(script_class), language_(language) {}
  ~fallback_search_steps() = default;

  virtual tool::ustring system_family() = 0;
  virtual bool take_system_font() = 0;
  // True when the family decided the search (its outcome in result).
  virtual bool try_family(tool::wchars token, bool& result) = 0;

  // How many steps were taken, this one included.
  int depth() const { return depth_; }

private:
  bool try_token(tool::wchars token, bool& result);
  tool::wchars script_list(bool serif) const { return default_fallback_list(script_class_, language_, serif, lists_); }

  tool::slice<generic_expansion> generics_;
  const fallback_table& lists_;
  int script_class_;
  tool::wchars language_;
  int depth_ = 0;
};

}  // namespace d2d
