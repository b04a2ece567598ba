/* A host of the graphics table written in C against the public header only: it walks the table
   and paints an image through it. */
#ifndef GRAPHICS_HOST_H
#define GRAPHICS_HOST_H

#include "api/trovex_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The number of null entries among the table's 72. */
int graphics_host_null_entries(const trovex_graphics_api* g);

#define GRAPHICS_HOST_ANSWERS 8
typedef struct graphics_host_scene {
  int32_t answers[GRAPHICS_HOST_ANSWERS]; /* of the entries the painter called, in order */
  uint32_t width, height;                 /* as the painter was given them */
  trovex_handle graphics;                 /* the surface the painter was given */
} graphics_host_scene;

/* A new opaque 32 x 32 image painted white, with a red square from (8, 8) to (24, 24) filled
   after two clip boxes that state_restore unwinds; its handle (0 when not made). */
trovex_handle graphics_host_paint_square(const trovex_api* api, graphics_host_scene* scene);

#define GRAPHICS_HOST_TEXT_ANSWERS 5
typedef struct graphics_host_text {
  int32_t answers[GRAPHICS_HOST_TEXT_ANSWERS]; /* create, metrics, box, draw, release */
  float width, height;                         /* the text's unwrapped width and height */
  uint32_t lines;
} graphics_host_text;

/* A text made for the element with the class, laid out at its unwrapped width and drawn in
   black centred on a new opaque white 64 x 64 image; the image's handle (0 when not made). */
trovex_handle graphics_host_draw_text(const trovex_api* api, trovex_handle element, const trovex_wchar* text,
                                      uint32_t length, const trovex_wchar* class_name, graphics_host_text* out);

#ifdef __cplusplus
}
#endif

#endif
