// The script identifiers of the text analyses (DirectWrite's and Uniscribe's), a table of its own built from ICU's script codes (which
// ICU only ever appends to): identifier n is ICU's code n, 0 is Common. Each has the
// HarfBuzz script that shaping asks for (through the layer's binding of HarfBuzz).
#pragma once

#include <unicode/uscript.h>

#include <cstdint>

#include "dwrite/harfbuzz_calls.h"

namespace winapi::text {

uint16_t script_id(UScriptCode code);
// HB_SCRIPT_INVALID for an identifier that names no script: shaping then guesses.
hb_script_t harfbuzz_script(uint16_t id);

}  // namespace winapi::text
