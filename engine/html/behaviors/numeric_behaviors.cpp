// The factories of the numeric inputs, one per built-in name.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/numeric.h"

namespace html::behavior {

namespace {

constexpr factory_row numeric_factory_rows[] = {
    {"number", register_named_factory<numeric_ctl>},
    {"integer", register_named_factory<integer_ctl>},
    {"decimal", register_named_factory<decimal_ctl>},
};

}  // namespace

void register_numeric_behaviors(const char* name) {
  register_factory_row({numeric_factory_rows, std::size(numeric_factory_rows)}, name);
}

}  // namespace html::behavior
