// GDI+: start-up, the value types and the flat interface (gdiplus_flat.h) of the layer's GDI+,
// drawn by cairo. Colours are ARGB words 0xAARRGGBB, not premultiplied. Start-up answers
// NotImplemented until the GDI+ back end draws windows, so the engine keeps taking its path for
// a system where GDI+ cannot start; the flat interface works without it.
#pragma once

#include "windef.h"

// Supplies the scalar types, enumerations and plain structs that the flat interface's signatures
// are written in, plus the start-up and shutdown declarations. The flat header is included last
// because its declarations and Gp aliases need these types complete. That header includes this one
// in turn, and the include guards let either be included first.
typedef float REAL;
typedef DWORD ARGB;

namespace Gdiplus {

// Ok is zero, so a status tested as a bool is true on failure.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  WrongState = 8,
  NotImplemented = 6,
  GdiplusNotInitialized = 18,
};

// The member defaults make a plainly declared input ask for version 1 with no callback.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void WINAPI GdiplusShutdown(ULONG_PTR token);

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3 };
// Prepend applies the new matrix before the existing transform, append after it: under a scale of
// 2, a translation by 10 moves drawing 20 device pixels when prepended, 10 when appended.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum CoordinateSpace { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
// Unnumbered entries count on from 0, so WrapModeClamp is 4; inserting one would shift those after
// it.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };
enum BrushType {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4
};
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum DashStyle {
  DashStyleSolid = 0,
  DashStyleDash,
  DashStyleDot,
  DashStyleDashDot,
  DashStyleDashDotDot,
  DashStyleCustom
};
enum QualityMode { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
enum PixelOffsetMode {
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};
enum CompositingQuality {
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
};
enum InterpolationMode {
  InterpolationModeDefault = 0,
  InterpolationModeBilinear = 3,
  InterpolationModeHighQualityBicubic = 7,
  InterpolationModeHighQuality = 2,
};
enum TextRenderingHint { TextRenderingHintSystemDefault = 0, TextRenderingHintAntiAlias = 4 };
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

typedef INT PixelFormat;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
// Colour channels are stored multiplied by alpha, unlike ARGB words: half-opaque red 0x80FF0000 is
// the pixel 0x80800000.
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

typedef UINT GraphicsState;
typedef UINT GraphicsContainer;

// Rows map (R, G, B, A, 1) of straight colours in 0..1. The layer takes only matrices that
// scale alpha (the identity but for m[3][3]).
struct ColorMatrix {
  REAL m[5][5];
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0 };

struct PointF {
  REAL X, Y;
};
struct Rect {
  INT X, Y, Width, Height;
};
struct RectF {
  REAL X, Y, Width, Height;
};
// Stride is the byte step between rows, at least 20 for five 32-bit pixels. The PixelFormat member
// shares its type's name, hence the qualified type.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  ::Gdiplus::PixelFormat PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};

}  // namespace Gdiplus

#include "gdiplus_flat.h"
