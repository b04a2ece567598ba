// The Direct2D back end's lazily bound system functions (Direct2D, DirectWrite, Direct3D,
// composition and print tickets), in the order the start-up registration builds them. A
// missing library or export leaves a proxy unbound; callers test it and treat that as failure.
#pragma once

#include <d2d1.h>
#include <d3d11.h>
#include <dwrite.h>
#include <prntvpt.h>

#include "tool/os/func_proxy.h"

namespace d2d::system_functions {

using make_rotate_matrix_proxy = tool::func_proxy<void(FLOAT, D2D1_POINT_2F, D2D1_MATRIX_3X2_F*)>;
using make_skew_matrix_proxy = tool::func_proxy<void(FLOAT, FLOAT, D2D1_POINT_2F, D2D1_MATRIX_3X2_F*)>;
using invert_matrix_proxy = tool::func_proxy<BOOL(D2D1_MATRIX_3X2_F*)>;
using create_factory_proxy = tool::func_proxy<HRESULT(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**)>;
using write_create_factory_proxy = tool::func_proxy<HRESULT(DWRITE_FACTORY_TYPE, REFIID, IUnknown**)>;
using user_locale_name_proxy = tool::func_proxy<int(LPWSTR, int)>;
using create_device_proxy =
    tool::func_proxy<HRESULT(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*, UINT, UINT,
                             ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**)>;
using composition_device_proxy = tool::func_proxy<HRESULT(IUnknown*, REFIID, void**)>;
using devmode_to_ticket_proxy = tool::func_proxy<decltype(PTConvertDevModeToPrintTicket)>;
using open_provider_proxy = tool::func_proxy<decltype(PTOpenProvider)>;
using close_provider_proxy = tool::func_proxy<decltype(PTCloseProvider)>;

make_rotate_matrix_proxy& d2d1_make_rotate_matrix();
make_skew_matrix_proxy& d2d1_make_skew_matrix();
invert_matrix_proxy& d2d1_invert_matrix();
create_factory_proxy& d2d1_create_factory();
write_create_factory_proxy& dwrite_create_factory();
user_locale_name_proxy& get_user_default_locale_name();
create_device_proxy& d3d11_create_device();
composition_device_proxy& dcomposition_create_device2();
devmode_to_ticket_proxy& pt_convert_dev_mode_to_print_ticket();
open_provider_proxy& pt_open_provider();
close_provider_proxy& pt_close_provider();

// The start-up sequence builds them all; the release runs at exit.
void build();
void release();

}  // namespace d2d::system_functions
