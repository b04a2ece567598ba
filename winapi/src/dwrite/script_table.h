// The analyzer's script identifiers, a table of its own built from ICU's script codes (which
// ICU only ever appends to): identifier n is ICU's code n, 0 is Common. Each has the
// HarfBuzz script that shaping asks for.
#pragma once

#include <unicode/uscript.h>

#include "dwrite.h"
#include "dwrite/harfbuzz_calls.h"

namespace winapi::dwrite {

UINT16 script_id(UScriptCode code);
// HB_SCRIPT_INVALID for an identifier that names no script: shaping then guesses.
hb_script_t harfbuzz_script(UINT16 id);

}  // namespace winapi::dwrite
