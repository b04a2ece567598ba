/* Watching the X server's screen for a window's first frame, for benchmarks whose end point is
   what the user sees: a thread of its own polls the root window's pixel at a point, on a
   connection of its own, until it shows a colour (or shows it no more), takes the time on the
   monotonic clock and calls back on that thread. The benchmark and the peer programs it starts
   share this file, so both sides are watched at the same pace and timed by the same clock.
   Each program calls XInitThreads before its first other Xlib call. */
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#ifdef __cplusplus
extern "C" {
#endif

static inline double watch_seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Whether the screen shows the colour (0xRRGGBB) at the point, each channel within 8: a page's
   flat background, as either engine rounds it. */
static inline int screen_shows(Display* display, int x, int y, unsigned rgb) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  int near = 1;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = (int)((p >> shift) & 0xFF) - (int)((rgb >> shift) & 0xFF);
    near &= d >= -8 && d <= 8;
  }
  return near;
}

struct screen_watch {
  Display* display;
  int x, y;
  unsigned rgb;
  int shown;                   /* waits for the colour to show (1) or to go (0) */
  void (*reached)(void* data); /* called on the watching thread, on time-out too */
  void* data;
  double reached_at;           /* watch_seconds() then; negative after five seconds without */
  pthread_t thread;
};

/* Runs the step (when there is one) and reads the pixel until the screen shows the colour, or
   shows it no more, at most five seconds: 1 when it did. */
static inline int screen_wait(Display* display, int x, int y, unsigned rgb, int shown, void (*step)(void*), void* data) {
  double give_up = watch_seconds() + 5;
  for (;;) {
    if (step) step(data);
    if (screen_shows(display, x, y, rgb) == shown) return 1;
    if (watch_seconds() > give_up) return 0;
    /* Each read is a round trip to the one-threaded server: reading without a pause would
       slow down the requests of the side being timed. */
    usleep(250);
  }
}

static inline void* screen_watch_run(void* arg) {
  struct screen_watch* w = (struct screen_watch*)arg;
  w->reached_at = screen_wait(w->display, w->x, w->y, w->rgb, w->shown, NULL, NULL) ? watch_seconds() : -1;
  if (w->reached) w->reached(w->data);
  return NULL;
}

/* Starts watching; 0 when no thread could be started. */
static inline int screen_watch_start(struct screen_watch* w) {
  return pthread_create(&w->thread, NULL, screen_watch_run, w) == 0;
}

/* Waits for the watching thread to end: the time the screen changed, or negative. */
static inline double screen_watch_join(struct screen_watch* w) {
  pthread_join(w->thread, NULL);
  return w->reached_at;
}

#ifdef __cplusplus
}
#endif
