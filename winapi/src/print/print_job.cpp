// The job's file is reserved by an exclusive create, so two jobs never take the same number,
// and cairo's PDF surface writes into it as it goes; the device scale lets callers draw in
// printer pixels on pages measured in points.
#include "print/print_job.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "base/last_error.h"
#include "base/text.h"
#include "print/print_faults.h"
#include "winerror.h"

namespace winapi::print {
namespace {

constexpr int max_job_files = 100000;

std::string job_folder() {
  const char* folder = std::getenv("VELKO_PRINT_DIR");
  return folder && *folder ? folder : ".";
}

// The first free name, created and opened; -1 when none can be made.
int reserve_file(std::string& path) {
  std::string folder = job_folder();
  for (int n = 1; n <= max_job_files; ++n) {
    path = folder + "/velko-print-" + std::to_string(n) + ".pdf";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::unique_ptr<print_job> print_job::start(const page_setup& setup, std::u16string_view title) {
  std::unique_ptr<print_job> job(new print_job);
  if (take_fault("StartDocW")) return fail(ERROR_ACCESS_DENIED, nullptr);
  job->fd_ = reserve_file(job->path_);
  if (job->fd_ < 0) {
    set_last_error_from_errno();
    return nullptr;
  }
  double points_x = job->points_x_ = 72.0 / setup.dpi_x, points_y = job->points_y_ = 72.0 / setup.dpi_y;
  job->surface_ = cairo_pdf_surface_create_for_stream(&print_job::write, job.get(), setup.physical_width() * points_x,
                                                      setup.physical_height() * points_y);
  if (cairo_surface_status(job->surface_) != CAIRO_STATUS_SUCCESS) return fail(ERROR_OUTOFMEMORY, nullptr);
  cairo_surface_set_device_scale(job->surface_, points_x, points_y);
  if (!title.empty()) cairo_pdf_surface_set_metadata(job->surface_, CAIRO_PDF_METADATA_TITLE, to_utf8(title).c_str());
  return job;
}

print_job::~print_job() { discard(); }

cairo_status_t print_job::write(void* closure, const unsigned char* data, unsigned int length) {
  auto* job = static_cast<print_job*>(closure);
  while (length > 0 && !job->write_failed_) {
    ssize_t n = ::write(job->fd_, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || take_fault("write")) {
      job->write_failed_ = true;
      break;
    }
    data += n, length -= unsigned(n);
  }
  return job->write_failed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

void print_job::set_page_size(double width, double height) {
  cairo_pdf_surface_set_size(surface_, width * points_x_, height * points_y_);
}

bool print_job::end_page() {
  if (take_fault("EndPage")) return false;
  cairo_surface_show_page(surface_);
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && !write_failed_;
}

bool print_job::finish() {
  cairo_surface_finish(surface_);
  bool written = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && !write_failed_;
  written = ::close(fd_) == 0 && written;
  fd_ = -1;
  if (!written) {
    ::unlink(path_.c_str());
    set_last_error(ERROR_GEN_FAILURE);
  }
  path_.clear();
  return written;
}

void print_job::discard() {
  if (surface_) {
    // Nothing more reaches the file: the surface's last writes go nowhere.
    write_failed_ = true;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace winapi::print
