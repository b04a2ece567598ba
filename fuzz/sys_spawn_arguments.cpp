// Fuzzes the building of a child's argument vector, environment and working folder from the
// texts a script gives: each text is taken exactly as given or refused, never cut or merged into
// another; an environment entry is refused when its name is empty or holds "=" or a zero or its
// value holds a zero, and every entry taken splits at its first "=" into the name and the value
// given; the lists end with their null.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_bytes.h"
#include "xdomjs/uv/xuv-process/spawn_arguments.h"

static std::string fuzz_text(fuzz_bytes& in) {
  std::string text;
  for (int length = in.small(12); length > 0 && in.more(); --length) text += char(in.byte());
  return text;
}

static bool holds_zero(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The list equals the texts, in order, with its null after them.
static void check_list(char** list, const std::vector<std::string>& texts) {
  for (size_t i = 0; i < texts.size(); ++i)
    if (!list[i] || std::string_view(list[i]) != texts[i]) abort();
  if (list[texts.size()]) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bytes in{data, size};
  qjs::uv::spawn_arguments built;
  std::vector<std::string> arguments, entries;
  bool environment = false;
  std::string folder;
  bool has_folder = false;
  while (in.more()) {
    switch (in.small(4)) {
      case 0: {
        std::string text = fuzz_text(in);
        if (built.add_argument(text) == holds_zero(text)) abort();
        if (!holds_zero(text)) arguments.push_back(text);
        break;
      }
      case 1: {
        std::string name = fuzz_text(in), value = fuzz_text(in);
        bool sound = !name.empty() && name.find('=') == std::string::npos && !holds_zero(name) && !holds_zero(value);
        if (built.add_environment(name, value) != sound) abort();
        if (sound) entries.push_back(name + "=" + value);
        break;
      }
      case 2:
        built.replace_environment();
        environment = true;
        break;
      default: {
        std::string text = fuzz_text(in);
        if (built.set_working_folder(text) == holds_zero(text)) abort();
        if (!holds_zero(text)) folder = text, has_folder = true;
      }
    }
  }
  if (built.has_program() != !arguments.empty()) abort();
  check_list(built.argv(), arguments);
  char** envp = built.envp();
  if ((envp != nullptr) != environment) abort();
  if (envp) check_list(envp, entries);
  if (has_folder != (built.working_folder() != nullptr)) abort();
  if (has_folder && folder != built.working_folder()) abort();
  return 0;
}
