// Another program file's resource section, read and written in place through a descriptor.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "resources/elf_section.h"
#include "windef.h"

namespace winapi {

class program_file {
 public:
  program_file() = default;
  program_file(const program_file&) = delete;
  program_file& operator=(const program_file&) = delete;
  ~program_file();

  // Opens the file and finds its section; false with the file's error, or ERROR_BAD_EXE_FORMAT
  // when it has no resource section.
  bool open(LPCWSTR path, bool writable);
  const file_range& section() const { return section_; }
  // The section's bytes; false with the last error set.
  bool read_section(std::vector<uint8_t>& bytes) const;
  // Writes the table at the section's start and zeros up to its end, in one write; `table` fits.
  bool write_section(std::span<const uint8_t> table) const;

 private:
  int descriptor_ = -1;
  file_range section_;
};

}  // namespace winapi
