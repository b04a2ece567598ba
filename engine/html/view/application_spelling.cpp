// The application's spell checkers: one system factory for the process, asked for a new
// checker on each request.
#include "html/view/application.h"
#include "tool/text/spell_checker_impl.h"

namespace html {

tool::handle<tool::spell_checker> application::get_spell_checker(tool::wchars language) {
  static const tool::handle<tool::spell_checker_factory> factory = tool::spell_checker_factory_impl::create();
  return factory ? factory->create_checker(language) : tool::handle<tool::spell_checker>();
}

}  // namespace html
