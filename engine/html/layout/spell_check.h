// Spell checking of a laid-out subtree: every paragraph hands the text of its visible text
// nodes to the checker once per layout, and each misspelled span goes to the mark hook.
#pragma once

#include <cstdint>

#include "tool/function_ref.h"
#include "tool/text/spell_checker.h"

namespace html {

class text;

struct spell_check_options {
  tool::spell_checker* checker = nullptr;
  // Receives each misspelled span of a text node (the character marks write it down).
  tool::function_ref<void(text* node, uint32_t start, uint32_t length)> misspelled;
};

}  // namespace html
