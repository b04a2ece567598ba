/* The graphics table from C. */
#include "graphics_host.h"

#include <stddef.h>

/* Treats the table as a row of pointer-sized slots and compares each with the same slot of a
   zeroed table. Comparing bytes avoids reading function pointers through another type, and the
   zeroed table supplies the platform's own null pattern. This holds only while the struct has
   nothing but pointer-sized members. */
int graphics_host_null_entries(const trovex_graphics_api* g) {
  const trovex_graphics_api zero = {0};
  const unsigned char* a = (const unsigned char*)g;
  const unsigned char* z = (const unsigned char*)&zero;
  int nulls = 0;
  size_t slot, i;
  for (slot = 0; slot < sizeof(trovex_graphics_api) / sizeof(void*); ++slot) {
    int is_null = 1;
    for (i = 0; i < sizeof(void*); ++i)
      if (a[slot * sizeof(void*) + i] != z[slot * sizeof(void*) + i]) is_null = 0;
    nulls += is_null;
  }
  return nulls;
}

typedef struct painting {
  const trovex_graphics_api* g;
  graphics_host_scene* scene;
} painting;

/* Runs inside image_paint. The answers are stored in call order, which the C++ test relies on: the
   first seven must be 0 and the last, from the unsupported entry, 3. */
static void paint_square(void* tag, trovex_handle gx, uint32_t width, uint32_t height) {
  painting* p = (painting*)tag;
  const trovex_graphics_api* g = p->g;
  int32_t* a = p->scene->answers;
  p->scene->width = width;
  p->scene->height = height;
  p->scene->graphics = gx;
  a[0] = g->set_line_width(gx, 0);
  a[1] = g->state_save(gx);
  a[2] = g->push_clip_box(gx, 0, 0, 4, 4, 1.0f);
  a[3] = g->push_clip_box(gx, 0, 0, 2, 2, 0.5f);
  /* Must drop both clips pushed since the save. The larger ends at (4, 4), so if it stayed the
     square starting at (8, 8) would not appear. */
  a[4] = g->state_restore(gx);
  a[5] = g->set_fill_color(gx, g->make_color(255, 0, 0, 255));
  a[6] = g->draw_rectangle(gx, 8, 8, 24, 24);
  a[7] = g->unsupported_46(gx);
}

/* The painting lives on this stack frame, which suffices because the painter runs before
   image_paint returns. A failed paint releases the image here; otherwise the caller owns the
   handle. */
trovex_handle graphics_host_paint_square(const trovex_api* api, graphics_host_scene* scene) {
  const trovex_graphics_api* g = api->graphics_function_table();
  painting p;
  trovex_handle image = 0;
  p.g = g;
  p.scene = scene;
  if (g->image_create(&image, 32, 32, 0) != TROVEX_GRAPHICS_OK) return 0;
  g->image_clear(image, g->make_color(255, 255, 255, 255));
  if (g->image_paint(image, paint_square, &p) != TROVEX_GRAPHICS_OK) {
    g->image_release(image);
    return 0;
  }
  return image;
}

typedef struct text_painting {
  const trovex_graphics_api* g;
  trovex_handle text;
  int32_t answer;
} text_painting;

static void paint_text(void* tag, trovex_handle gx, uint32_t width, uint32_t height) {
  text_painting* p = (text_painting*)tag;
  p->answer = p->g->draw_text(gx, p->text, (float)width / 2, (float)height / 2, 5);
}

trovex_handle graphics_host_draw_text(const trovex_api* api, trovex_handle element, const trovex_wchar* text,
                                      uint32_t length, const trovex_wchar* class_name, graphics_host_text* out) {
  const trovex_graphics_api* g = api->graphics_function_table();
  int32_t* a = out->answers;
  text_painting p;
  trovex_handle image = 0;
  p.g = g;
  p.text = 0;
  /* Stays -9 if the painter never runs, so a missing image or paint shows up in the draw answer. */
  p.answer = -9;
  a[0] = g->text_create_for_element(&p.text, text, length, element, class_name);
  a[1] = g->text_get_metrics(p.text, NULL, &out->width, &out->height, NULL, NULL, &out->lines);
  /* The box is shrunk to the unwrapped text, so that centring the box also centres the text. */
  a[2] = g->text_set_box(p.text, out->width, out->height);
  if (g->image_create(&image, 64, 64, 0) == TROVEX_GRAPHICS_OK) {
    g->image_clear(image, g->make_color(255, 255, 255, 255));
    g->image_paint(image, paint_text, &p);
  }
  a[3] = p.answer;
  a[4] = g->text_release(p.text);
  return image;
}
