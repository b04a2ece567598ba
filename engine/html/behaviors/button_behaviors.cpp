// The factories of the clickable controls, one per built-in name.
#include <iterator>

#include "html/behaviors/buttons.h"
#include "html/behaviors/ctl_factory.h"

namespace html::behavior {

namespace {

// Pairs each clickable control's name with the maker for its class, so that one function can serve
// all seven rows of the built-in table.
constexpr factory_row button_factory_rows[] = {
    {"clickable", register_named_factory<clickable>}, {"button", register_named_factory<button>},
    {"check", register_named_factory<checkbox>},      {"radio", register_named_factory<radio>},
    {"switch", register_named_factory<Switch>},       {"label", register_named_factory<label>},
    {"toggle", register_named_factory<toggle>},
};

}  // namespace

// Called once per name; a name added to the built-in table for this maker needs a row above too.
void register_button_behaviors(const char* name) {
  register_factory_row({button_factory_rows, std::size(button_factory_rows)}, name);
}

}  // namespace html::behavior
