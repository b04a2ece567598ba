// The later DirectWrite factory that draws colour glyphs. The layer does not offer it yet:
// asking DWriteCreateFactory for it answers E_NOINTERFACE.
#pragma once

#include "dwrite_1.h"

struct IDWriteFactory4 : IDWriteFactory {};

extern const IID IID_IDWriteFactory4;
