// The factory of the select list.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/dd_select_ctl.h"
#include "html/behaviors/select_ctl.h"

namespace html::behavior {

namespace {

constexpr factory_row select_factory_rows[] = {
    {"select", register_named_factory<select_ctl>},
    {"dropdown-select", register_named_factory<dd_select_ctl>},
    {"dropdown-multi-select", register_named_factory<dd_multi_select_ctl>},
};

}  // namespace

void register_select_behaviors(const char* name) {
  register_factory_row({select_factory_rows, std::size(select_factory_rows)}, name);
}

}  // namespace html::behavior
