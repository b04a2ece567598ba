// The factories of the plain-text editors, one per built-in name.
#include <iterator>

#include "html/behaviors/text_editors.h"

namespace html::behavior {

namespace {

constexpr factory_row text_factory_rows[] = {
    {"textarea", register_factory_of<textarea_ctl_factory>},
    {"edit", register_factory_of<edit_ctl_factory>},
    {"password", register_factory_of<password_ctl_factory>},
};

}  // namespace

void register_text_behaviors(const char* name) {
  register_factory_row({text_factory_rows, std::size(text_factory_rows)}, name);
}

}  // namespace html::behavior
