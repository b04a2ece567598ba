// The MultiLanguage object's interface, as far as the engine calls it: locale names (RFC 1766)
// to locale identifiers. The slots the engine does not call keep their places in the table.
#pragma once

#include "oleauto.h"
#include "unknwn.h"
#include "windef.h"
#include "wingdi.h"

struct IMultiLanguage : IUnknown {
  // GetNumberOfCodePageInfo to GetRfc1766FromLcid, in their order.
  virtual HRESULT STDMETHODCALLTYPE slot_3() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_4() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_5() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_6() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_7() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_8() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_9() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_10() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_11() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_12() = 0;
  virtual HRESULT STDMETHODCALLTYPE slot_13() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLcidFromRfc1766(LCID* locale, BSTR rfc1766) = 0;
};

// {275C23E2-3747-11D0-9FEA-00AA003F8646} and {275C23E1-3747-11D0-9FEA-00AA003F8646}.
extern const CLSID CLSID_CMultiLanguage;
extern const IID IID_IMultiLanguage;

// Font linking: the code pages of text (font-signature bits of the ANSI code pages) and the
// fonts linked to them. The layer's MultiLanguage object answers IMLangFontLink; it has no
// IMLangFontLink2, so callers of that take their fallback.
typedef BYTE SCRIPT_ID;
typedef unsigned long long SCRIPT_IDS;
#define SCRIPTCONTF_FIXED_FONT 0x1
#define SCRIPTCONTF_PROPORTIONAL_FONT 0x2
#define MAX_MIMEFACE_NAME 32

typedef struct tagSCRIPFONTINFO {
  SCRIPT_IDS scripts;
  WCHAR wszFont[MAX_MIMEFACE_NAME];
} SCRIPTFONTINFO;

struct IMLangCodePages : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetCharCodePages(WCHAR ch, DWORD* code_pages) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStrCodePages(const WCHAR* text, long length, DWORD priority_code_pages,
                                                    DWORD* code_pages, long* processed) = 0;
  virtual HRESULT STDMETHODCALLTYPE CodePageToCodePages(UINT code_page, DWORD* code_pages) = 0;
  virtual HRESULT STDMETHODCALLTYPE CodePagesToCodePage(DWORD code_pages, UINT default_code_page, UINT* code_page) = 0;
};

// The font a device context's font links to for text of the code pages: a new font the
// caller gives back with ReleaseFont.
struct IMLangFontLink : IMLangCodePages {
  virtual HRESULT STDMETHODCALLTYPE GetFontCodePages(HDC hdc, HFONT font, DWORD* code_pages) = 0;
  virtual HRESULT STDMETHODCALLTYPE MapFont(HDC hdc, DWORD code_pages, HFONT source, HFONT* font) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseFont(HFONT font) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetFontMapping() = 0;
};

// {359F3441-BD4A-11D0-B188-00AA0038C969}
extern const IID IID_IMLangFontLink;

struct IMLangFontLink2 : IMLangCodePages {
  virtual HRESULT STDMETHODCALLTYPE GetFontCodePages(HDC hdc, void* font, DWORD* code_pages) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseFont(void* font) = 0;
  virtual HRESULT STDMETHODCALLTYPE ResetFontMapping() = 0;
  virtual HRESULT STDMETHODCALLTYPE MapFont(HDC hdc, DWORD code_pages, WCHAR ch, void** font) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFontUnicodeRanges(HDC hdc, UINT* count, void* ranges) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetScriptFontInfo(SCRIPT_ID script, DWORD flags, UINT* count,
                                                      SCRIPTFONTINFO* fonts) = 0;
  virtual HRESULT STDMETHODCALLTYPE CodePageToScriptID(UINT code_page, SCRIPT_ID* script) = 0;
};

// {DCCFC162-2B38-11D2-B7EC-00C04F8F5D9A}
extern const IID IID_IMLangFontLink2;
