// The text with which the engine names itself to servers and scripts:
// "Trovex.JS/<version> (Windows;<Windows version name>;<user's language>)", until a script sets
// another for the whole process.
#pragma once

#include "tool/text/string.h"

namespace html {

// Built on first use and kept for the life of the process.
tool::string user_agent();
// Replaces the text for requests sent from now on; the empty text brings the built one back.
// A text holding a control character (C0, DEL or C1) would break every later request's header
// block: it is refused (false) and the text stays.
bool set_user_agent(tool::chars utf8);

// The start-up registration that keeps the text (empty until first use).
void build_user_agent_text();
void release_user_agent_text();

}  // namespace html
