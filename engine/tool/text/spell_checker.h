// A spell checker for one language and the factory that makes checkers by language tag. A
// check reports each error of a text (its corrective action, start and length in UTF-16 code
// units of the text, and the replacement when the action is to replace); suggest proposes
// spellings of one word.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/function_ref.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace tool {

// The system's corrective-action codes, passed through unchanged.
enum SPELL_CORRECTIVE_ACTION : uint32_t {
  SPELL_ACTION_NONE = 0,
  SPELL_ACTION_GET_SUGGESTIONS = 1,
  SPELL_ACTION_REPLACE = 2,
  SPELL_ACTION_DELETE = 3,
};

class spell_checker : public resource {
public:
  // The replacement is empty unless the action is SPELL_ACTION_REPLACE.
  using report = function_ref<void(SPELL_CORRECTIVE_ACTION action, uint32_t start, uint32_t length, wchars replacement)>;
  // True when no error was reported (also when checking could not run).
  virtual bool check(wchars text, report error) = 0;
  // Empty when the checker has nothing to propose.
  virtual array<ustring> suggest(wchars word) = 0;
};

class spell_checker_factory : public resource {
public:
  // Null when the language has no checker.
  virtual handle<spell_checker> create_checker(wchars language) = 0;
};

}  // namespace tool
