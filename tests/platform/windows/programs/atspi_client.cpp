// A screen reader's side of the accessibility bus for the bridge's test: "tree"
// prints the tree of the application named velko (a line per object: depth,
// role, name, and an entry's text) and "end of tree"; "focus" prints
// "listening", then each object that takes the focus until it is stopped, or
// "no more focus events" after 20 s.
#include <atspi/atspi.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string text_of(gchar *s) {
  std::string out = s ? s : "";
  g_free(s);
  return out;
}

void print_object(AtspiAccessible *o, int depth) {
  if (depth > 30)
    return;
  std::string role = text_of(atspi_accessible_get_role_name(o, nullptr));
  std::string name = text_of(atspi_accessible_get_name(o, nullptr));
  std::string line =
      std::string(size_t(depth) * 2, ' ') + role + " \"" + name + "\"";
  if (role == "entry")
    if (AtspiText *t = atspi_accessible_get_text_iface(o)) {
      line +=
          " text \"" + text_of(atspi_text_get_text(t, 0, -1, nullptr)) + "\"";
      g_object_unref(t);
    }
  std::printf("%s\n", line.c_str());
  gint n = atspi_accessible_get_child_count(o, nullptr);
  for (gint i = 0; i < n && i < 200; ++i)
    if (AtspiAccessible *c =
            atspi_accessible_get_child_at_index(o, i, nullptr)) {
      print_object(c, depth + 1);
      g_object_unref(c);
    }
}

AtspiAccessible *find_application() {
  AtspiAccessible *desktop = atspi_get_desktop(0);
  for (int attempt = 0; attempt < 100; ++attempt) {
    gint n = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < n; ++i) {
      AtspiAccessible *app =
          atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (app && text_of(atspi_accessible_get_name(app, nullptr)) == "velko")
        return app;
      if (app)
        g_object_unref(app);
    }
    g_usleep(50000);
  }
  return nullptr;
}

GMainLoop *loop = nullptr;

void on_focus(AtspiEvent *e, void *) {
  if (e->detail1 != 1)
    return;
  std::string role =
      text_of(atspi_accessible_get_role_name(e->source, nullptr));
  std::string name = text_of(atspi_accessible_get_name(e->source, nullptr));
  std::printf("focus %s \"%s\"\n", role.c_str(), name.c_str());
  std::fflush(stdout);
}

gboolean give_up(void *) {
  std::printf("no more focus events\n");
  g_main_loop_quit(loop);
  return FALSE;
}

} // namespace

int main(int argc, char **argv) {
  // Leaks found in the bus libraries end the program before a full buffer
  // would be written: every line goes out as it is printed.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2 || atspi_init() < 0)
    return 2;
  AtspiAccessible *app = find_application();
  if (!app) {
    std::printf("no application\n");
    return 1;
  }
  if (std::strcmp(argv[1], "tree") == 0) {
    print_object(app, 0);
    std::printf("end of tree\n");
    return 0;
  }
  loop = g_main_loop_new(nullptr, FALSE);
  AtspiEventListener *listener =
      atspi_event_listener_new(on_focus, nullptr, nullptr);
  atspi_event_listener_register(listener, "object:state-changed:focused",
                                nullptr);
  std::printf("listening\n");
  std::fflush(stdout);
  g_timeout_add(20000, give_up, nullptr);
  g_main_loop_run(loop);
  return 0;
}
