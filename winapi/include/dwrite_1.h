// DirectWrite 1.1 additions the engine uses: the character ranges a font covers.
#pragma once

#include "dwrite.h"

typedef struct DWRITE_UNICODE_RANGE {
  UINT32 first;
  UINT32 last;
} DWRITE_UNICODE_RANGE;

struct IDWriteFont1 : IDWriteFont {
  // The font's character ranges in ascending order; E_NOT_SUFFICIENT_BUFFER, with the count
  // needed, when they do not fit.
  virtual HRESULT STDMETHODCALLTYPE GetUnicodeRanges(UINT32 max_count, DWRITE_UNICODE_RANGE* ranges,
                                                     UINT32* actual_count) = 0;
};

extern const IID IID_IDWriteFont1;
