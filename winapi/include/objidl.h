// Enumerators of the COM runtime: a list of strings handed out one call at a time, each in
// task memory that the caller frees.
#pragma once

#include "unknwn.h"

typedef WCHAR* LPOLESTR;

struct IEnumString : IUnknown {
  // Up to count strings; S_FALSE when fewer were left.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, LPOLESTR* strings, ULONG* fetched) = 0;
};

extern const IID IID_IEnumString;
