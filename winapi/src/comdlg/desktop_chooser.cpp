// GTK 3's file chooser where the sdl display shows windows. GTK is used from one thread of its
// own, started by the first dialog, which runs the chooser's loop; the owner's thread keeps
// pumping its messages with the owner disabled until the answer comes, as under a system modal
// dialog. The answer's paths are taken as the chooser gives them.
#include "comdlg/desktop_chooser.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "commdlg.h"
#include "comdlg/gtk_calls.h"
#include "display/display.h"
#include "winuser.h"

namespace winapi::comdlg {
namespace {

struct chooser_job {
  explicit chooser_job(const dialog_request& r) : request(r) {}
  const dialog_request request;
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  std::vector<std::u16string> paths;

  void finish(std::vector<std::u16string> chosen) {
    std::lock_guard<std::mutex> guard(lock);
    paths = std::move(chosen);
    done = true;
    answered.notify_all();
  }
  bool wait_briefly() {
    std::unique_lock<std::mutex> guard(lock);
    return answered.wait_for(guard, std::chrono::milliseconds(10), [&] { return done; });
  }
};

// A path as the desktop writes it: '/' separators, the drive "C:" being the root.
std::string desktop_path(std::u16string path) {
  for (char16_t& c : path)
    if (c == u'\\') c = u'/';
  if (path.size() >= 2 && (path[1] == u':') && (path[0] == u'C' || path[0] == u'c')) path.erase(0, 2);
  return to_utf8(path);
}

void add_filters(GtkFileChooser* chooser, const dialog_request& request) {
  for (const auto& [description, patterns] : request.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, to_utf8(description).c_str());
    std::string list = to_utf8(patterns);
    for (size_t start = 0; start <= list.size();) {
      size_t end = std::min(list.find(';', start), list.size());
      std::string pattern = list.substr(start, end - start);
      if (!pattern.empty()) gtk_file_filter_add_pattern(filter, pattern.c_str());
      start = end + 1;
    }
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

void set_start(GtkFileChooser* chooser, const dialog_request& request) {
  std::string folder = desktop_path(request.folder), name = to_utf8(request.file_name);
  if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  if (name.empty()) return;
  if (request.kind == dialog_kind::save) gtk_file_chooser_set_current_name(chooser, name.c_str());
  else gtk_file_chooser_set_filename(chooser, (folder.empty() ? name : folder + "/" + name).c_str());
}

GtkFileChooserAction action_of(dialog_kind kind) {
  if (kind == dialog_kind::save) return GTK_FILE_CHOOSER_ACTION_SAVE;
  if (kind == dialog_kind::open) return GTK_FILE_CHOOSER_ACTION_OPEN;
  return GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
}

std::vector<std::u16string> show_chooser(const dialog_request& request) {
  std::string title = to_utf8(request.title);
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), nullptr, action_of(request.kind), nullptr, nullptr);
  auto* chooser = reinterpret_cast<GtkFileChooser*>(native);
  if (request.kind == dialog_kind::open && (request.flags & OFN_ALLOWMULTISELECT)) gtk_file_chooser_set_select_multiple(chooser, TRUE);
  if (request.kind == dialog_kind::save && (request.flags & OFN_OVERWRITEPROMPT))
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, request);
  set_start(chooser, request);
  std::vector<std::u16string> paths;
  if (gtk_native_dialog_run(reinterpret_cast<GtkNativeDialog*>(native)) == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* n = names; n; n = n->next) {
      paths.push_back(to_utf16(static_cast<const char*>(n->data)));
      g_free(n->data);
    }
    g_slist_free(names);
  }
  g_object_unref(native);
  // The chooser's window goes before the owner takes the focus back.
  while (gtk_events_pending()) gtk_main_iteration();
  return paths;
}

class chooser_thread {
 public:
  chooser_thread() { std::thread([this] { run(); }).detach(); }

  void submit(std::shared_ptr<chooser_job> job) {
    std::lock_guard<std::mutex> guard(lock_);
    jobs_.push_back(std::move(job));
    wake_.notify_one();
  }

 private:
  void run() {
    bool ready = gtk_init_check(nullptr, nullptr);
    for (;;) {
      std::shared_ptr<chooser_job> job;
      {
        std::unique_lock<std::mutex> guard(lock_);
        wake_.wait(guard, [&] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job->finish(ready ? show_chooser(job->request) : std::vector<std::u16string>());
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<chooser_job>> jobs_;
};

// The owner's messages go on while the chooser runs; WM_QUIT ends the wait and is posted again
// for the loop that called.
void pump_until_answered(HWND owner, chooser_job& job) {
  bool was_enabled = owner && !EnableWindow(owner, FALSE);
  int quit_code = 0;
  bool quit = false;
  while (!job.wait_briefly()) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        quit = true;
        quit_code = int(m.wParam);
        continue;
      }
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  if (was_enabled) EnableWindow(owner, TRUE);
  if (quit) PostQuitMessage(quit_code);
}

}  // namespace

std::vector<std::u16string> choose_on_desktop(const dialog_request& request) {
  if (std::strcmp(display::current_display().name(), "sdl") != 0 || !gtk_loaded()) return {};
  static chooser_thread* thread = new chooser_thread();
  auto job = std::make_shared<chooser_job>(request);
  thread->submit(job);
  pump_until_answered(request.owner, *job);
  return job->paths;
}

}  // namespace winapi::comdlg
