// The text is made once, under the global lock, from the engine version, the Windows version
// name and the ISO 639 part of the user's language; loader threads read the kept copy, which a
// script's text replaces under the same lock.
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

// C0 controls, DEL, and the C1 controls as UTF-8 writes them (0xC2 0x80 to 0xC2 0x9F).
bool holds_control_character(tool::chars utf8) {
  for (size_t i = 0; i < utf8.length; ++i) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < utf8.length && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) return true;
  }
  return false;
}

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

bool set_user_agent(tool::chars utf8) {
  if (holds_control_character(utf8)) return false;
  tool::auto_lock guard(tool::global_lock());
  if (!user_agent_slot.is_built()) return false;
  user_agent_slot.get() = tool::string(utf8);
  return true;
}

}  // namespace html
