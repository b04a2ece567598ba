// VARIANT values of UI Automation properties: numbers, booleans and texts.
#pragma once

#include <oleauto.h>

#include "tool/text/string.h"

namespace html {

inline void uia_value_int(VARIANT* v, LONG n) {
  v->vt = VT_I4;
  v->lVal = n;
}

inline void uia_value_bool(VARIANT* v, bool on) {
  v->vt = VT_BOOL;
  v->boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
}

inline void uia_value_text(VARIANT* v, const tool::ustring& text) {
  v->bstrVal = SysAllocStringLen(text.c_str(), UINT(text.length()));
  v->vt = v->bstrVal ? VT_BSTR : VT_EMPTY;
}

}  // namespace html
