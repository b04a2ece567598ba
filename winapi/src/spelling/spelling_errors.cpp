// The error enumerator and its error records.
#include "spelling/spelling_errors.h"

#include <memory>

#include "base/task_text.h"
#include "com/object.h"
#include "spelling/word_breaks.h"

namespace winapi::spelling {

namespace {

// Walks a text word by word and yields a record for each word the dictionary rejects. Next resumes
// where the previous call stopped, so words are looked up only as far as the caller reads. A
// record holds just a start and a length in UTF-16 units, so it stays usable after the enumerator
// is released.
class spelling_error : public com::object<ISpellingError, IID_ISpellingError> {
 public:
  spelling_error(ULONG start, ULONG length) : start_(start), length_(length) {}

  HRESULT STDMETHODCALLTYPE get_StartIndex(ULONG* value) override { return answer(value, start_); }
  HRESULT STDMETHODCALLTYPE get_Length(ULONG* value) override { return answer(value, length_); }
  HRESULT STDMETHODCALLTYPE get_CorrectiveAction(CORRECTIVE_ACTION* value) override {
    return answer(value, CORRECTIVE_ACTION_GET_SUGGESTIONS);
  }
  // The corrective action offers suggestions, not a replacement, so the caller gets an empty
  // string in task memory; null means the allocation failed.
  HRESULT STDMETHODCALLTYPE get_Replacement(LPWSTR* value) override {
    if (!value) return E_POINTER;
    *value = task_text({});
    return *value ? S_OK : E_OUTOFMEMORY;
  }

 private:
  template <class T>
  static HRESULT answer(T* out, T value) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  ULONG start_, length_;
};

// A checked text takes the thread's spare word iterator and gives it back when it goes: most
// texts are short, and opening an iterator costs more than checking them.
thread_local std::unique_ptr<word_breaks> spare_breaks;

class spelling_errors : public com::object<IEnumSpellingError, IID_IEnumSpellingError> {
 public:
  // text_ is declared before breaks_, and the walk starts on the member because the parameter has
  // been moved from. Taking the spare leaves the slot null, so a second enumerator alive on the
  // same thread opens its own iterator.
  spelling_errors(dictionary& words, std::u16string text)
      : words_(words), text_(std::move(text)), breaks_(spare_breaks ? std::move(spare_breaks) : std::make_unique<word_breaks>()) {
    breaks_->start(text_);
  }
  ~spelling_errors() override {
    // When the slot is already filled, breaks_ keeps its iterator and closes it with this object.
    if (!spare_breaks) spare_breaks = std::move(breaks_);
  }

  HRESULT STDMETHODCALLTYPE Next(ISpellingError** value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    uint32_t start = 0, length = 0;
    while (breaks_->next(start, length)) {
      if (words_.correct(std::u16string_view(text_).substr(start, length))) continue;
      *value = new spelling_error(start, length);
      return S_OK;
    }
    return S_FALSE;
  }

 private:
  dictionary& words_;
  std::u16string text_;
  std::unique_ptr<word_breaks> breaks_;
};

}  // namespace

IEnumSpellingError* make_spelling_errors(dictionary& words, std::u16string text) {
  return new spelling_errors(words, std::move(text));
}

}  // namespace winapi::spelling
