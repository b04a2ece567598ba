// Locale identifiers (LCIDs), Windows locale names ("de-DE") and the ICU locales behind them,
// from ICU's own LCID table.
#pragma once

#include <string>

#include "windef.h"

namespace winapi {

struct locale_ref {
  LCID lcid = 0;
  std::string icu;       // ICU locale id, "de_DE"
  std::u16string name;   // Windows locale name, "de-DE"; empty for the invariant locale
};

// Resolves an LCID, including the default and invariant ones; false (ERROR_INVALID_PARAMETER)
// for an unknown one.
bool resolve_locale(LCID lcid, locale_ref& locale);
// Resolves a locale name (null: the user default; "": invariant); letter case is ignored.
bool resolve_locale_name(const char16_t* name, locale_ref& locale);

LCID user_default_lcid();
// Tests only: replaces the user default locale; 0 returns to the one of the environment.
void set_user_default_lcid(LCID lcid);

}  // namespace winapi
