// The factory and its checkers. A checker is a view of its language's shared dictionary.
#include "spelling/spell_checker_factory.h"

#include "base/task_text.h"
#include "base/text.h"
#include "com/object.h"
#include "spellcheck.h"
#include "spelling/dictionary.h"
#include "spelling/spelling_errors.h"
#include "spelling/string_list.h"

namespace winapi::spelling {

namespace {

// Turns a language tag into a checker, and a checker's questions into dictionary lookups. The
// factory resolves the tag once and gives the checker a reference to the shared dictionary. Check
// hands the text to an enumerator that looks words up later, as the caller asks, while Suggest
// queries the dictionary at once and wraps the answers in a string enumerator.
class spell_checker : public com::object<ISpellChecker, IID_ISpellChecker> {
 public:
  explicit spell_checker(dictionary& words) : words_(words) {}

  HRESULT STDMETHODCALLTYPE get_LanguageTag(LPWSTR* value) override {
    if (!value) return E_POINTER;
    *value = task_text(words_.tag());
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE Check(LPCWSTR text, IEnumSpellingError** value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!text) return E_POINTER;
    *value = make_spelling_errors(words_, std::u16string(text, wide_length(text)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Suggest(LPCWSTR word, IEnumString** value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!word) return E_POINTER;
    // The view borrows the caller's buffer, which is enough because the suggestions are complete
    // before the call returns; Check has to copy its text.
    std::u16string_view w(word, wide_length(word));
    if (w.empty()) return E_INVALIDARG;
    // A word the dictionary knows has no better spelling.
    *value = make_string_list(words_.correct(w) ? std::vector<std::u16string>{} : words_.suggest(w));
    return S_OK;
  }

 private:
  // Not owned: the reference outlives the checker because an opened dictionary is kept for the
  // process.
  dictionary& words_;
};

class spell_checker_factory : public com::object<ISpellCheckerFactory, IID_ISpellCheckerFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateSpellChecker(LPCWSTR language_tag, ISpellChecker** value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!language_tag) return E_POINTER;
    dictionary* words = find_dictionary(std::u16string_view(language_tag, wide_length(language_tag)));
    if (!words) return E_INVALIDARG;
    *value = new spell_checker(*words);
    return S_OK;
  }
};

}  // namespace

HRESULT create_spell_checker_factory(IUnknown** object) {
  *object = new spell_checker_factory();
  return S_OK;
}

}  // namespace winapi::spelling
