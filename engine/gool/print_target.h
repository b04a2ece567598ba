// A chosen printer: its name, the device mode that opens it and its page metrics, filled by the
// back end's printer selection; its print operation runs one job on it, page by page.
#pragma once

#include <cstdint>
#include <functional>

#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace gool {

class graphics;

// A printer of the system's list. id is the device name its device mode records (the printer
// name cut to 31 characters); is_default is 1 for the system's default printer, 0 for the
// others and 255 until that is known.
struct printer_info {
  tool::ustring id;
  tool::ustring name;
  tool::ustring share_name;
  tool::ustring comment;
  tool::ustring location;
  uint8_t is_default = 255;
  tool::array<uint8_t> device_mode;
};

class print_target : public tool::resource {
public:
  // Paints one page (numbered from 1) on the surface and answers whether another follows.
  using page_callback = std::function<bool(graphics*, int)>;

  tool::ustring printer_name;
  // Dots per inch across and down.
  size resolution;
  // The paper in tenths of a millimetre.
  size paper_size;
  // The whole paper in device pixels.
  size physical_size;
  // The paper relative to the printable area's corner, in device pixels.
  rect page_rect;
  tool::array<uint8_t> device_mode;

  // Runs a job of the name on the printer: false, with no job left behind, when the printer
  // cannot be opened, the target has no page metrics, or the job or a page cannot start or end.
  virtual bool print(tool::wchars document_name, page_callback paint_page) = 0;
};

}  // namespace gool
