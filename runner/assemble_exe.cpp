// Writing a packaged executable: the template's bytes, the resource step on the closed file
// (it rewrites the resource section in place), then the archive and the trailer appended.
#include "assemble_exe.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "appended_archive.h"
#include "exe_resources.h"
#include "tool/os/mapped_file.h"
#include "tool/text/string_convert.h"

namespace trovex {

namespace {

bool is_object(const tool::value& options) {
  return options.is_map() || (options.type() == tool::value::t_object && options.units() == 1) ||
         options.type() == tool::value::t_functor;
}

bool write_all(FILE* out, const void* data, size_t size) { return std::fwrite(data, 1, size, out) == size; }

bool write_word(FILE* out, uint32_t word) {
  const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
  return write_all(out, bytes, sizeof bytes);
}

// The copy of the runner is started like the runner: it gets the template's permissions.
void copy_permissions(const tool::mm_file& templ, const tool::string& output) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(output.c_str(), error)) return;  // a device keeps its own
  std::filesystem::path from(std::u16string(templ.path.c_str()));
  std::filesystem::permissions(output.c_str(), std::filesystem::status(from, error).permissions(), error);
}

// Creating the output over one of the inputs would cut the file that is being copied: under
// any of its names, a link included.
bool is_an_input(const tool::string& output, const tool::mm_file& templ, const tool::mm_file& archive) {
  auto same = [&](const tool::mm_file& input) {
    tool::string name;
    tool::wide_to_ansi(name, input.path.to_slice());
    std::error_code error;
    return std::filesystem::equivalent(output.c_str(), name.c_str(), error);
  };
  return same(templ) || same(archive);
}

}  // namespace

int32_t assemble_exe(tool::wchars template_path, tool::wchars archive_path, tool::wchars output_path,
                     const tool::value& options) {
  tool::mm_file archive, templ;
  if (!archive.open(archive_path) || !templ.open(template_path)) return input_unreadable;
  tool::string output;
  tool::wide_to_ansi(output, output_path);
  if (is_an_input(output, templ, archive)) return output_not_created;
  FILE* out = std::fopen(output.c_str(), "w+b");
  if (!out) return output_not_created;

  bool complete = write_all(out, templ.data, templ.size);
  bool resources_applied = false;
  if (is_object(options)) {
    std::fclose(out);
    if (complete) resources_applied = update_exe_resources(output_path, options);
    out = std::fopen(output.c_str(), "ab");
    if (!out) return output_not_created;
  }
  if (complete)
    complete = write_all(out, archive.data, archive.size) && write_word(out, archive.size) &&
               write_word(out, appended_archive_marker);
  complete = std::fclose(out) == 0 && complete;
  copy_permissions(templ, output);
  if (!complete) return output_short;
  return resources_applied ? assembled : assembled_as_template;
}

}  // namespace trovex
