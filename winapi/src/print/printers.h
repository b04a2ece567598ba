// The virtual printer's installed printers: by default one, "PDF" (A4 at 300 dots per inch,
// its printable area a quarter inch in from each edge); tests install others. Every printer
// writes its jobs as PDF files (print/print_job.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace winapi::print {

struct printer {
  std::u16string name, comment, location;
  // Empty for a printer that is not shared.
  std::u16string share_name;
  int dpi_x = 300, dpi_y = 300;
  // The paper in tenths of a millimetre and its DMPAPER code (0 for none).
  int paper_width = 2100, paper_length = 2970;
  short paper_code = 9;
  // Where the printable area starts, in device pixels from the paper's corner.
  int offset_x = 75, offset_y = 75;

  // The name a device mode carries: the printer's name cut to 31 characters.
  std::u16string device_name() const;
};

std::vector<printer> installed_printers();
// Null when no printer is installed.
std::optional<printer> default_printer();
std::optional<printer> find_printer(std::u16string_view name);

// Replaces the printers; the default is the one named so, else the first.
void install_printers(std::vector<printer> printers, std::u16string default_name);
// Back to the one "PDF" printer.
void reset_printers();

}  // namespace winapi::print
