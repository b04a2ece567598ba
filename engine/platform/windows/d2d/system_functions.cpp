// The Direct2D back end's lazily bound system functions, built at start-up in one fixed order.
#include "platform/windows/d2d/system_functions.h"

#include "tool/startup.h"

namespace d2d::system_functions {

namespace {

using tool::startup::slot;

// Keeps a slot for each system function listed here, from Direct2D, DirectWrite, Direct3D,
// composition, print tickets and the user locale query. build() gives each slot its library and
// export name, the accessors at the end hand out references to the slots' proxies, and release()
// ends them, so an accessor is meant for the time between those two calls. The slots are
// constinit: they are set up without running code, so no other static constructor can meet them
// half made.
constinit slot<make_rotate_matrix_proxy> make_rotate_matrix_fn;
constinit slot<make_skew_matrix_proxy> make_skew_matrix_fn;
constinit slot<invert_matrix_proxy> invert_matrix_fn;
constinit slot<create_factory_proxy> create_factory_fn;
constinit slot<write_create_factory_proxy> write_create_factory_fn;
constinit slot<user_locale_name_proxy> user_locale_name_fn;
constinit slot<create_device_proxy> create_device_fn;
constinit slot<composition_device_proxy> composition_device_fn;
constinit slot<devmode_to_ticket_proxy> devmode_to_ticket_fn;
constinit slot<open_provider_proxy> open_provider_fn;
constinit slot<close_provider_proxy> close_provider_fn;

}  // namespace

// Library and export names are plain strings that the compiler cannot check against the proxy's
// signature. A further function needs its proxy type in the header, a slot, a line here, one in
// release() and an accessor.
void build() {
  make_rotate_matrix_fn.build("d2d1.dll", "D2D1MakeRotateMatrix");
  make_skew_matrix_fn.build("d2d1.dll", "D2D1MakeSkewMatrix");
  invert_matrix_fn.build("d2d1.dll", "D2D1InvertMatrix");
  create_factory_fn.build("d2d1.dll", "D2D1CreateFactory");
  write_create_factory_fn.build("dwrite.dll", "DWriteCreateFactory");
  user_locale_name_fn.build("kernel32.dll", "GetUserDefaultLocaleName");
  create_device_fn.build("d3d11.dll", "D3D11CreateDevice");
  composition_device_fn.build("dcomp.dll", "DCompositionCreateDevice2");
  devmode_to_ticket_fn.build("prntvpt.dll", "PTConvertDevModeToPrintTicket");
  open_provider_fn.build("prntvpt.dll", "PTOpenProvider");
  close_provider_fn.build("prntvpt.dll", "PTCloseProvider");
}

// Runs in the exact reverse of build(), so that a slot goes before those built ahead of it; a slot
// added there belongs at the mirrored place here.
void release() {
  close_provider_fn.release();
  open_provider_fn.release();
  devmode_to_ticket_fn.release();
  composition_device_fn.release();
  create_device_fn.release();
  user_locale_name_fn.release();
  write_create_factory_fn.release();
  create_factory_fn.release();
  invert_matrix_fn.release();
  make_skew_matrix_fn.release();
  make_rotate_matrix_fn.release();
}

make_rotate_matrix_proxy& d2d1_make_rotate_matrix() { return make_rotate_matrix_fn.get(); }
make_skew_matrix_proxy& d2d1_make_skew_matrix() { return make_skew_matrix_fn.get(); }
invert_matrix_proxy& d2d1_invert_matrix() { return invert_matrix_fn.get(); }
create_factory_proxy& d2d1_create_factory() { return create_factory_fn.get(); }
write_create_factory_proxy& dwrite_create_factory() { return write_create_factory_fn.get(); }
user_locale_name_proxy& get_user_default_locale_name() { return user_locale_name_fn.get(); }
create_device_proxy& d3d11_create_device() { return create_device_fn.get(); }
composition_device_proxy& dcomposition_create_device2() { return composition_device_fn.get(); }
devmode_to_ticket_proxy& pt_convert_dev_mode_to_print_ticket() { return devmode_to_ticket_fn.get(); }
open_provider_proxy& pt_open_provider() { return open_provider_fn.get(); }
close_provider_proxy& pt_close_provider() { return close_provider_fn.get(); }

}  // namespace d2d::system_functions
