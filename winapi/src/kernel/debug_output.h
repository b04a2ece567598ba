// The sink behind OutputDebugString: the most recent debug text of the process, bounded so a
// chatty program cannot grow it without limit. Tests read it through the testing API.
#pragma once

#include <string>
#include <string_view>

namespace winapi {

void append_debug_output(std::u16string_view text);
std::u16string debug_output();
void clear_debug_output();

}  // namespace winapi
