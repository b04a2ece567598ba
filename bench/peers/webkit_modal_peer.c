/* The peer of the modal dialog benchmark: WebKitGTK's web view in a modal GTK dialog over a
   window of this program's own. For each line "N" on its standard input it runs N rounds, each
   a new dialog transient for the window and centred on it, holding a new web view given the
   page file, run with gtk_dialog_run until the X server shows the page's colour at the
   window's middle (the first frame of the page on the screen); then answered with the round's
   number through gtk_dialog_response from the main loop and destroyed. It writes back one line
   per request: the microseconds summed over the rounds from the call to that frame, and from
   the response to the run's return with the dialog destroyed; or "-1" with the reason when a
   round did not get there or returned another number.
   usage: webkit-modal-peer PAGE WINDOW_X WINDOW_Y WINDOW_WIDTH WINDOW_HEIGHT DIALOG_WIDTH
          DIALOG_HEIGHT RRGGBB */
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <webkit2/webkit2.h>

#include "screen_watch.h"

struct dialog_place {
  GtkWidget* window;
  char* uri;
  int width, height;
  Display* display; /* the watching threads' connection */
  int x, y;         /* the window's middle on the screen */
  unsigned rgb;
};

struct dialog_round {
  GtkWidget* dialog;
  int number;
  double responded;
  struct screen_watch watch;
};

static void iterate(void* unused) {
  (void)unused;
  while (g_main_context_iteration(NULL, FALSE)) {
  }
}

static gboolean respond(gpointer data) {
  struct dialog_round* r = data;
  r->responded = watch_seconds();
  gtk_dialog_response(GTK_DIALOG(r->dialog), r->number);
  return G_SOURCE_REMOVE;
}

/* On the watching thread: the dialog's answer is given on the main loop. */
static void shown_on_screen(void* data) { g_idle_add(respond, data); }

/* One round; 0 when the page never showed or the run answered something else. */
static int run_round(const struct dialog_place* at, int number, double* open, double* close) {
  struct dialog_round r = {NULL, number, 0, {at->display, at->x, at->y, at->rgb, 1, shown_on_screen, NULL, 0, 0}};
  r.watch.data = &r;
  if (!screen_watch_start(&r.watch)) return 0;
  double called = watch_seconds();
  r.dialog = gtk_dialog_new();
  GtkWindow* dialog = GTK_WINDOW(r.dialog);
  gtk_window_set_transient_for(dialog, GTK_WINDOW(at->window));
  gtk_window_set_modal(dialog, TRUE);
  gtk_window_set_position(dialog, GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_window_set_default_size(dialog, at->width, at->height);
  GtkWidget* view = webkit_web_view_new();
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(r.dialog))), view, TRUE, TRUE, 0);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), at->uri);
  gtk_widget_show_all(r.dialog);
  int answer = gtk_dialog_run(GTK_DIALOG(r.dialog));
  gtk_widget_destroy(r.dialog);
  double back = watch_seconds();
  double shown = screen_watch_join(&r.watch);
  *open += shown - called;
  *close += back - r.responded;
  /* Untimed: the next round starts once this dialog has left the screen. */
  int gone = screen_wait(at->display, at->x, at->y, at->rgb, 0, iterate, NULL);
  return shown > 0 && answer == number && gone;
}

static int open_window(struct dialog_place* at, char** argv) {
  if (!gtk_init_check(NULL, NULL)) return 0;
  at->display = XOpenDisplay(NULL);
  if (!at->display) return 0;
  char* path = realpath(argv[1], NULL);
  at->uri = path ? g_filename_to_uri(path, NULL, NULL) : NULL;
  free(path);
  if (!at->uri) return 0;
  int x = atoi(argv[2]), y = atoi(argv[3]), width = atoi(argv[4]), height = atoi(argv[5]);
  at->width = atoi(argv[6]);
  at->height = atoi(argv[7]);
  at->rgb = (unsigned)strtoul(argv[8], NULL, 16);
  at->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(at->window), x, y);
  gtk_window_set_default_size(GTK_WINDOW(at->window), width, height);
  gtk_widget_show_all(at->window);
  iterate(NULL);
  /* Where the window landed, once the server has it. */
  XSync(gdk_x11_display_get_xdisplay(gdk_display_get_default()), False);
  iterate(NULL);
  gdk_window_get_origin(gtk_widget_get_window(at->window), &x, &y);
  at->x = x + gtk_widget_get_allocated_width(at->window) / 2;
  at->y = y + gtk_widget_get_allocated_height(at->window) / 2;
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 9) {
    fputs("usage: webkit-modal-peer PAGE WINDOW_X WINDOW_Y WINDOW_WIDTH WINDOW_HEIGHT DIALOG_WIDTH DIALOG_HEIGHT RRGGBB\n",
          stderr);
    return 2;
  }
  XInitThreads();
  struct dialog_place at;
  if (!open_window(&at, argv)) {
    puts("-1 no window");
    return 1;
  }
  char line[64];
  while (fgets(line, sizeof line, stdin)) {
    int rounds = atoi(line), ok = 1;
    double open = 0, close = 0;
    for (int i = 1; ok && i <= rounds; ++i) ok = run_round(&at, i, &open, &close);
    if (ok)
      printf("%.0f %.0f\n", open * 1e6, close * 1e6);
    else
      puts("-1 a dialog did not show its page, or answered another number");
    fflush(stdout);
  }
  return 0;
}
