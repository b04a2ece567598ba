// The text with which the engine names itself to servers and scripts:
// "Trovex.JS/<version> (Windows;<Windows version name>;<user's language>)".
#pragma once

#include "tool/text/string.h"

namespace html {

// Built on first use and kept for the life of the process.
tool::string user_agent();

// The start-up registration that keeps the text (empty until first use).
void build_user_agent_text();
void release_user_agent_text();

}  // namespace html
