// Checks and suggestions through the system's COM interfaces. The system reads
// zero-terminated text, so the text is copied once into a terminated string.
#include "tool/text/spell_checker_impl.h"

#include <ole.h>
#include <winerror.h>

namespace tool {

namespace {

// The system string, freed.
ustring spell_take_string(LPWSTR text) {
  if (!text) return {};
  ustring copy(text);
  // The system hands over ownership of the string, so it is released with the COM task allocator,
  // after the copy is made.
  CoTaskMemFree(text);
  return copy;
}

}  // namespace

handle<spell_checker_factory> spell_checker_factory_impl::create() {
  handle<spell_checker_factory_impl> made(new spell_checker_factory_impl());
  // COM must already be initialised on the calling thread; otherwise this fails and the result is
  // null.
  if (FAILED(CoCreateInstance(CLSID_SpellCheckerFactory, nullptr, CLSCTX_INPROC_SERVER, IID_ISpellCheckerFactory,
                              made->factory_.target_void())))
    return {};
  return made;
}

handle<spell_checker> spell_checker_factory_impl::create_checker(wchars language) {
  ustring tag(language);
  com::asset<ISpellChecker> checker;
  if (FAILED(factory_->CreateSpellChecker(tag.c_str(), checker.target())) || !checker) return {};
  return handle<spell_checker>(new spell_checker_impl(std::move(checker)));
}

bool spell_checker_impl::check(wchars text, report error) {
  ustring terminated(text);
  com::asset<IEnumSpellingError> errors;
  if (FAILED(checker_->Check(terminated.c_str(), errors.target())) || !errors) return true;
  bool clean = true;
  // Next answers S_OK for each error delivered and S_FALSE at the end, which stops the loop.
  for (com::asset<ISpellingError> e; errors->Next(e.target()) == S_OK && e;) {
    ULONG start = 0, length = 0;
    CORRECTIVE_ACTION action = CORRECTIVE_ACTION_NONE;
    // An error whose details cannot be read is skipped and does not affect the result.
    if (FAILED(e->get_StartIndex(&start)) || FAILED(e->get_Length(&length)) || FAILED(e->get_CorrectiveAction(&action)))
      continue;
    ustring replacement;
    if (action == CORRECTIVE_ACTION_REPLACE) {
      LPWSTR text_out = nullptr;
      // If this fails, the replace action is still reported, with an empty replacement.
      if (SUCCEEDED(e->get_Replacement(&text_out))) replacement = spell_take_string(text_out);
    }
    clean = false;
    // The cast works because both enumerations use the same values, 0 to 3. The replacement is a
    // view of a local string, so the callback must copy what it wants to keep.
    error(SPELL_CORRECTIVE_ACTION(action), start, length, replacement.to_slice());
  }
  return clean;
}

array<ustring> spell_checker_impl::suggest(wchars word) {
  array<ustring> out;
  ustring terminated(word);
  com::asset<IEnumString> words;
  if (FAILED(checker_->Suggest(terminated.c_str(), words.target())) || !words) return out;
  // Each string fetched belongs to the caller; spell_take_string copies and frees it.
  LPOLESTR s = nullptr;
  ULONG fetched = 0;
  while (words->Next(1, &s, &fetched) == S_OK && fetched == 1) out.push(spell_take_string(s));
  return out;
}

}  // namespace tool
