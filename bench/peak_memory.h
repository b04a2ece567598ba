// Peak memory of one piece of work, measured in a fresh process: the benchmark program starts
// itself again with "--peak" and the work's arguments, does only that work and prints its
// peak resident size, from which the peak of a run that does nothing is taken off; or, with
// the work's input made first, the peak of the work alone above what the process held then.
#pragma once

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// The kilobytes of the first line of a /proc file that the format (with one %ld) reads.
inline long proc_kb(const char* path, const char* format) {
  FILE* f = std::fopen(path, "r");
  char line[256];
  long kb = 0;
  while (f && std::fgets(line, sizeof line, f))
    if (std::sscanf(line, format, &kb) == 1) break;
  if (f) std::fclose(f);
  return kb;
}

// The process's peak resident kilobytes so far.
inline long own_peak_kb() { return proc_kb("/proc/self/status", "VmHWM: %ld kB"); }

// The process's resident kilobytes now.
inline long own_resident_kb() { return proc_kb("/proc/self/status", "VmRSS: %ld kB"); }

// Pages are counted 4 KB at a time from here on: the heap is backed by 2 MB pages where it
// may be, and a work that touches one byte more than another would count 2 MB more.
inline void small_pages_only() { prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); }

// The peak starts again from what the process holds now, which it answers. What it freed goes
// back to the system first, so that the work's pages count from none.
inline long restart_peak_kb() {
  malloc_trim(0);
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return own_resident_kb();
}

// The number that this program, started again as "program arguments", prints first; 0 when
// it prints none.
inline long number_from_fresh_run(const std::string& arguments) {
  std::string command = "/proc/" + std::to_string(getpid()) + "/exe " + arguments;
  FILE* child = popen(command.c_str(), "r");
  long n = 0;
  if (child && std::fscanf(child, "%ld", &n) != 1) n = 0;
  if (child) pclose(child);
  return n;
}

// The peak resident kilobytes of this program started again as "program --peak arguments".
inline long peak_kb_of(const std::string& arguments) { return number_from_fresh_run("--peak " + arguments); }
