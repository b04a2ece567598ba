// Which Windows version runs, as a code that grows with each release (Windows 8 or newer is
// 0x140 or more), and its name ("Windows-10.2").
#pragma once

namespace tool {

// At least major.minor with at least the given service pack.
bool os_version_at_least(unsigned major, unsigned minor, unsigned service_pack_major);
// The code, computed on first use and cached for the process.
int get_os_version();
// Drops the cached code, so that the next get_os_version asks the system again: for a process
// whose reported version changes, as the substitute layer's tests make it.
void forget_os_version();
// The code as the system reports it now, without the cache.
int detect_os_version();
// The name of get_os_version(); "Unknown" for a code without one.
const char* get_os_name();
const char* os_version_name(int code);

}  // namespace tool
