// Making DirectWrite factories, and the switches tests use to make that fail.
#pragma once

#include <string>

#include "dwrite.h"

namespace winapi::dwrite {

// A new reference to the shared factory, or a new isolated one.
IDWriteFactory* create_factory(DWRITE_FACTORY_TYPE type);

// Tests only: DWriteCreateFactory fails while on; GetSystemFontCollection fails while on.
void fail_factory_creation(bool on);
void fail_system_collection(bool on);
// Tests only: factories refuse the colour-glyph interface while on.
void refuse_color_factory(bool on);
// Tests only: binding HarfBuzz fails while on, as when the library is missing (a process that
// has bound it keeps it).
void fail_harfbuzz_binding(bool on);
// Tests only: the file a face was read from; empty for bytes from a loader.
std::string file_path_of(IDWriteFontFace* face);

}  // namespace winapi::dwrite
