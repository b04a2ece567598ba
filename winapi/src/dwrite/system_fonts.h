// The system font collection over fontconfig, the configuration it reads, and the sans family
// of that configuration.
#pragma once

#include <string>

#include "dwrite.h"

typedef struct _FcConfig FcConfig;

namespace winapi::dwrite {

// The system's fontconfig configuration with its fonts, as the collection loads it; null when
// fontconfig cannot start. The caller destroys it.
FcConfig* load_system_configuration();

// Makes fontconfig read this configuration file instead of the system's (empty: the system's
// again); takes effect only before the system collection is first built (tests set it at
// start-up). Only what comes from the system's configuration is kept between runs.
void use_font_configuration(const std::string& file);

// Starts reading the system's fonts on a thread of their own, once for the process.
void start_reading_system_fonts();

// Loads the configuration (once for the process) and makes a collection of its fonts, without
// families when fontconfig cannot start; safe on any thread.
IDWriteFontCollection* read_system_collection();

// The process's system collection, a new reference, or null when HarfBuzz cannot be loaded. It
// is handed out at once; its first question waits for the system's fonts, and it holds no
// families when fontconfig cannot start.
IDWriteFontCollection* system_collection();

// The family fontconfig's configuration matches to "sans-serif": the system's interface font.
// Empty when fontconfig cannot start. It waits for the fonts' facts (the saved ones or those of
// the configuration), not for the collection.
std::u16string sans_family();

// How many times this process has loaded the fonts' configuration.
unsigned font_configuration_loads();

}  // namespace winapi::dwrite
