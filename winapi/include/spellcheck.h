// The system spell checker: a factory of checkers by language tag, a checker that lists the
// spelling errors of a text and proposes words, and the errors it lists. Offsets and lengths
// count UTF-16 code units; every string handed out is in task memory.
#pragma once

#include "objidl.h"

typedef enum CORRECTIVE_ACTION {
  CORRECTIVE_ACTION_NONE = 0,
  CORRECTIVE_ACTION_GET_SUGGESTIONS = 1,
  CORRECTIVE_ACTION_REPLACE = 2,
  CORRECTIVE_ACTION_DELETE = 3,
} CORRECTIVE_ACTION;

struct ISpellingError : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_StartIndex(ULONG* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Length(ULONG* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CorrectiveAction(CORRECTIVE_ACTION* value) = 0;
  // The word that replaces the span; empty unless the action is replace.
  virtual HRESULT STDMETHODCALLTYPE get_Replacement(LPWSTR* value) = 0;
};

struct IEnumSpellingError : IUnknown {
  // The next error; S_FALSE with none once the text is through.
  virtual HRESULT STDMETHODCALLTYPE Next(ISpellingError** value) = 0;
};

struct ISpellChecker : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_LanguageTag(LPWSTR* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE Check(LPCWSTR text, IEnumSpellingError** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE Suggest(LPCWSTR word, IEnumString** value) = 0;
};

struct ISpellCheckerFactory : IUnknown {
  // E_INVALIDARG for a language without a dictionary.
  virtual HRESULT STDMETHODCALLTYPE CreateSpellChecker(LPCWSTR language_tag, ISpellChecker** value) = 0;
};

extern const CLSID CLSID_SpellCheckerFactory;
extern const IID IID_ISpellCheckerFactory;
extern const IID IID_ISpellChecker;
extern const IID IID_IEnumSpellingError;
extern const IID IID_ISpellingError;
