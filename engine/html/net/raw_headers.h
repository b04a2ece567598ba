// The system loader's reading of WinINet's raw header block: one header per CRLF line, the
// name before the first ":" and the value after it, both trimmed; lines without ":" (the
// status line) are skipped and a repeated name keeps its last value.
#pragma once

#include "html/markup/request.h"
#include "tool/text/string.h"

namespace http {

void split_raw_headers(tool::chars block, html::header_map& headers);

}  // namespace http
