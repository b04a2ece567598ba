// The order of the application's sources, and how each one runs.
#include "runner/application.h"

#include <windows.h>

#include <iterator>
#include <optional>
#include <string>

#include "runner/about_page.h"
#include "runner/appended_archive.h"
#include "runner/command_line.h"
#include "runner/console_note.h"
#include "runner/resource_loaders.h"
#include "runner/velko_window.h"
#include "tool/containers/array.h"
#include "tool/os/mapped_file.h"
#include "tool/os/paths.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/wildcard.h"
#include "tool/url/url.h"

namespace trovex {
namespace {

constexpr uint32_t run_script_kind = 4;
constexpr uint32_t graphics_backend_option_number = 9;
constexpr DWORD module_path_limit = 2048;
constexpr int32_t no_backend_exit_code = 1;

// Names beside the program, in the order they are tried; the first runs as a script.
const char16_t* const well_known_names[] = {u"run.js",   u"velko.zip", u"velko.html", u"velko.htm",
                                            u"main.htm", u"main.html", u"index.htm",  u"index.html"};

// A window whose engine window was made; null when the back end did not start.
velko* started_window(bool debug) {
  auto* made = new velko(debug);
  if (made->hwnd()) return made;
  made->discard();
  return nullptr;
}

// The window is made by the first source that needs one and kept by the later ones. When the
// back end the command line asked for does not start (the engine has said why), the default one
// is tried; when none starts there is no window.
class launch {
public:
  launch(bool debug, std::optional<uintptr_t> backend) : debug_(debug), backend_(backend) {}

  velko* window() {
    if (!tried_) {
      tried_ = true;
      window_ = made_window();
    }
    return window_;
  }

private:
  velko* made_window() {
    if (velko* made = started_window(debug_)) return made;
    if (backend_ && *backend_ != default_graphics_backend) {
      console_note(note_kind::warning, u" the graphics back end asked for did not start; the default one is used\n");
      api().set_engine_option(nullptr, graphics_backend_option_number, default_graphics_backend);
      if (velko* made = started_window(debug_)) return made;
    }
    console_note(note_kind::error, u" no graphics back end started\n");
    return nullptr;
  }

  bool debug_;
  std::optional<uintptr_t> backend_;
  bool tried_ = false;
  velko* window_ = nullptr;  // owned by its engine window and its handler
};

std::u16string file_url(const tool::ustring& path) {
  tool::ustring wide;
  tool::ansi_to_wide(wide, tool::url::file_url_from_path(path.to_slice()));
  return std::u16string(wide.c_str(), wide.length());
}

int32_t run_script(const std::u16string& url) {
  return api().application_operation(run_script_kind, reinterpret_cast<uintptr_t>(url.c_str()),
                                     reinterpret_cast<const void*>(&load_app_resource));
}

int32_t show_document(launch& l, const tool::ustring& path) {
  velko* w = l.window();
  if (!w) return no_backend_exit_code;
  w->load(file_url(path).c_str());  // a document that fails to load still shows its window
  return w->show_and_run();
}

int32_t show_about_page(launch& l) {
  velko* w = l.window();
  if (!w) return no_backend_exit_code;
  open_app_archive(about_archive());
  w->load(u"this://app/about.htm");
  return w->show_and_run();
}

// A copy of the archive appended to the program's own file; empty when there is none.
tool::array<uint8_t> appended_archive() {
  char16_t path[module_path_limit];
  DWORD length = GetModuleFileNameW(nullptr, path, module_path_limit);
  if (length == 0 || length >= module_path_limit) return {};
  tool::mm_file program;
  if (!program.open(tool::wchars(path, length), false)) return {};
  std::optional<tool::bytes> archive = find_appended_archive(tool::bytes(program.data, program.size));
  return archive ? tool::array<uint8_t>(*archive) : tool::array<uint8_t>();
}

std::optional<int32_t> run_appended_archive(launch& l) {
  tool::array<uint8_t> archive = appended_archive();
  if (archive.is_empty() || !open_app_archive(archive.to_slice())) return std::nullopt;
  if (!app_archive_find(u"run.js").empty()) return run_script(u"this://app/run.js");
  velko* w = l.window();
  if (!w) return no_backend_exit_code;
  if (w->load(u"this://app/main.htm") || w->load(u"this://app/index.htm")) return w->show_and_run();
  return std::nullopt;
}

int32_t run_file(launch& l, const tool::ustring& path, bool script) {
  return script ? run_script(file_url(path)) : show_document(l, path);
}

int32_t run_beside_program(launch& l) {
  for (const char16_t* name : well_known_names) {
    tool::ustring path = tool::home_path(name);
    if (tool::file_exists(path.to_slice())) return run_file(l, path, name == well_known_names[0]);
  }
  return show_about_page(l);
}

void note_not_found(const tool::array<tool::ustring>& paths) {
  for (const tool::ustring& path : paths) {
    tool::ustring text = tool::ustring(u" the file ") + path.to_slice() + tool::wchars(u" was not found\n");
    console_note(note_kind::warning, text.to_slice());
  }
}

// Arguments name documents and scripts by their case-sensitive extension; the first that
// exists wins, and switches and their values never qualify. When none does, the documents and
// scripts named are told as not found before the about page shows.
int32_t run_first_argument(launch& l, int argc, const char* const* argv) {
  tool::array<tool::ustring> missing;
  for (int i = 1; i < argc; ++i) {
    tool::ustring given;
    tool::ansi_to_wide(given, argv[i]);
    tool::ustring path = tool::full_path(given.to_slice());
    bool document = tool::matches_wildcard(path.to_slice(), u"*.htm") || tool::matches_wildcard(path.to_slice(), u"*.html");
    bool script = !document && tool::matches_wildcard(path.to_slice(), u"*.js");
    if (!document && !script) continue;
    if (tool::file_exists(path.to_slice())) return run_file(l, path, script);
    missing.push(path);
  }
  note_not_found(missing);
  return show_about_page(l);
}

}  // namespace

int32_t run_application(int argc, const char* const* argv, bool debug) {
  launch l(debug, graphics_backend_option(argc, argv));
  if (std::optional<int32_t> code = run_appended_archive(l)) return *code;
  return argc <= 1 ? run_beside_program(l) : run_first_argument(l, argc, argv);
}

}  // namespace trovex
