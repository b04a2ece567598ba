// Each page is drawn in device pixels of the physical page, as on a printer's device context:
// the surface scales them down to the DIPs the print control takes. A job that fails at any
// step is cancelled, so that no file of it is left.
#include "platform/windows/d2d/print_target.h"

#include <documenttarget.h>
#include <objbase.h>
#include <prntvpt.h>

#include <cmath>

#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/system_functions.h"

namespace d2d {
namespace {

// What a job holds while its pages go out.
struct print_job {
  com::asset<IStream> ticket;
  com::asset<IPrintDocumentPackageTarget> package;
  com::asset<ID2D1PrintControl> control;
  com::asset<ID2D1DeviceContext> context;

  // Drops the job: no file of it is written.
  void cancel() {
    if (package) package->Cancel();
  }
};

// The package target of the printer, its print control on the application's device and a
// device context to record pages with; false when any cannot be made.
bool open_job(application& app, const tool::ustring& printer, tool::wchars name, print_job& job) {
  com::asset<IPrintDocumentPackageTargetFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_PrintDocumentPackageTargetFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IPrintDocumentPackageTargetFactory, factory.target_void())))
    return false;
  tool::ustring title(name);
  if (FAILED(factory->CreateDocumentPackageTargetForPrintJob(printer.c_str(), title.c_str(), nullptr, job.ticket.ptr(),
                                                             job.package.target())))
    return false;
  ID2D1Device* device = app.get_d2d_device();
  return device &&
         SUCCEEDED(device->CreatePrintControl(static_cast<IWICImagingFactory*>(app.get_wic_factory()), job.package.ptr(),
                                              nullptr, job.control.target())) &&
         SUCCEEDED(device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE, job.context.target()));
}

// One page recorded into a command list and added to the job; false when a step fails. more
// is the callback's answer.
bool print_page(print_job& job, graphics& surface, gool::sizef scale, D2D1_SIZE_F page,
                const gool::print_target::page_callback& paint_page, int number, bool& more) {
  com::asset<ID2D1CommandList> list;
  if (FAILED(job.context->CreateCommandList(list.target()))) return false;
  job.context->SetTarget(list.ptr());
  job.context->BeginDraw();
  int level = surface.save_state();
  surface.layer_count_ref().layer_count = 0;
  surface.set_transform(gool::affine_matrix());
  surface.scale(scale, {0, 0});
  more = paint_page(&surface, number);
  surface.pop_to_level(level);
  HRESULT hr = job.context->EndDraw(nullptr, nullptr);
  job.context->SetTarget(nullptr);
  if (SUCCEEDED(hr)) hr = list->Close();
  if (SUCCEEDED(hr)) hr = job.control->AddPage(list.ptr(), page, nullptr);
  return SUCCEEDED(hr);
}

}  // namespace

HRESULT d2d_print_target::make_print_ticket(com::asset<IStream>& out) {
  out.release();
  auto& convert = system_functions::pt_convert_dev_mode_to_print_ticket();
  auto& open = system_functions::pt_open_provider();
  auto& close = system_functions::pt_close_provider();
  if (!convert.bind() || !open.bind() || !close.bind()) return E_FAIL;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, out.target());
  HPTPROVIDER provider = nullptr;
  if (SUCCEEDED(hr)) hr = open(printer_name.c_str(), 1, &provider);
  if (SUCCEEDED(hr))
    hr = convert(provider, ULONG(device_mode.size()), reinterpret_cast<PDEVMODEW>(device_mode.data()), kPTJobScope,
                 out.ptr());
  if (provider) close(provider);
  if (FAILED(hr)) out.release();
  return hr;
}

bool d2d_print_target::print(tool::wchars document_name, page_callback paint_page) {
  auto* app = dynamic_cast<application*>(mswin::application::instance());
  if (!app || !app->factory1()) return false;
  // A target never set up has no page to divide by.
  if (resolution.width <= 0 || resolution.height <= 0 || physical_size.width <= 0 || physical_size.height <= 0)
    return false;
  D2D1_SIZE_F page{std::fabs(float(page_rect.right - page_rect.left)) / float(resolution.width) * 96.0f,
                   std::fabs(float(page_rect.bottom - page_rect.top)) / float(resolution.height) * 96.0f};
  if (!(page.width > 0) || !(page.height > 0)) return false;
  print_job job;
  if (FAILED(make_print_ticket(job.ticket)) || !open_job(*app, printer_name, document_name, job)) {
    job.cancel();
    return false;
  }
  tool::handle<graphics> surface(new graphics(true));
  surface->set_target(job.context.ptr());
  surface->clip_box = {0, 0, physical_size.width, physical_size.height};
  gool::sizef scale{page.width / float(physical_size.width), page.height / float(physical_size.height)};
  for (int number = 1;; ++number) {
    bool more = false;
    if (!print_page(job, *surface, scale, page, paint_page, number, more)) {
      job.cancel();
      return false;
    }
    if (!more) break;
  }
  return SUCCEEDED(job.control->Close());
}

tool::handle<gool::print_target> application::create_print_target() { return new d2d_print_target; }

}  // namespace d2d
