// GDI: device capabilities, bitmaps, DIB sections and memory device contexts, and logical
// fonts.
#pragma once

#include "windef.h"
#include "wingdi_print.h"

// Pixels per logical inch along the width and the height of the device; its size in
// millimetres (0 when it reports none) and in pixels; bits per pixel, the raster abilities
// (RC_PALETTE for a palette device) and a palette's colour bits.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define RASTERCAPS 38
#define COLORRES 108
#define RC_PALETTE 0x0100

// The capability at index; 0 for an index or a device context it does not know.
int GetDeviceCaps(HDC hdc, int index);

// A logical font: the font a program asks for. lfHeight below 0 is the character height in
// pixels, above 0 the cell height.
#define LF_FACESIZE 32
#define FW_NORMAL 400
#define DEFAULT_CHARSET 1
#define VARIABLE_PITCH 2
#define FF_SWISS (2 << 4)
typedef struct tagLOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;

// Logical fonts are matched to an installed face as DirectWrite matches a family, weight and
// style, so one request gives the same face through GDI, GDI+ and DirectWrite; a face name
// nothing matches gives the system's interface family. A new memory device context holds the
// stock font of that family.
#define FW_BOLD 700
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define CLEARTYPE_QUALITY 5
DECLARE_HANDLE(HFONT);
HFONT CreateFontIndirectW(const LOGFONTW* logfont);

// The UTF-16 characters the selected font maps, as ascending ranges: with null glyphs, the
// size of the record; 0 on failure.
typedef struct tagWCRANGE {
  WCHAR wcLow;
  USHORT cGlyphs;
} WCRANGE;
typedef struct tagGLYPHSET {
  DWORD cbThis;
  DWORD flAccel;
  DWORD cGlyphsSupported;
  DWORD cRanges;
  WCRANGE ranges[1];
} GLYPHSET, *LPGLYPHSET;
DWORD GetFontUnicodeRanges(HDC hdc, LPGLYPHSET glyphs);

// The selected font's glyph of each UTF-16 unit; with GGI_MARK_NONEXISTING_GLYPHS a unit it
// lacks gets 0xFFFF, else glyph 0. The count, or GDI_ERROR.
#define GGI_MARK_NONEXISTING_GLYPHS 0x0001
DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR text, int count, WORD* glyphs, DWORD flags);

// The installed families (an empty face name: one call for each) or the faces of one family,
// each as a logical font of its face; fonts added from memory are private and not listed. The
// callback's last answer, 0 stopping the enumeration early.
#define TRUETYPE_FONTTYPE 0x004
typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW;
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW* logfont, const TEXTMETRICW* metrics, DWORD font_type,
                                     LPARAM data);
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW logfont, FONTENUMPROCW callback, LPARAM data, DWORD flags);

// Installs the fonts of a font file's bytes for this process alone: logical fonts find them by
// their family names before the installed ones. A handle for the fonts and their count, null
// when the bytes hold no font.
HANDLE AddFontMemResourceEx(PVOID data, DWORD size, PVOID reserved, DWORD* count);

// Bitmaps, DIB sections and memory device contexts.
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative for rows from top to bottom
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagCIEXYZ {
  LONG ciexyzX, ciexyzY, ciexyzZ;
} CIEXYZ;
typedef struct tagCIEXYZTRIPLE {
  CIEXYZ ciexyzRed, ciexyzGreen, ciexyzBlue;
} CIEXYZTRIPLE;

typedef struct {
  DWORD bV5Size;
  LONG bV5Width;
  LONG bV5Height;
  WORD bV5Planes;
  WORD bV5BitCount;
  DWORD bV5Compression;
  DWORD bV5SizeImage;
  LONG bV5XPelsPerMeter;
  LONG bV5YPelsPerMeter;
  DWORD bV5ClrUsed;
  DWORD bV5ClrImportant;
  DWORD bV5RedMask;
  DWORD bV5GreenMask;
  DWORD bV5BlueMask;
  DWORD bV5AlphaMask;
  DWORD bV5CSType;
  CIEXYZTRIPLE bV5Endpoints;
  DWORD bV5GammaRed;
  DWORD bV5GammaGreen;
  DWORD bV5GammaBlue;
  DWORD bV5Intent;
  DWORD bV5ProfileData;
  DWORD bV5ProfileSize;
  DWORD bV5Reserved;
} BITMAPV5HEADER;

typedef struct tagRGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO;

// Sections and bitmaps of 1 or 32 bits per pixel; bits of 1-bit bitmaps are rows padded to
// 16 bits, of sections rows padded to 32 bits.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HDC CreateCompatibleDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteDC(HDC hdc);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HANDLE object, int size, LPVOID out);
// Reads rows of a bitmap as 32-bit pixels; with null bits, fills in the header only.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

// Draws a DIB of 1, 4, 8, 16, 24 or 32 bits into a 32-bit surface, scaled to the destination
// (SRCCOPY, DIB_RGB_COLORS only; sides up to 16,384); the source rows counted from the bottom
// for bottom-up DIBs. The number of source rows, 0 on failure.
int StretchDIBits(HDC hdc, int x, int y, int dest_width, int dest_height, int source_x, int source_y, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Copies a rectangle of pixels between device contexts (SRCCOPY only; the screen's context
// reads the composed desktop, see GetDC(NULL)).
#define SRCCOPY 0x00CC0020
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop);

// How a layered window's pixels meet what is below it.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

// Device-context state, brushes and clipping, for window and memory device contexts.
#define GDI_ERROR (0xFFFFFFFFL)
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define LAYOUT_RTL 0x00000001
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008

DECLARE_HANDLE(HBRUSH);

// A solid brush of the colour (0x00BBGGRR).
HBRUSH CreateSolidBrush(COLORREF color);
// The state level after saving (1 for the first); RestoreDC takes a level or -n for the n-th
// last saved state, and drops the states saved after it.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
// LAYOUT_RTL mirrors the device horizontally; answers the previous layout or GDI_ERROR.
DWORD SetLayout(HDC hdc, DWORD layout);
DWORD GetLayout(HDC hdc);
// The visible drawing area in logical coordinates: SIMPLEREGION, NULLREGION, or ERROR.
int GetClipBox(HDC hdc, LPRECT rect);
