// The testing API of the file functions' injected faults.
#include "file/file_faults.h"
#include "winapi_testing.h"

namespace winapi_testing {

void fail_next_file_write_short() { winapi::inject_file_fault(winapi::file_fault::short_write); }
void fail_next_file_flush() { winapi::inject_file_fault(winapi::file_fault::failed_flush); }

}  // namespace winapi_testing
