// The system collection's font facts kept between runs, in a file of the user's cache folder
// named after the facts' key. A process takes them from there instead of loading fontconfig's
// configuration (most of a small program's start), as long as they were derived under the
// same key and none of the files and folders they came from has changed since.
#pragma once

#include <time.h>

#include <optional>
#include <string>

#include "dwrite/font_facts_file.h"

typedef struct _FcConfig FcConfig;

namespace winapi::dwrite {

// The saved facts for the configuration this process would load, when they are current.
std::optional<font_facts> read_cached_font_facts();

// Sets the key and the stamps of facts derived from a configuration whose loading began at
// `read_start`; false when its files changed so near that time that the facts may not show it
// (they are then not to be saved).
bool stamp_font_facts(FcConfig* config, const timespec& read_start, font_facts& facts);

// Saves the facts for later processes; a failure leaves nothing behind (the next one loads
// the configuration again).
void save_font_facts(const font_facts& facts);

}  // namespace winapi::dwrite
