// What a printer device context holds: its page set-up and the job under way, under a lock of
// its own, since GDI+ may ask for the page from another thread.
#pragma once

#include <memory>
#include <mutex>

#include "print/devmode.h"
#include "print/print_job.h"
#include "windef.h"

namespace winapi::print {

struct printer_dc {
  std::mutex lock;
  page_setup setup;
  std::unique_ptr<print_job> job;
  bool in_page = false;
  int job_id = 0;
};

std::shared_ptr<printer_dc> find_printer_dc(HDC hdc);

}  // namespace winapi::print
