// The device-context face that draws the runs of colour glyphs a DirectWrite colour
// translation gives: bitmap glyphs, and SVG glyphs.
#pragma once

#include "d2d1_1.h"
#include "dwrite_3.h"

struct ID2D1SvgGlyphStyle;

typedef enum D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION {
  D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION_DEFAULT = 0,
  D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION_DISABLE = 1,
} D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION;

struct ID2D1DeviceContext4 : ID2D1DeviceContext {
  // The run's bitmap glyphs of that format, each scaled to the em size.
  virtual void STDMETHODCALLTYPE DrawColorBitmapGlyphRun(DWRITE_GLYPH_IMAGE_FORMATS format, D2D1_POINT_2F origin,
                                                         const DWRITE_GLYPH_RUN* run, DWRITE_MEASURING_MODE mode,
                                                         D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION snap) = 0;
  // The run's SVG glyphs; shapes without a fill take the default fill brush.
  virtual void STDMETHODCALLTYPE DrawSvgGlyphRun(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run,
                                                 ID2D1Brush* default_fill, ID2D1SvgGlyphStyle* style, UINT32 palette,
                                                 DWRITE_MEASURING_MODE mode) = 0;
};

extern const IID IID_ID2D1DeviceContext4;
