// The text is made once, under the global lock, from the engine version, the Windows version
// name and the ISO 639 part of the user's language; loader threads read the kept copy.
#include "html/markup/user_agent.h"

#include "tool/engine_version.h"
#include "tool/format/format.h"
#include "tool/global_lock.h"
#include "tool/lock.h"
#include "tool/os/locale.h"
#include "tool/os/os_version.h"
#include "tool/startup.h"

namespace html {
namespace {

constinit tool::startup::slot<tool::string> user_agent_slot;

}  // namespace

void build_user_agent_text() { user_agent_slot.build(); }
void release_user_agent_text() { user_agent_slot.release(); }

tool::string user_agent() {
  tool::auto_lock guard(tool::global_lock());
  if (!user_agent_slot.is_built()) return tool::string();
  tool::string& kept = user_agent_slot.get();
  if (kept.is_empty()) {
    tool::ustring language, country;
    tool::get_current_language(language, country);
    tool::string language_text = tool::string::construct_from_wide(language.to_slice());
    kept = tool::format("Trovex.JS/%s (%s;%s;%s)", tool::engine_version_text, "Windows", tool::get_os_name(),
                        language_text.c_str());
  }
  return kept;
}

}  // namespace html
