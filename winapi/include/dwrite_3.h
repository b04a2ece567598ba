// The later DirectWrite factory that translates a glyph run into the runs of its colour glyphs:
// colour layers of one solid colour each, bitmap glyphs, and the plain glyphs between them.
#pragma once

#include "dwrite_2.h"

// The run has no colour glyph: draw it as it is.
#define DWRITE_E_NOCOLOR ((HRESULT)0x8898500CL)

typedef enum DWRITE_GLYPH_IMAGE_FORMATS {
  DWRITE_GLYPH_IMAGE_FORMATS_NONE = 0,
  DWRITE_GLYPH_IMAGE_FORMATS_TRUETYPE = 1,
  DWRITE_GLYPH_IMAGE_FORMATS_CFF = 2,
  DWRITE_GLYPH_IMAGE_FORMATS_COLR = 4,
  DWRITE_GLYPH_IMAGE_FORMATS_SVG = 8,
  DWRITE_GLYPH_IMAGE_FORMATS_PNG = 16,
  DWRITE_GLYPH_IMAGE_FORMATS_JPEG = 32,
  DWRITE_GLYPH_IMAGE_FORMATS_TIFF = 64,
  DWRITE_GLYPH_IMAGE_FORMATS_PREMULTIPLIED_B8G8R8A8 = 128,
} DWRITE_GLYPH_IMAGE_FORMATS;

typedef struct DWRITE_COLOR_F {
  FLOAT r, g, b, a;
} DWRITE_COLOR_F;

// One run of a translated glyph run: its glyphs drawn from their own baseline origin, in one
// colour (a palette entry; palette index 0xFFFF: the text's colour) or as images.
struct DWRITE_COLOR_GLYPH_RUN {
  DWRITE_GLYPH_RUN glyphRun;
  const DWRITE_GLYPH_RUN_DESCRIPTION* glyphRunDescription;
  FLOAT baselineOriginX;
  FLOAT baselineOriginY;
  DWRITE_COLOR_F runColor;
  UINT16 paletteIndex;
};

struct DWRITE_COLOR_GLYPH_RUN1 : DWRITE_COLOR_GLYPH_RUN {
  DWRITE_GLYPH_IMAGE_FORMATS glyphImageFormat;
  DWRITE_MEASURING_MODE measuringMode;
};

struct IDWriteColorGlyphRunEnumerator1 : IUnknown {
  // Steps to the next run; FALSE in has_run after the last.
  virtual HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_run) = 0;
  // The current run, valid until the next step.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentRun(const DWRITE_COLOR_GLYPH_RUN1** run) = 0;
};

struct IDWriteFactory4 : IDWriteFactory {
  // The runs of the glyph run's colour glyphs in the formats asked for, with the plain glyphs
  // between them; DWRITE_E_NOCOLOR when none of its glyphs has colour.
  virtual HRESULT STDMETHODCALLTYPE TranslateColorGlyphRun(D2D1_POINT_2F baseline_origin, const DWRITE_GLYPH_RUN* run,
                                                           const DWRITE_GLYPH_RUN_DESCRIPTION* description,
                                                           DWRITE_GLYPH_IMAGE_FORMATS formats,
                                                           DWRITE_MEASURING_MODE mode, const DWRITE_MATRIX* transform,
                                                           UINT32 palette,
                                                           IDWriteColorGlyphRunEnumerator1** runs) = 0;
};

extern const IID IID_IDWriteFactory4;
extern const IID IID_IDWriteColorGlyphRunEnumerator1;
