// DirectWrite 1.2 additions the engine uses: whether a font has colour glyphs.
#pragma once

#include "dwrite_1.h"

struct IDWriteFont2 : IDWriteFont1 {
  // TRUE when the font draws some glyphs in colour (colour layers or colour bitmaps).
  virtual BOOL STDMETHODCALLTYPE IsColorFont() = 0;
};

extern const IID IID_IDWriteFont2;
