// Faults tests inject into the virtual printer: the next call of a name ("StartDocW",
// "StartPage", "EndPage", "write" for a write of the job's file) fails once.
#pragma once

#include <string>

namespace winapi::print {

void inject_fault(std::string call);
// True once for an injected fault of the call, which it then forgets.
bool take_fault(const char* call);
void clear_faults();

}  // namespace winapi::print
