// The members of the "velko" namespace. Both answer 1 (handled) whatever happens; a failing
// packager shows only in its result.
#include "runner/script_namespace.h"

#include <iterator>

#include "runner/assemble_exe.h"
#include "tool/startup_objects.h"

namespace trovex::velko_namespace {
namespace {

tool::value& value_at(trovex_value* record) { return *reinterpret_cast<tool::value*>(record); }

// A copy of every argument, argument 0 (the program as started) first.
int argv_getter(trovex_asset*, trovex_value* out) {
  value_at(out) = tool::value::make_array_of(tool::startup::runner_arguments.get().to_slice());
  return 1;
}

// (template path, archive path, output path, options): the packager's answer as an integer.
int assemble_exe_method(trovex_asset*, uintptr_t argc, const trovex_value* argv, trovex_value* out) {
  const tool::value* given = reinterpret_cast<const tool::value*>(argv);
  auto text = [&](uintptr_t i) { return i < argc ? given[i].to_string() : tool::ustring(); };
  tool::value options = argc > 3 ? given[3] : tool::value();
  tool::ustring template_path = text(0), archive_path = text(1), output_path = text(2);
  value_at(out) = tool::value::make_int(
      assemble_exe(template_path.to_slice(), archive_path.to_slice(), output_path.to_slice(), options));
  return 1;
}

trovex_property_def properties[] = {{0, 0, {.getter = argv_getter}, nullptr}};
trovex_method_def methods[] = {{0, 0, 4, assemble_exe_method}};

}  // namespace

const trovex_passport* class_definition() {
  static trovex_passport definition = {0,       0,       properties, std::size(properties), methods, std::size(methods),
                                       nullptr, nullptr, nullptr,    {0, 0},                nullptr};
  definition.name = api().atom_intern("velko");
  properties[0].atom = api().atom_intern("argv");
  methods[0].atom = api().atom_intern("assembleExe");
  return &definition;
}

}  // namespace trovex::velko_namespace
