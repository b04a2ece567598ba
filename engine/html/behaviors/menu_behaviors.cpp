// The factories of the menu controls, one per built-in name.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/menus.h"

namespace html::behavior {

namespace {

constexpr factory_row menu_factory_rows[] = {
    {"menu-bar", register_named_factory<menu_bar_ctl>},
    {"menu", register_named_factory<menu_ctl>},
    {"popup-menu", register_named_factory<popup_menu_ctl>},
    {"popup-selector", register_named_factory<popup_selector_ctl>},
};

}  // namespace

void register_menu_behaviors(const char* name) {
  register_factory_row({menu_factory_rows, std::size(menu_factory_rows)}, name);
}

}  // namespace html::behavior
