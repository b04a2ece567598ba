// The spell checker over the system's spell-checking service: the factory holds the system
// factory, each checker one system checker.
#pragma once

#include <spellcheck.h>

#include "tool/os/com_asset.h"
#include "tool/text/spell_checker.h"

namespace tool {

class spell_checker_factory_impl : public spell_checker_factory {
public:
  // Null when the system has no spell-checking service.
  static handle<spell_checker_factory> create();
  handle<spell_checker> create_checker(wchars language) override;

private:
  com::asset<ISpellCheckerFactory> factory_;
};

class spell_checker_impl : public spell_checker {
public:
  explicit spell_checker_impl(com::asset<ISpellChecker> checker) : checker_(std::move(checker)) {}
  bool check(wchars text, report error) override;
  array<ustring> suggest(wchars word) override;

private:
  com::asset<ISpellChecker> checker_;
};

}  // namespace tool
