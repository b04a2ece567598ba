// One print job of the virtual printer: a PDF document, a page per printer page, written to
// velko-print-N.pdf (the first N free) in VELKO_PRINT_DIR, else the working folder. The name is
// the layer's own, never the job's; a job that is not finished whole leaves no file.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "print/devmode.h"

namespace winapi::print {

class print_job {
public:
  // Reserves the file and opens the document, the title in its metadata; null (the last
  // error set) when the folder cannot take the file.
  static std::unique_ptr<print_job> start(const page_setup& setup, std::u16string_view title);
  ~print_job();
  print_job(const print_job&) = delete;
  print_job& operator=(const print_job&) = delete;

  // Drawn on in device pixels of the printer's paper.
  cairo_surface_t* surface() const { return surface_; }
  // The next page's size in device pixels, before anything is drawn on it (pages are the
  // printer's paper otherwise).
  void set_page_size(double width, double height);
  bool end_page();
  // Writes the document out; false, and the file removed, when any write failed.
  bool finish();

private:
  print_job() = default;
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);
  void discard();

  std::string path_;
  int fd_ = -1;
  // Points per device pixel.
  double points_x_ = 0, points_y_ = 0;
  bool write_failed_ = false;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace winapi::print
