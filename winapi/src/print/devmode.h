// Device modes of the virtual printer: the DEVMODEW block a printer hands out, and the reader
// that takes a caller's block (from the caller, so outside bytes) over a printer's settings.
#pragma once

#include <cstddef>
#include <vector>

#include "print/printers.h"
#include "wingdi.h"

namespace winapi::print {

// A printer page as a device context draws it, in device pixels.
struct page_setup {
  int dpi_x = 0, dpi_y = 0;
  int paper_width = 0, paper_length = 0;  // tenths of a millimetre
  short paper_code = 0;
  bool landscape = false;
  int offset_x = 0, offset_y = 0;

  int physical_width() const;
  int physical_height() const;
  int printable_width() const { return physical_width() - 2 * offset_x; }
  int printable_height() const { return physical_height() - 2 * offset_y; }
};

page_setup setup_of(const printer& p);

// The printer's own device mode, without driver bytes.
std::vector<BYTE> devmode_of(const printer& p);

// The fields the block sets, over setup: false when the block is cut short (smaller than its
// dmSize and dmDriverExtra, or a dmSize that ends before dmFields) or sets a paper size or
// resolution out of range, or one that leaves less than a pixel; setup is then as it was.
bool apply_devmode(const void* block, size_t size, page_setup& setup);

// The bytes a device mode says it holds (dmSize and dmDriverExtra); 0 without a header.
size_t devmode_size(const DEVMODEW* mode);

}  // namespace winapi::print
