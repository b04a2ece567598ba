// The print target of the Windows application whatever back end its windows use: a job on the
// printer's device context, each page drawn through a GDI+ surface over it.
#pragma once

#include "gool/print_target.h"

namespace mswin {

class hdc_print_target : public gool::print_target {
public:
  // Opens the printer with the device mode, starts the job and runs the pages; a failure of
  // any step aborts the job (its file is never written) and answers false.
  bool print(tool::wchars document_name, page_callback paint_page) override;
};

}  // namespace mswin
