// Peak memory of one piece of work, measured in a fresh process: the benchmark program starts
// itself again with "--peak" and the work's arguments, does only that work and prints its
// peak resident size, from which the peak of a run that does nothing is taken off.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

// The process's peak resident kilobytes so far.
inline long own_peak_kb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kb = 0;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  if (status) std::fclose(status);
  return kb;
}

// The peak resident kilobytes of this program started again as "program --peak arguments".
inline long peak_kb_of(const std::string& arguments) {
  std::string command = "/proc/" + std::to_string(getpid()) + "/exe --peak " + arguments;
  FILE* child = popen(command.c_str(), "r");
  long kb = 0;
  if (child && std::fscanf(child, "%ld", &kb) != 1) kb = 0;
  if (child) pclose(child);
  return kb;
}
