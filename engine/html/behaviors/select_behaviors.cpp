// The factories of the select family: the list and the multiple and check-mark lists.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/select_ctl.h"
#include "html/behaviors/select_sets.h"

namespace html::behavior {

namespace {

constexpr factory_row select_factory_rows[] = {
    {"select", register_named_factory<select_ctl>},
    {"select-multiple", register_named_factory<select_multiple_ctl>},
    {"select-checkmarks", register_named_factory<select_checkmarks_ctl>},
};

}  // namespace

void register_select_behaviors(const char* name) {
  register_factory_row({select_factory_rows, std::size(select_factory_rows)}, name);
}

}  // namespace html::behavior
