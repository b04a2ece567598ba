// Peak memory of one piece of work, measured in a fresh process: the benchmark program starts
// itself again with "--peak" and the work's arguments, does only that work and prints its
// peak resident size, from which the peak of a run that does nothing is taken off.
#pragma once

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
