// The MultiLanguage object's interface, as far as the engine calls it: locale names (RFC 1766)
// to locale identifiers. The slots the engine does not call keep their places in the table.
#pragma once

#include "oleauto.h"
#include "windef.h"

struct IMultiLanguage {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interface_id, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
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
