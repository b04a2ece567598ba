// The system spell-checker factory of the class table: checkers over the installed Hunspell
// dictionaries.
#pragma once

#include "unknwn.h"

namespace winapi::spelling {

HRESULT create_spell_checker_factory(IUnknown** object);

}  // namespace winapi::spelling
