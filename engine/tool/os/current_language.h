// The storage of the process's current language and country (ISO 639 and ISO 3166 codes):
// built empty at start-up, filled on first use by the locale services, read and written only
// under tool::global_lock.
#pragma once

#include "tool/text/string.h"

namespace tool {

struct language_and_country {
  ustring language;
  ustring country;
};

language_and_country& current_language_storage();

}  // namespace tool
