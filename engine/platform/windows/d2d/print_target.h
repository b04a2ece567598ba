// The print target of the Direct2D application: a job through the print path, its settings
// converted from the printer's device mode into a job ticket, each page recorded as a command
// list of the application's device and added to a print control over the job's package target.
#pragma once

#include <objidl.h>

#include "gool/print_target.h"
#include "tool/os/com_asset.h"

namespace d2d {

class d2d_print_target : public gool::print_target {
public:
  // The printer's settings under the device mode as a job ticket in a new stream; E_FAIL when
  // the system has no print-ticket functions. On a failure out is empty.
  HRESULT make_print_ticket(com::asset<IStream>& out);
  // False, with the job dropped before its file is written, when the target has no page metrics,
  // the application cannot print or any step of the job fails.
  bool print(tool::wchars document_name, page_callback paint_page) override;
};

}  // namespace d2d
