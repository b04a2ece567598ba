// The proxies of the lazily bound system functions, kept among the objects the start-up
// registrations build.
#include "tool/os/system_functions.h"

#include "tool/startup_objects.h"

namespace tool::system_functions {

known_folder_path_proxy& sh_get_known_folder_path() { return startup::known_folder_path_function.get(); }
locale_name_to_lcid_proxy& locale_name_to_lcid() { return startup::locale_name_to_lcid_function.get(); }
computer_name_ex_proxy& get_computer_name_ex() { return startup::computer_name_ex_function.get(); }
final_path_name_proxy& get_final_path_name_by_handle() { return startup::final_path_name_function.get(); }

}  // namespace tool::system_functions
