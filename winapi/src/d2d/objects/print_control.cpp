// Print controls: each page is a closed command list of the control's device, replayed as
// vectors onto a page of the package target's job.
#include "com/object.h"
#include "d2d/objects/command_list.h"
#include "d2d/objects/device.h"
#include "print/document_package_target.h"

namespace winapi::d2d {
namespace {

// A device makes the control, which holds references to that device and to the package target.
// AddPage checks a command list and passes its recording surface and page size straight to the
// target, storing nothing itself. Close ends the target's job; after it, both methods answer
// D2DERR_WRONG_STATE.
class print_control final : public com::object<ID2D1PrintControl, IID_ID2D1PrintControl> {
 public:
  print_control(ID2D1Device* device, print::document_package_target* target) : device_(device), target_(target) {}

  HRESULT STDMETHODCALLTYPE AddPage(ID2D1CommandList* command_list, D2D_SIZE_F page_size, IStream* page_ticket,
                                    D2D1_TAG* tag1, D2D1_TAG* tag2) override {
    // Cleared before any check, so the caller reads zeros on failure too.
    if (tag1) *tag1 = 0;
    if (tag2) *tag2 = 0;
    if (closed_ || page_ticket) return D2DERR_WRONG_STATE;
    auto* list = as<command_list_object>(command_list);
    if (!list) return E_INVALIDARG;
    if (list->device() != device_.get()) return D2DERR_WRONG_RESOURCE_DOMAIN;
    if (!list->closed()) return D2DERR_WRONG_STATE;
    // Stated as what must hold, then negated, so that not-a-number, which fails every comparison,
    // is refused along with 0 and 1e6.
    if (!(page_size.width > 0 && page_size.height > 0 && page_size.width < 1e6f && page_size.height < 1e6f))
      return E_INVALIDARG;
    return target_->add_page(list->surface(), page_size.width, page_size.height);
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    if (closed_) return D2DERR_WRONG_STATE;
    closed_ = true;
    return target_->close();
  }

 private:
  com::ref<ID2D1Device> device_;
  com::ref<print::document_package_target> target_;
  bool closed_ = false;
};

}  // namespace

HRESULT device_object::CreatePrintControl(IWICImagingFactory*, IPrintDocumentPackageTarget* target,
                                          const D2D1_PRINT_CONTROL_PROPERTIES* properties,
                                          ID2D1PrintControl** control) {
  if (!control) return E_INVALIDARG;
  *control = nullptr;
  // Null for a null or foreign target; the caller's pointer has already been cleared by then.
  auto* own = as<print::document_package_target>(target);
  if (!own) return E_INVALIDARG;
  // Null properties are accepted. A rasterDPI of 0 passes, while negative values and not-a-number
  // are refused.
  if (properties && (properties->fontSubset > D2D1_PRINT_FONT_SUBSET_MODE_NONE ||
                     properties->colorSpace > D2D1_COLOR_SPACE_SCRGB || !(properties->rasterDPI >= 0)))
    return E_INVALIDARG;
  *control = new print_control(this, own);
  return S_OK;
}

}  // namespace winapi::d2d
