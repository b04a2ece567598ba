// The factories of the range controls, one per built-in name.
#include "html/behaviors/range_behaviors.h"

#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/output.h"
#include "html/behaviors/progress.h"
#include "html/behaviors/scrollbar_ctl.h"
#include "html/behaviors/slider.h"

namespace html::behavior {

namespace {

// The slider brings a factory class of its own, while the others are made by the general named
// factory, which suits classes constructed from their name, as progress_ctl is.
constexpr factory_row range_factory_rows[] = {
    {"slider", register_factory_of<slider_ctl_factory>},
    {"progress", register_named_factory<progress_ctl>},
    {"scroll-bar", register_named_factory<scrollbar_ctl>},
    {"output", register_named_factory<output_ctl>},
};

}  // namespace

// Passes the table with its size, so a new row needs no change here.
void register_range_behaviors(const char* name) {
  register_factory_row({range_factory_rows, std::size(range_factory_rows)}, name);
}

}  // namespace html::behavior
