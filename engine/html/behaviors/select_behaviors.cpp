// The factories of the select family: the list, the multiple and check-mark lists, and the
// trees.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/dd_select_ctl.h"
#include "html/behaviors/select_ctl.h"
#include "html/behaviors/select_sets.h"
#include "html/behaviors/tree_ctl.h"

namespace html::behavior {

namespace {

constexpr factory_row select_factory_rows[] = {
    {"select", register_named_factory<select_ctl>},
    {"select-multiple", register_named_factory<select_multiple_ctl>},
    {"select-checkmarks", register_named_factory<select_checkmarks_ctl>},
    {"tree", register_named_factory<tree_ctl>},
    {"tree-view", register_named_factory<tree_view_ctl>},
    {"tree-checkmarks", register_named_factory<tree_checkmarks_ctl>},
    {"dropdown-select", register_named_factory<dd_select_ctl>},
    {"dropdown-multi-select", register_named_factory<dd_multi_select_ctl>},
};

}  // namespace

void register_select_behaviors(const char* name) {
  register_factory_row({select_factory_rows, std::size(select_factory_rows)}, name);
}

}  // namespace html::behavior
