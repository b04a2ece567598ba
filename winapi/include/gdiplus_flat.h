// The GDI+ flat interface: graphics over device contexts and bitmaps, their states, clips and
// world transforms, brushes, pens, paths and shapes. Objects are opaque; every call answers a
// status and refuses null or foreign objects with InvalidParameter.
#pragma once

#include "dcommon.h"
#include "gdiplus.h"
#include "wingdi.h"

struct GpGraphics;
struct GpImage;
struct GpBrush;
struct GpPen;
struct GpPath;
struct GpMatrix;
struct GpImageAttributes;
struct GpFont;
struct GpFontFamily;
typedef GpImage GpBitmap;
typedef GpBrush GpSolidFill;
typedef GpBrush GpLineGradient;
typedef GpBrush GpPathGradient;
typedef GpBrush GpTexture;
typedef Gdiplus::Status GpStatus;
typedef Gdiplus::PointF GpPointF;
typedef Gdiplus::Rect GpRect;
typedef Gdiplus::RectF GpRectF;

#define WINGDIPAPI WINAPI

void* WINGDIPAPI GdipAlloc(size_t size);
void WINGDIPAPI GdipFree(void* block);

// Graphics. Over a device context: its selected 32-bit top-down bitmap or its window's
// backing image, within the context's clip and moved by its viewport origin.
GpStatus WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics);
GpStatus WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, Gdiplus::Unit unit);
GpStatus WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality quality);
GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode mode);
GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
GpStatus WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode);
GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint hint);
// Fills the clip with the colour, replacing what is there, whatever the transform.
GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);
// Restoring a state also drops every state saved after it; an unknown token is ignored.
GpStatus WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, Gdiplus::GraphicsState* state);
GpStatus WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, Gdiplus::GraphicsState state);
// A container keeps the state as a save does, and ending it restores that state; tokens of
// containers and saves share one stack.
GpStatus WINGDIPAPI GdipBeginContainer2(GpGraphics* graphics, Gdiplus::GraphicsContainer* state);
GpStatus WINGDIPAPI GdipEndContainer(GpGraphics* graphics, Gdiplus::GraphicsContainer state);
// Clips are given in world coordinates. The bounds of a graphics never clipped are its surface.
GpStatus WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                     Gdiplus::CombineMode mode);
GpStatus WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                                    Gdiplus::CombineMode mode);
GpStatus WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode mode);
GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics);
GpStatus WINGDIPAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect);

// Matrices (m11, m12, m21, m22, dx, dy) and the world transform.
GpStatus WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
GpStatus WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix);
GpStatus WINGDIPAPI GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);
GpStatus WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix,
                                               Gdiplus::MatrixOrder order);
GpStatus WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, Gdiplus::MatrixOrder order);
GpStatus WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, Gdiplus::MatrixOrder order);
GpStatus WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, Gdiplus::MatrixOrder order);
// World and device spaces only (page space is device space: the page unit is the pixel).
GpStatus WINGDIPAPI GdipTransformPoints(GpGraphics* graphics, Gdiplus::CoordinateSpace to,
                                        Gdiplus::CoordinateSpace from, GpPointF* points, INT count);

// Bitmaps of 32-bit RGB or premultiplied ARGB pixels, over the caller's memory when scan0 is
// given (it must outlive the bitmap), else over zeroed memory of their own.
GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, Gdiplus::PixelFormat format,
                                              BYTE* scan0, GpBitmap** bitmap);
GpStatus WINGDIPAPI GdipDisposeImage(GpImage* image);
GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height);
// Locks in the bitmap's own format give its pixels in place; one lock at a time.
GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, Gdiplus::PixelFormat format,
                                       Gdiplus::BitmapData* data);
GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* data);

// Image attributes: a colour matrix applied to what an image draws.
GpStatus WINGDIPAPI GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus WINGDIPAPI GdipDisposeImageAttributes(GpImageAttributes* attributes);
GpStatus WINGDIPAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, Gdiplus::ColorAdjustType type,
                                                      BOOL enable, const Gdiplus::ColorMatrix* colors,
                                                      const Gdiplus::ColorMatrix* grays,
                                                      Gdiplus::ColorMatrixFlags flags);
// The source rectangle of the image stretched over the destination, in world units; pixel
// source units only. Without attributes the pixels are drawn as they are.
GpStatus WINGDIPAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh,
                                          REAL sx, REAL sy, REAL sw, REAL sh, Gdiplus::Unit source_unit,
                                          const GpImageAttributes* attributes, void* abort, void* data);
GpStatus WINGDIPAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dx, INT dy, INT dw, INT dh,
                                           INT sx, INT sy, INT sw, INT sh, Gdiplus::Unit source_unit,
                                           const GpImageAttributes* attributes, void* abort, void* data);

// Brushes.
GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GpStatus WINGDIPAPI GdipGetBrushType(GpBrush* brush, Gdiplus::BrushType* type);
GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush);
// Coincident points make no line brush (OutOfMemory).
GpStatus WINGDIPAPI GdipCreateLineBrush(const GpPointF* from, const GpPointF* to, ARGB color1, ARGB color2,
                                        Gdiplus::WrapMode wrap, GpLineGradient** brush);
// Positions from 0 to 1, the first 0 and the last 1; at least two entries.
GpStatus WINGDIPAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions,
                                           INT count);
GpStatus WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, Gdiplus::WrapMode wrap);
GpStatus WINGDIPAPI GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix,
                                              Gdiplus::MatrixOrder order);
// A path gradient over an ellipse (the path's bounds' inscribed ellipse), its preset blend
// running from the boundary (0) to the centre point (1); nothing is painted outside it.
GpStatus WINGDIPAPI GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
GpStatus WINGDIPAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions,
                                                   INT count);
GpStatus WINGDIPAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, Gdiplus::WrapMode wrap);
GpStatus WINGDIPAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point);
GpStatus WINGDIPAPI GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix);
// Tiles the image from the world origin; the brush keeps the image alive.
GpStatus WINGDIPAPI GdipCreateTexture(GpImage* image, Gdiplus::WrapMode wrap, GpTexture** brush);

// Pens: a brush's copy with a width in world units. Dash lengths are multiples of the width.
GpStatus WINGDIPAPI GdipCreatePen2(GpBrush* brush, REAL width, Gdiplus::Unit unit, GpPen** pen);
GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen);
GpStatus WINGDIPAPI GdipSetPenStartCap(GpPen* pen, Gdiplus::LineCap cap);
GpStatus WINGDIPAPI GdipSetPenEndCap(GpPen* pen, Gdiplus::LineCap cap);
GpStatus WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, Gdiplus::LineJoin join);
GpStatus WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL limit);
GpStatus WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* limit);
GpStatus WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, Gdiplus::DashStyle style);
GpStatus WINGDIPAPI GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
GpStatus WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset);

// Paths: figures of lines, Bézier curves and arcs; angles in degrees, clockwise.
GpStatus WINGDIPAPI GdipCreatePath(Gdiplus::FillMode mode, GpPath** path);
GpStatus WINGDIPAPI GdipDeletePath(GpPath* path);
GpStatus WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus WINGDIPAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus WINGDIPAPI GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
GpStatus WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipClosePathFigure(GpPath* path);
GpStatus WINGDIPAPI GdipStartPathFigure(GpPath* path);
GpStatus WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                      REAL y4);
GpStatus WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipSetPathFillMode(GpPath* path, Gdiplus::FillMode mode);
GpStatus WINGDIPAPI GdipResetPath(GpPath* path);
GpStatus WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clone);
// Tight bounds of the figures mapped by the matrix (none: identity), without a pen; an empty
// path has empty bounds at the origin.
GpStatus WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
// Whether the path's fill holds the point, figures counted closed, by its fill mode.
GpStatus WINGDIPAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* result);

// Fonts from a logical font (resolved as GDI resolves it, so both draw with the same face) or
// from the font selected into a device context. The size is the em height in pixels: a
// character height as given, a cell height turned into one, 16 for none.
GpStatus WINGDIPAPI GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font);
GpStatus WINGDIPAPI GdipCreateFontFromDC(HDC hdc, GpFont** font);
GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font);
GpStatus WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size);
GpStatus WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* family);
// Design units of the family's face nearest to the style (FontStyle bits); the line spacing
// is ascent, descent and line gap together.
GpStatus WINGDIPAPI GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* height);
GpStatus WINGDIPAPI GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent);
GpStatus WINGDIPAPI GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent);
GpStatus WINGDIPAPI GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* spacing);

// Shapes.
GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count);
GpStatus WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus WINGDIPAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                                REAL start, REAL sweep);
GpStatus WINGDIPAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                                REAL sweep);
GpStatus WINGDIPAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                                REAL sweep);
GpStatus WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus WINGDIPAPI GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3,
                                   REAL y3, REAL x4, REAL y4);
GpStatus WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
