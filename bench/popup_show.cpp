// A 20-item menu from the request to its first frame on the screen, in one run and one X server
// (Xvfb, started here unless DISPLAY names one): the view's `show_popup` below an anchor in a
// frame window on the sdl display against GTK 3's `gtk_menu_popup_at_widget` below a button.
// Both end when the X server shows the menu's background at the middle of its right edge
// (read back with XGetImage; the root is black and the menus white), which is where the first
// frame was presented; closing the menu and waiting for the screen to go dark again is not
// timed. Each side reports the items shown and the menu's height, and both must show all 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/view/popup.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/frame.h"
#include "ratio_reporter.h"
#include "winapi_testing.h"

// Last: Xlib's macros (None, Bool, Status ...) must not reach the engine's headers.
#include "x_server.h"
#include <X11/Xutil.h>
#include <gtk/gtk.h>

namespace {

constexpr int items = 20;
constexpr double frame_budget_ms = 16;
using bench_clock = std::chrono::steady_clock;

// The X server both sides draw on, and a connection of our own to read its screen.
struct x_screen : x_server {
  // A light pixel at the point: a menu's background, not the black root.
  bool light_at(int x, int y) const {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (p & 0xF0F0F0) == 0xF0F0F0;
  }
};

x_screen screen;

// Runs `step` until the pixel is light (or dark), at most five seconds; false on time-out.
template <typename Step>
bool wait_for(Step step, int x, int y, bool light) {
  auto give_up = bench_clock::now() + std::chrono::seconds(5);
  for (;;) {
    step();
    if (screen.light_at(x, y) == light) return true;
    if (bench_clock::now() > give_up) return false;
    // Each read is a round trip to the one-threaded server: reading without a pause would
    // slow down the requests of the side being timed.
    usleep(250);
  }
}

// ---- Ours: a frame window on the sdl display with an anchor and the menu in its document.

std::string menu_page() {
  std::string page =
      "data:text/html,<html style='margin:0;background:rgb(200,200,210)'><body style='margin:0'>"
      "<div id=anchor style='width:120px;height:24px'>Menu</div>"
      "<menu id=menu style='position:popup;margin:0;padding:3px 0;width:180px;border:1px solid rgb(90,90,90);"
      "background:white'>";
  for (int i = 1; i <= items; ++i) page += "<li style='display:block;padding:3px 16px'>Item " + std::to_string(i) + "</li>";
  return page + "</menu></body></html>";
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

html::element* by_id(html::document* d, const char16_t* id) {
  return d->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
}

struct ours_side {
  tool::handle<d2d::frame_window> w;
  html::element* anchor = nullptr;
  html::element* menu = nullptr;
  ours_side() {
    winapi_testing::select_display("sdl");
    mswin::application::instance();
    html::init_name_registries(true);
    gool::rect client{40, 40, 240, 100};
    w = new d2d::frame_window(mswin::frame_window_params(client, true));
    if (!w->create_window()) return;
    w->set_window_rect(client, true);
    w->load_url(tool::chars(menu_page().c_str()));
    ShowWindow(w->get_hwnd(), SW_SHOW);
    // The page arrives through the message loop.
    for (int i = 0; i < 200 && !menu; ++i) {
      pump();
      usleep(10000);
      if (html::document* d = w->get_document()) {
        anchor = by_id(d, u"anchor");
        menu = by_id(d, u"menu");
      }
    }
  }
};

ours_side& ours() {
  static ours_side* side = new ours_side;
  return *side;
}

void ours_show_popup(benchmark::State& state) {
  ours_side& s = ours();
  if (!s.anchor || !s.menu) return state.SkipWithError("the page has no menu");
  RECT shown{};
  for (auto _ : state) {
    auto start = bench_clock::now();
    html::popup_placement r;
    r.kind = 2;
    r.code = 2;
    r.mode = 1;
    if (!s.w->show_popup(s.menu, s.anchor, r)) return state.SkipWithError("show_popup failed");
    html::popup* p = s.w->find_popup(s.menu);
    if (!p || !GetWindowRect(p->get_hwnd(), &shown)) return state.SkipWithError("no popup window");
    int x = shown.right - 4, y = (shown.top + shown.bottom) / 2;
    if (!wait_for(pump, x, y, true)) return state.SkipWithError("the menu never showed");
    state.SetIterationTime(std::chrono::duration<double>(bench_clock::now() - start).count());
    s.w->close_popup(s.menu, false);
    if (!wait_for(pump, x, y, false)) return state.SkipWithError("the menu never went");
  }
  int shown_items = 0;
  for (const auto& n : s.menu->children) shown_items += n->is_element() ? 1 : 0;
  state.counters["items"] = shown_items;
  state.counters["height"] = shown.bottom - shown.top;
  if (shown_items != items || shown.bottom - shown.top < items * 16) state.SkipWithError("not every item shown");
}

// ---- GTK 3: a window with a button and the menu attached to it.

// A menu popped up by a program rather than a click has no trigger event; GTK says so each time.
void gtk_warning(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (!g_str_has_prefix(message, "no trigger event")) g_log_default_handler(domain, level, message, nullptr);
}

struct gtk_side {
  GtkWidget* window = nullptr;
  GtkWidget* button = nullptr;
  GtkWidget* menu = nullptr;
  gtk_side() {
    if (!gtk_init_check(nullptr, nullptr)) return;
    g_log_set_handler("Gtk", G_LOG_LEVEL_WARNING, gtk_warning, nullptr);
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(window), 1000, 40);
    button = gtk_button_new_with_label("Menu");
    gtk_container_add(GTK_CONTAINER(window), button);
    menu = gtk_menu_new();
    for (int i = 1; i <= items; ++i)
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_menu_item_new_with_label(("Item " + std::to_string(i)).c_str()));
    gtk_widget_show_all(menu);
    gtk_menu_attach_to_widget(GTK_MENU(menu), button, nullptr);
    gtk_widget_show_all(window);
    while (gtk_events_pending()) gtk_main_iteration();
  }
};

gtk_side& gtk() {
  static gtk_side* side = new gtk_side;
  return *side;
}

void gtk_iterate() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Where the menu's window shows, once GTK placed it.
struct gtk_menu_place {
  int x = 0, y = 0, width = 0, height = 0;
};

// Pops the menu up and runs GTK until its first frame is on the screen; the seconds from the
// request, or a negative number when it never showed. GTK gives up a popup when its grab of the
// pointer and the keyboard fails or breaks (now and then, while the server settles the focus
// the last popup left): such a popup is asked for again, from the start.
double gtk_show_once(gtk_side& s, gtk_menu_place& at, int& refusals) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    auto start = bench_clock::now();
    gtk_menu_popup_at_widget(GTK_MENU(s.menu), s.button, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
    GdkWindow* native = gtk_widget_get_window(gtk_widget_get_toplevel(s.menu));
    if (native && gtk_widget_get_visible(s.menu)) {
      gdk_window_get_origin(native, &at.x, &at.y);
      at.width = gdk_window_get_width(native);
      at.height = gdk_window_get_height(native);
      bool gave_up = false;
      auto step = [&] {
        gtk_iterate();
        gave_up = !gtk_widget_get_visible(s.menu);
      };
      if (wait_for(step, at.x + at.width - 4, at.y + at.height / 2, true))
        return std::chrono::duration<double>(bench_clock::now() - start).count();
      if (!gave_up) return -1;
    }
    ++refusals;
    gtk_iterate();
    usleep(1000);
  }
  return -1;
}

void peer_gtk_menu_popup(benchmark::State& state) {
  gtk_side& s = gtk();
  if (!s.menu) return state.SkipWithError("GTK did not start");
  gtk_menu_place at;
  int refusals = 0;
  for (auto _ : state) {
    // Without a window manager SDL leaves the focus on the last window it showed (none, once
    // that popup went): the focus follows the pointer again, as on a desktop.
    XSetInputFocus(screen.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(screen.display, False);
    double seconds = gtk_show_once(s, at, refusals);
    if (seconds < 0) return state.SkipWithError("the menu never showed");
    state.SetIterationTime(seconds);
    gtk_menu_popdown(GTK_MENU(s.menu));
    if (!wait_for(gtk_iterate, at.x + at.width - 4, at.y + at.height / 2, false))
      return state.SkipWithError("the menu never went");
  }
  GList* children = gtk_container_get_children(GTK_CONTAINER(s.menu));
  int shown_items = int(g_list_length(children));
  g_list_free(children);
  state.counters["items"] = shown_items;
  state.counters["height"] = at.height;
  state.counters["asked_again"] = refusals;
  if (shown_items != items || at.height < items * 16) state.SkipWithError("not every item shown");
}

BENCHMARK(ours_show_popup)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(peer_gtk_menu_popup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!open_x_server(screen, "popup_show")) {
    std::puts("popup_show: no X server (Xvfb) to draw on");
    return 1;
  }
  int code = run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("show_popup 20 items to first frame vs GTK 3", "ours_show_popup/manual_time",
                  "peer_gtk_menu_popup/manual_time");
    t.print_budget("show_popup 20 items to first frame vs 16 ms", "ours_show_popup/manual_time", frame_budget_ms);
  });
  close_x_server(screen);
  return code;
}
