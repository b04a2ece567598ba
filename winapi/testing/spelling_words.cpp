// The testing API of the spell checker's dictionaries.
#include "spelling/dictionary.h"
#include "winapi_testing.h"

namespace winapi_testing {

void forget_spelling_words() { winapi::spelling::forget_known_words(); }

}  // namespace winapi_testing
