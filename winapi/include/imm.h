// The input-method manager: each window has an input context through which the input method of
// the thread's keyboard layout composes text; the window reads the composition and tells the
// method where to show its candidates. Layouts whose high word starts with 0xE are input-method
// layouts (Japanese 0xE0010411, Chinese 0xE0200804, Korean 0xE0010412); the US layout runs none.
#pragma once

#include "windef.h"

DECLARE_HANDLE(HIMC);

// What ImmGetCompositionStringW reads (and the flags of WM_IME_COMPOSITION's lParam).
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_RESULTSTR 0x0800
// Korean input methods: the character is inserted at the caret, which stays before it.
#define CS_INSERTCHAR 0x2000
#define CS_NOMOVECARET 0x4000
// The attribute of each composed character.
#define ATTR_INPUT 0x00
#define ATTR_TARGET_CONVERTED 0x01
#define ATTR_CONVERTED 0x02
#define ATTR_TARGET_NOTCONVERTED 0x03
#define ATTR_INPUT_ERROR 0x04
#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

#define NI_COMPOSITIONSTR 0x0015
#define CPS_COMPLETE 0x0001
#define CPS_CANCEL 0x0004

#define IACE_CHILDREN 0x0001
#define IACE_DEFAULT 0x0010
#define IACE_IGNORENOCONTEXT 0x0020

#define CFS_DEFAULT 0x0000
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080

// The composition window the system draws unless the window draws the composition itself.
#define ISC_SHOWUICOMPOSITIONWINDOW 0x80000000
#define ISC_SHOWUIALL 0xC000000F

typedef struct tagCANDIDATEFORM {
  DWORD dwIndex;
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
} CANDIDATEFORM, *LPCANDIDATEFORM;

BOOL ImmIsIME(HKL layout);
// The window's context, or null when none is associated; each is released.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// IACE_DEFAULT gives the window its default context back; a null context with no flags takes
// the window's away (no input method composes for it).
BOOL ImmAssociateContextEx(HWND hwnd, HIMC context, DWORD flags);
// Byte lengths for strings (a null buffer or a length of 0 asks for it), the position for
// GCS_CURSORPOS; IMM_ERROR_* on failure.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD buffer_length);
BOOL ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form);
// NI_COMPOSITIONSTR with CPS_COMPLETE turns the composition into the result (the window gets
// WM_IME_COMPOSITION with GCS_RESULTSTR and WM_IME_ENDCOMPOSITION at once); CPS_CANCEL drops it.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
