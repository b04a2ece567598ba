// The print document package target: a print job on a printer that a Direct2D print control
// sends its pages to.
#pragma once

#include "unknwn.h"

struct IStream;

struct IPrintDocumentPackageTarget : IUnknown {
  // Drops the job: nothing of it is printed.
  virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
};

struct IPrintDocumentPackageTargetFactory : IUnknown {
  // A job of the name on the installed printer; the output stream must be null (jobs go to
  // the printer) and the ticket stream may be. E_INVALIDARG for a printer that is not
  // installed; the job's own failure (its file cannot be made) as an error of its kind.
  virtual HRESULT STDMETHODCALLTYPE CreateDocumentPackageTargetForPrintJob(
      LPCWSTR printer_name, LPCWSTR job_name, IStream* job_output, IStream* job_print_ticket,
      IPrintDocumentPackageTarget** target) = 0;
};

extern const CLSID CLSID_PrintDocumentPackageTargetFactory;
extern const IID IID_IPrintDocumentPackageTargetFactory;
extern const IID IID_IPrintDocumentPackageTarget;
