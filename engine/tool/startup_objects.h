// The storage of the objects that the start-up registrations build (see startup.cpp).
#pragma once

#include "tool/containers/array.h"
#include "tool/os/current_language.h"
#include "tool/eval/name_pool.h"
#include "tool/lock.h"
#include "tool/containers/name_tree.h"
#include "tool/startup.h"
#include "tool/os/system_functions.h"
#include "tool/value/value.h"

namespace tool::startup {

// The runner's command-line arguments as string values, empty until the runner fills them.
extern constinit slot<array<value>> runner_arguments;
extern constinit slot<system_functions::known_folder_path_proxy> known_folder_path_function;
extern constinit slot<mutex> global_lock_object;
extern constinit slot<system_functions::locale_name_to_lcid_proxy> locale_name_to_lcid_function;
extern constinit slot<system_functions::computer_name_ex_proxy> computer_name_ex_function;
extern constinit slot<language_and_country> current_language_object;
extern constinit slot<system_functions::final_path_name_proxy> final_path_name_function;
extern constinit slot<name_tree> attribute_names_object;
extern constinit slot<eval::name_pool> css_script_names;

}  // namespace tool::startup
