// The factories of the plain-text editors, one per built-in name.
#include <iterator>

#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/text_editors.h"

namespace html::behavior {

namespace {

constexpr factory_row text_factory_rows[] = {
    {"textarea", register_named_factory<textarea_ctl>},
    {"edit", register_named_factory<edit_ctl>},
    {"password", register_named_factory<password_ctl>},
};

}  // namespace

void register_text_behaviors(const char* name) {
  register_factory_row({text_factory_rows, std::size(text_factory_rows)}, name);
}

}  // namespace html::behavior
