// The factories of the expandable list, the collapsible list and details.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/expandable_ctl.h"

namespace html::behavior {

namespace {

constexpr factory_row expandable_factory_rows[] = {
    {"expandable-list", register_factory_of<expandable_ctl_factory>},
    {"collapsible-list", register_factory_of<collapsible_ctl_factory>},
    {"details", register_factory_of<details_ctl_factory>},
};

}  // namespace

void register_expandable_behaviors(const char* name) {
  register_factory_row({expandable_factory_rows, std::size(expandable_factory_rows)}, name);
}

}  // namespace html::behavior
