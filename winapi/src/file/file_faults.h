// Faults tests inject under the file functions, for the storage code above them: the next
// write of a file handle writes half its bytes and reports that short count, or the next flush
// fails with ERROR_IO_DEVICE. Each injected fault is taken once.
#pragma once

namespace winapi {

enum class file_fault : unsigned { short_write, failed_flush };

void inject_file_fault(file_fault fault);
// True once for each injected fault of the kind.
bool take_file_fault(file_fault fault);

}  // namespace winapi
