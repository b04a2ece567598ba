// The print document package target of the virtual printer: one job on an installed printer,
// whose pages a Direct2D print control adds as recordings, each of its own size in DIPs.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "com/object.h"
#include "documenttarget.h"
#include "print/print_job.h"

namespace winapi::print {

class document_package_target final : public com::object<IPrintDocumentPackageTarget, IID_IPrintDocumentPackageTarget> {
 public:
  document_package_target(const page_setup& setup, std::unique_ptr<print_job> job)
      : setup_(setup), job_(std::move(job)) {}
  ~document_package_target() override;

  HRESULT STDMETHODCALLTYPE Cancel() override;

  // A page of the size drawing the recording (in DIPs, 96 to the inch); D2DERR_WRONG_STATE
  // once the job is closed or cancelled.
  HRESULT add_page(cairo_surface_t* recording, float width, float height);
  // Writes the job out; its failure leaves no file.
  HRESULT close();

 private:
  void end_job();

  page_setup setup_;
  std::unique_ptr<print_job> job_;
  // The pages' parts of their recordings: the document writes them out only when it is
  // finished, and the caller may let go of its lists before that.
  std::vector<cairo_surface_t*> recordings_;
};

HRESULT create_document_package_target_factory(IUnknown** factory);

}  // namespace winapi::print
