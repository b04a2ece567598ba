// The groups in the order of their names in the module: "Error", the network classes, "fs",
// the system names. A group whose bit went off between the declaration and the first import is
// left undefined; one whose bit came on meanwhile stays out, as its names were never declared.
#include "xdomjs/uv/sys_module.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/sys_errors.h"
#include "xdomjs/uv/xuv-dns/dns_object.h"
#include "xdomjs/uv/xuv-fs/fs_object.h"
#include "xdomjs/uv/xuv-os/os_functions.h"
#include "xdomjs/uv/xuv-process/process_class.h"
#include "xdomjs/uv/xuv-streams/stream_classes.h"
#include "xdomjs/uv/xuv-udp/udp_class.h"

namespace qjs::uv {
namespace {

int init_error_export(JSContext* ctx, JSModuleDef* m) {
  JSValue ctor = new_error_constructor(ctx);
  return JS_IsException(ctor) ? -1 : JS_SetModuleExport(ctx, m, "Error", ctor);
}

int init_address_families(JSContext* ctx, JSModuleDef* m) {
  return JS_SetModuleExport(ctx, m, "AF_INET", JS_NewInt32(ctx, script_af_inet)) |
         JS_SetModuleExport(ctx, m, "AF_INET6", JS_NewInt32(ctx, script_af_inet6)) |
         JS_SetModuleExport(ctx, m, "AF_UNSPEC", JS_NewInt32(ctx, script_af_unspec));
}

struct export_group {
  uint32_t feature;  // 0: every context
  std::initializer_list<const char*> names;
  int (*init)(JSContext* ctx, JSModuleDef* m);
};

const export_group export_groups[] = {
    {0, {"Error"}, init_error_export},
    {html::script_feature::sockets, {"TCP", "TTY", "Pipe"}, uv_streams_register},
    {html::script_feature::sockets, {"UDP"}, uv_udp_register},
    {html::script_feature::sockets, {"dns"}, uv_dns_register},
    {html::script_feature::file_access, {"fs"}, init_fs},
    {html::script_feature::processes, {"AF_INET", "AF_INET6", "AF_UNSPEC"}, init_address_families},
    {html::script_feature::processes, {"spawn"}, uv_process_register},
    {html::script_feature::processes,
     {"hrtime", "gettimeofday", "uname", "isatty", "environ", "getenv", "setenv", "unsetenv", "cwd", "homedir", "tmpdir",
      "exepath", "random"},
     uv_os_register},
};

// The feature bits a group may need: the three of engine option 8 that the module knows.
constexpr uint32_t module_features = html::script_feature::file_access | html::script_feature::sockets |
                                     html::script_feature::processes;
static_assert(module_features < 16);

uint32_t enabled_features(JSContext* ctx) {
  uint32_t set = 0;
  for (uint32_t bit = 1; bit < 16; bit <<= 1)
    if ((module_features & bit) && xcontext(ctx).is_feature_enabled(bit)) set |= bit;
  return set;
}

// The module's instantiation: it makes and sets the exports of the groups whose bit was on at
// the declaration and still is. The declared bits are the function's own, as the engine gives
// it nothing else to tell one declaration from another.
template <uint32_t declared>
int init_sys_module(JSContext* ctx, JSModuleDef* m) {
  uint32_t usable = declared & enabled_features(ctx);
  for (const export_group& g : export_groups)
    if ((g.feature == 0 || (usable & g.feature)) && g.init(ctx, m) < 0) return -1;
  return 0;
}

template <uint32_t... sets>
constexpr auto instantiation_table(std::integer_sequence<uint32_t, sets...>) {
  return std::array<JSModuleInitFunc*, sizeof...(sets)>{init_sys_module<sets>...};
}
constexpr auto instantiations = instantiation_table(std::make_integer_sequence<uint32_t, 16>());

}  // namespace

JSModuleDef* register_sys_module(JSContext* ctx) {
  uint32_t declared = enabled_features(ctx);
  JSModuleDef* m = JS_NewCModule(ctx, "@sys", instantiations[declared]);
  if (!m) return nullptr;
  for (const export_group& g : export_groups) {
    if (g.feature != 0 && !(declared & g.feature)) continue;
    for (const char* name : g.names)
      if (JS_AddModuleExport(ctx, m, name) < 0) return nullptr;
  }
  return m;
}

}  // namespace qjs::uv
