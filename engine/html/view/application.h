// The document engine's layer of the process-wide application, between the graphics
// interface's application and the Windows one: the shutdown of the style tables and the script
// runtime's start and finish. (The name
// tables come from start-up; the built-in behaviors register through the Windows layer.)
#pragma once

#include "gool/application.h"
#include "tool/text/spell_checker.h"

namespace html {

class application : public gool::application {
public:
  void before_final_release() override;
  // Enumerates nothing until a back end does.
  void enum_font_families(tool::array<tool::ustring>& /*out*/) override {}
  // Brings up the calling thread's script runtime (when it has no engine) and holds it, and
  // holds the application, until finish.
  bool start() override;
  // Lets go of what start holds.
  void finish() override;
  application* get_main_application() override { return this; }
  // Laid out by the text flow once a host or style is given (layout/standalone_text.h).
  tool::handle<gool::text_layout> create_text_layout(tool::wchars text) override;
  // A new checker of the language (a tag such as "en-US"); null without one. The system's
  // factory is made by the first call of the process and kept; a failure is not retried
  // (application_spelling.cpp).
  static tool::handle<tool::spell_checker> get_spell_checker(tool::wchars language);
};

}  // namespace html
