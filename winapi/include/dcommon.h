// Types shared by Direct2D and DirectWrite: points, sizes, rectangles, matrices, pixel
// formats, the measuring mode of text, and the simplified geometry sink that glyph outlines
// and geometry operations write into.
#pragma once

#include "dxgiformat.h"
#include "unknwn.h"

// Sized integers and floats of the graphics interfaces (here rather than in windef.h, whose
// users include image libraries that define some of these names their own way).
typedef uint8_t UINT8;
typedef int16_t INT16;
typedef uint16_t UINT16;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef float FLOAT;

typedef enum DWRITE_MEASURING_MODE {
  DWRITE_MEASURING_MODE_NATURAL = 0,
  DWRITE_MEASURING_MODE_GDI_CLASSIC = 1,
  DWRITE_MEASURING_MODE_GDI_NATURAL = 2,
} DWRITE_MEASURING_MODE;

typedef enum D2D1_ALPHA_MODE {
  D2D1_ALPHA_MODE_UNKNOWN = 0,
  D2D1_ALPHA_MODE_PREMULTIPLIED = 1,
  D2D1_ALPHA_MODE_STRAIGHT = 2,
  D2D1_ALPHA_MODE_IGNORE = 3,
  D2D1_ALPHA_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_ALPHA_MODE;

typedef struct D2D1_PIXEL_FORMAT {
  DXGI_FORMAT format;
  D2D1_ALPHA_MODE alphaMode;
} D2D1_PIXEL_FORMAT;

typedef struct D2D_POINT_2U {
  UINT32 x;
  UINT32 y;
} D2D_POINT_2U, D2D1_POINT_2U;

typedef struct D2D_POINT_2F {
  FLOAT x;
  FLOAT y;
} D2D_POINT_2F, D2D1_POINT_2F;

typedef struct D2D_RECT_F {
  FLOAT left;
  FLOAT top;
  FLOAT right;
  FLOAT bottom;
} D2D_RECT_F, D2D1_RECT_F;

typedef struct D2D_RECT_U {
  UINT32 left;
  UINT32 top;
  UINT32 right;
  UINT32 bottom;
} D2D_RECT_U, D2D1_RECT_U;

typedef struct D2D_SIZE_F {
  FLOAT width;
  FLOAT height;
} D2D_SIZE_F, D2D1_SIZE_F;

typedef struct D2D_SIZE_U {
  UINT32 width;
  UINT32 height;
} D2D_SIZE_U, D2D1_SIZE_U;

// A point (x, y) maps to (x m11 + y m21 + dx, x m12 + y m22 + dy).
typedef struct D2D_MATRIX_3X2_F {
  FLOAT _11, _12;
  FLOAT _21, _22;
  FLOAT _31, _32;
} D2D_MATRIX_3X2_F, D2D1_MATRIX_3X2_F;

typedef struct D2D_MATRIX_4X4_F {
  FLOAT m[4][4];
} D2D_MATRIX_4X4_F, D2D1_MATRIX_4X4_F;

typedef struct D2D_VECTOR_4F {
  FLOAT x, y, z, w;
} D2D_VECTOR_4F, D2D1_VECTOR_4F;

typedef enum D2D1_FIGURE_BEGIN {
  D2D1_FIGURE_BEGIN_FILLED = 0,
  D2D1_FIGURE_BEGIN_HOLLOW = 1,
  D2D1_FIGURE_BEGIN_FORCE_DWORD = 0xffffffff,
} D2D1_FIGURE_BEGIN;

typedef enum D2D1_FIGURE_END {
  D2D1_FIGURE_END_OPEN = 0,
  D2D1_FIGURE_END_CLOSED = 1,
  D2D1_FIGURE_END_FORCE_DWORD = 0xffffffff,
} D2D1_FIGURE_END;

typedef enum D2D1_FILL_MODE {
  D2D1_FILL_MODE_ALTERNATE = 0,
  D2D1_FILL_MODE_WINDING = 1,
  D2D1_FILL_MODE_FORCE_DWORD = 0xffffffff,
} D2D1_FILL_MODE;

typedef enum D2D1_PATH_SEGMENT {
  D2D1_PATH_SEGMENT_NONE = 0,
  D2D1_PATH_SEGMENT_FORCE_UNSTROKED = 1,
  D2D1_PATH_SEGMENT_FORCE_ROUND_LINE_JOIN = 2,
} D2D1_PATH_SEGMENT;

typedef struct D2D1_BEZIER_SEGMENT {
  D2D1_POINT_2F point1;
  D2D1_POINT_2F point2;
  D2D1_POINT_2F point3;
} D2D1_BEZIER_SEGMENT;

// Receives figures made of lines and cubic Bézier curves.
struct ID2D1SimplifiedGeometrySink : IUnknown {
  virtual void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE fill_mode) = 0;
  virtual void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT flags) = 0;
  virtual void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin) = 0;
  virtual void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F* points, UINT32 count) = 0;
  virtual void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count) = 0;
  virtual void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END end) = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

extern const IID IID_ID2D1SimplifiedGeometrySink;
