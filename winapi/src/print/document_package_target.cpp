// The package target and its factory: a job starts when the target is made, so that a printer
// or folder that cannot take it fails there, before any page is drawn.
#include "print/document_package_target.h"

#include "base/last_error.h"
#include "base/text.h"
#include "d2d1.h"
#include "errhandlingapi.h"
#include "winerror.h"

namespace winapi::print {
namespace {

class package_target_factory final
    : public com::object<IPrintDocumentPackageTargetFactory, IID_IPrintDocumentPackageTargetFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateDocumentPackageTargetForPrintJob(LPCWSTR printer_name, LPCWSTR job_name,
                                                                   IStream* job_output, IStream*,
                                                                   IPrintDocumentPackageTarget** target) override {
    if (!target) return E_POINTER;
    *target = nullptr;
    if (!printer_name || job_output) return E_INVALIDARG;
    std::optional<printer> p = find_printer(std::u16string_view(printer_name, wide_length(printer_name)));
    if (!p) return E_INVALIDARG;
    page_setup setup = setup_of(*p);
    std::u16string_view title;
    if (job_name) title = std::u16string_view(job_name, wide_length(job_name));
    std::unique_ptr<print_job> job = print_job::start(setup, title);
    if (!job) return HRESULT_FROM_WIN32(GetLastError());
    *target = new document_package_target(setup, std::move(job));
    return S_OK;
  }
};

}  // namespace

document_package_target::~document_package_target() { end_job(); }

void document_package_target::end_job() {
  job_.reset();
  for (cairo_surface_t* recording : recordings_) cairo_surface_destroy(recording);
  recordings_.clear();
}

HRESULT document_package_target::Cancel() {
  end_job();
  return S_OK;
}

HRESULT document_package_target::add_page(cairo_surface_t* recording, float width, float height) {
  if (!job_) return D2DERR_WRONG_STATE;
  double to_pixels_x = setup_.dpi_x / 96.0, to_pixels_y = setup_.dpi_y / 96.0;
  job_->set_page_size(width * to_pixels_x, height * to_pixels_y);
  cairo_t* cr = cairo_create(job_->surface());
  cairo_scale(cr, to_pixels_x, to_pixels_y);
  // The page's part of the recording: cairo's PDF writer keeps an unbounded recording source
  // for good, and lets a bounded one go. It reads it only when the document is written, so the
  // part is kept until then.
  cairo_surface_t* page = cairo_surface_create_for_rectangle(recording, 0, 0, width, height);
  recordings_.push_back(page);
  cairo_set_source_surface(cr, page, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return job_->end_page() ? S_OK : E_FAIL;
}

HRESULT document_package_target::close() {
  if (!job_) return D2DERR_WRONG_STATE;
  bool written = job_->finish();
  end_job();
  return written ? S_OK : HRESULT_FROM_WIN32(ERROR_GEN_FAILURE);
}

HRESULT create_document_package_target_factory(IUnknown** factory) {
  if (!factory) return E_POINTER;
  *factory = static_cast<IPrintDocumentPackageTargetFactory*>(new package_target_factory);
  return S_OK;
}

}  // namespace winapi::print
