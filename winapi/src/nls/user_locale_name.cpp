// GetUserDefaultLocaleName: the user's default locale by name ("en-US").
#include "base/last_error.h"
#include "base/wide_buffer.h"
#include "nls/locales.h"
#include "winerror.h"
#include "winnls.h"

// There is no size query here: a null name or a length below 1 fails. When the locale cannot be
// resolved the result is 0.
int GetUserDefaultLocaleName(LPWSTR name, int name_length) {
  if (!name || name_length <= 0) return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  winapi::locale_ref locale;
  if (!winapi::resolve_locale(LOCALE_USER_DEFAULT, locale)) return 0;
  return winapi::copy_counted(locale.name, name, name_length);
}
