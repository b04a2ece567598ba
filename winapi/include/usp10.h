// Uniscribe: itemizing a paragraph into runs of one script and one bidirectional level, the
// break attributes of a run, and shaping and placing it with the font of a device context.
// Script numbers are the layer's own (those DirectWrite's analyzer reports); shaping and
// placing go through the same HarfBuzz shaping as DirectWrite's, so both give the same glyphs.
#pragma once

#include "windef.h"
#include "winerror.h"

#define USP_E_SCRIPT_NOT_IN_FONT ((HRESULT)0x80040200L)

// What ScriptShape and ScriptPlace keep of a font between calls; ScriptFreeCache frees it.
typedef void* SCRIPT_CACHE;

typedef struct tag_SCRIPT_CONTROL {
  DWORD uDefaultLanguage : 16;
  DWORD fContextDigits : 1;
  DWORD fInvertPreBoundDir : 1;
  DWORD fInvertPostBoundDir : 1;
  DWORD fLinkStringBefore : 1;
  DWORD fLinkStringAfter : 1;
  DWORD fNeutralOverride : 1;
  DWORD fNumericOverride : 1;
  DWORD fLegacyBidiClass : 1;
  DWORD fMergeNeutralItems : 1;
  DWORD fReserved : 7;
} SCRIPT_CONTROL;

typedef struct tag_SCRIPT_STATE {
  WORD uBidiLevel : 5;
  WORD fOverrideDirection : 1;
  WORD fInhibitSymSwap : 1;
  WORD fCharShape : 1;
  WORD fDigitSubstitute : 1;
  WORD fInhibitLigate : 1;
  WORD fDisplayZWG : 1;
  WORD fArabicNumContext : 1;
  WORD fGcpClusters : 1;
  WORD fReserved : 1;
  WORD fEngineReserved : 2;
} SCRIPT_STATE;

// fNoGlyphIndex marks a run of characters that show nothing (controls, line and paragraph
// separators): its glyphs are blanks.
typedef struct tag_SCRIPT_ANALYSIS {
  WORD eScript : 10;
  WORD fRTL : 1;
  WORD fLayoutRTL : 1;
  WORD fLinkBefore : 1;
  WORD fLinkAfter : 1;
  WORD fLogicalOrder : 1;
  WORD fNoGlyphIndex : 1;
  SCRIPT_STATE s;
} SCRIPT_ANALYSIS;

typedef struct tag_SCRIPT_ITEM {
  int iCharPos;
  SCRIPT_ANALYSIS a;
} SCRIPT_ITEM;

typedef struct tag_SCRIPT_DIGITSUBSTITUTE {
  DWORD NationalDigitLanguage : 16;
  DWORD TraditionalDigitLanguage : 16;
  DWORD DigitSubstitute : 8;
  DWORD dwReserved;
} SCRIPT_DIGITSUBSTITUTE;

// fSoftBreak: a line may break before the character; fWordStop: a word starts there.
typedef struct tag_SCRIPT_LOGATTR {
  BYTE fSoftBreak : 1;
  BYTE fWhiteSpace : 1;
  BYTE fCharStop : 1;
  BYTE fWordStop : 1;
  BYTE fInvalid : 1;
  BYTE fReserved : 3;
} SCRIPT_LOGATTR;

typedef struct tag_SCRIPT_VISATTR {
  WORD uJustification : 4;
  WORD fClusterStart : 1;
  WORD fDiacritic : 1;
  WORD fZeroWidth : 1;
  WORD fReserved : 1;
  WORD fShapeReserved : 8;
} SCRIPT_VISATTR;

// A glyph's offset in pixels: du along the baseline, dv up from it.
typedef struct tagGOFFSET {
  LONG du;
  LONG dv;
} GOFFSET;

typedef struct _ABC {
  int abcA;
  UINT abcB;
  int abcC;
} ABC;

// The user's digit settings (none here: digits stay as they are written) into the control and
// state; a null record stands for them.
HRESULT ScriptApplyDigitSubstitution(const SCRIPT_DIGITSUBSTITUTE* digits, SCRIPT_CONTROL* control,
                                     SCRIPT_STATE* state);
// The items of the paragraph (the state's level its direction) and an end item at the text's
// length: at most max_items - 1 items, E_OUTOFMEMORY when more are needed.
HRESULT ScriptItemize(const WCHAR* text, int length, int max_items, const SCRIPT_CONTROL* control,
                      const SCRIPT_STATE* state, SCRIPT_ITEM* items, int* item_count);
// The break attributes of an item's characters, by the root locale's rules.
HRESULT ScriptBreak(const WCHAR* text, int length, const SCRIPT_ANALYSIS* analysis, SCRIPT_LOGATTR* attributes);
// The glyphs of a run with the device context's font (with a null context, the cache's font;
// E_PENDING when the cache has none): in visual order for a right-to-left run, each
// character's cluster entry the glyph index of its cluster's first glyph in logical order.
// E_OUTOFMEMORY when more than max_glyphs are needed.
HRESULT ScriptShape(HDC hdc, SCRIPT_CACHE* cache, const WCHAR* text, int length, int max_glyphs,
                    SCRIPT_ANALYSIS* analysis, WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attributes,
                    int* glyph_count);
// Advances and offsets of shaped glyphs in whole pixels at the font's size: those shaping gave
// for the run last shaped with the cache, else the glyphs' own hinted advances.
HRESULT ScriptPlace(HDC hdc, SCRIPT_CACHE* cache, const WORD* glyphs, int glyph_count,
                    const SCRIPT_VISATTR* attributes, SCRIPT_ANALYSIS* analysis, int* advances, GOFFSET* offsets,
                    ABC* abc);
HRESULT ScriptFreeCache(SCRIPT_CACHE* cache);
