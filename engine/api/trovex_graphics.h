/* The graphics table (engine_api::graphics_function_table): how a host draws with the engine on
   graphics surfaces and images, builds paths and wraps these objects into value records. No
   version word: the first entry is the first pointer. Entries run on the calling thread, which
   must own the surface. Surfaces, images, paths and text layouts are handles of their own kind;
   the entries that make an object hand it out with one handle reference. Coordinates are floats
   of the surface. Included by trovex_api.h. */
#ifndef TROVEX_GRAPHICS_H
#define TROVEX_GRAPHICS_H

/* Answers of the graphics entries. */
enum trovex_graphics_result {
  TROVEX_GRAPHICS_OK = 0,
  TROVEX_GRAPHICS_BAD_PARAMETER = 1, /* a missing pointer, a zero size, a number that is not finite, a bad handle */
  TROVEX_GRAPHICS_NOTHING = 2,       /* the object asked for is not there */
  TROVEX_GRAPHICS_UNSUPPORTED = 3,
  TROVEX_GRAPHICS_FAILED = -1 /* an image or text could not be made or decoded */
};

/* Colours of this table are 0xAABBGGRR with straight alpha (make_color builds them). */
typedef uint32_t trovex_color;

typedef struct trovex_color_stop {
  trovex_color color;
  float position; /* 0 to 1 */
} trovex_color_stop;

typedef struct trovex_pointf {
  float x, y;
} trovex_pointf;

/* Alpha modes of image_create_from_pixmap: the pixels are 0xAARRGGBB words (blue lowest). */
enum trovex_pixmap_alpha { TROVEX_PIXMAP_OPAQUE = 0, TROVEX_PIXMAP_PREMULTIPLIED = 1, TROVEX_PIXMAP_STRAIGHT = 2 };
/* Formats of image_save: 0 the image's own encoded bytes (else PNG), 1 PNG, 2 JPEG, 3 WebP. */
enum trovex_image_format { TROVEX_IMAGE_ENCODED = 0, TROVEX_IMAGE_PNG = 1, TROVEX_IMAGE_JPEG = 2, TROVEX_IMAGE_WEBP = 3 };
/* Modes of draw_path. */
enum trovex_draw_path_mode { TROVEX_PATH_FILL = 1, TROVEX_PATH_STROKE = 2, TROVEX_PATH_FILL_STROKE = 3 };

/* Called once by image_save with the bytes (valid only during the call). */
typedef void (*trovex_image_writer)(void* tag, const uint8_t* bytes, uint32_t count);
/* Called once by image_paint with a surface over the image, valid only during the call. */
typedef void (*trovex_image_painter)(void* tag, trovex_handle graphics, uint32_t width, uint32_t height);

typedef struct trovex_graphics_api {
  int32_t (*image_create)(trovex_handle* out, uint32_t width, uint32_t height, int32_t with_alpha);       /* 0 */
  int32_t (*image_create_from_pixmap)(trovex_handle* out, uint32_t width, uint32_t height, uint32_t alpha_mode,
                                      const uint32_t* pixels);                                           /* 1 */
  int32_t (*image_add_ref)(trovex_handle image);                                                         /* 2 */
  int32_t (*image_release)(trovex_handle image);                                                         /* 3 */
  int32_t (*image_get_info)(trovex_handle image, uint32_t* width, uint32_t* height, int32_t* uses_alpha); /* 4 */
  int32_t (*image_clear)(trovex_handle image, trovex_color color);                                       /* 5 */
  int32_t (*image_load)(const uint8_t* bytes, uint32_t length, trovex_handle* out);                      /* 6 */
  int32_t (*image_save)(trovex_handle image, trovex_image_writer writer, void* tag, uint32_t format,
                        uint32_t quality);                                                               /* 7 */
  trovex_color (*make_color)(uint8_t r, uint8_t g, uint8_t b, uint8_t a);                                /* 8 */
  int32_t (*unsupported_9)(void);                                                                        /* 9, answers 3 */
  int32_t (*graphics_add_ref)(trovex_handle graphics);                                                   /* 10 */
  int32_t (*graphics_release)(trovex_handle graphics);                                                   /* 11 */
  int32_t (*draw_line)(trovex_handle graphics, float x1, float y1, float x2, float y2);                  /* 12 */
  int32_t (*draw_rectangle)(trovex_handle graphics, float x1, float y1, float x2, float y2);             /* 13 */
  /* Four (x, y) corner radii: top-left, top-right, bottom-right, bottom-left. */
  int32_t (*draw_rounded_rectangle)(trovex_handle graphics, float x1, float y1, float x2, float y2,
                                    const float* radii);                                                 /* 14 */
  int32_t (*draw_ellipse)(trovex_handle graphics, float x, float y, float rx, float ry);                 /* 15 */
  int32_t (*draw_arc)(trovex_handle graphics, float x, float y, float rx, float ry, float start, float sweep); /* 16 */
  int32_t (*draw_star)(trovex_handle graphics, float x, float y, float r1, float r2, float start,
                       uint32_t rays);                                                                   /* 17 */
  int32_t (*draw_polygon)(trovex_handle graphics, const trovex_pointf* points, uint32_t count);          /* 18 */
  int32_t (*draw_polyline)(trovex_handle graphics, const trovex_pointf* points, uint32_t count);         /* 19 */
  int32_t (*path_create)(trovex_handle* out);                                                            /* 20 */
  /* Any kind of handle is counted. */
  int32_t (*path_add_ref)(trovex_handle path);                                                           /* 21 */
  int32_t (*path_release)(trovex_handle path);                                                           /* 22 */
  int32_t (*path_move_to)(trovex_handle path, float x, float y, int32_t relative);                       /* 23 */
  int32_t (*path_line_to)(trovex_handle path, float x, float y, int32_t relative);                       /* 24 */
  int32_t (*path_arc_to)(trovex_handle path, float x, float y, float rotation, float rx, float ry, int32_t large_arc,
                         int32_t clockwise, int32_t relative);                                           /* 25 */
  int32_t (*path_quadratic_to)(trovex_handle path, float xc, float yc, float x, float y, int32_t relative); /* 26 */
  int32_t (*path_bezier_to)(trovex_handle path, float xc1, float yc1, float xc2, float yc2, float x, float y,
                            int32_t relative);                                                           /* 27 */
  int32_t (*path_close)(trovex_handle path);                                                             /* 28 */
  int32_t (*draw_path)(trovex_handle graphics, trovex_handle path, uint32_t mode);                       /* 29 */
  /* Radians, around (*cx, *cy) when both are given, else around (0, 0). */
  int32_t (*rotate)(trovex_handle graphics, float angle, const float* cx, const float* cy);              /* 30 */
  int32_t (*translate)(trovex_handle graphics, float dx, float dy);                                      /* 31 */
  int32_t (*scale)(trovex_handle graphics, float sx, float sy);                                          /* 32 */
  int32_t (*skew)(trovex_handle graphics, float sx, float sy);                                           /* 33 */
  int32_t (*transform)(trovex_handle graphics, float m11, float m12, float m21, float m22, float dx, float dy); /* 34 */
  int32_t (*state_save)(trovex_handle graphics);                                                         /* 35 */
  /* Pops the clip layers pushed since the matching save, then restores the state. */
  int32_t (*state_restore)(trovex_handle graphics);                                                      /* 36 */
  int32_t (*set_line_width)(trovex_handle graphics, float width);                                        /* 37 */
  int32_t (*set_line_join)(trovex_handle graphics, uint32_t join);                                       /* 38 */
  int32_t (*set_line_cap)(trovex_handle graphics, uint32_t cap);                                         /* 39 */
  int32_t (*set_line_color)(trovex_handle graphics, trovex_color color);                                 /* 40 */
  int32_t (*set_fill_color)(trovex_handle graphics, trovex_color color);                                 /* 41 */
  int32_t (*set_line_linear_gradient)(trovex_handle graphics, float x1, float y1, float x2, float y2,
                                      const trovex_color_stop* stops, uint32_t count);                   /* 42 */
  int32_t (*set_fill_linear_gradient)(trovex_handle graphics, float x1, float y1, float x2, float y2,
                                      const trovex_color_stop* stops, uint32_t count);                   /* 43 */
  int32_t (*set_line_radial_gradient)(trovex_handle graphics, float x, float y, float rx, float ry,
                                      const trovex_color_stop* stops, uint32_t count);                   /* 44 */
  int32_t (*set_fill_radial_gradient)(trovex_handle graphics, float x, float y, float rx, float ry,
                                      const trovex_color_stop* stops, uint32_t count);                   /* 45 */
  int32_t (*unsupported_46)(trovex_handle graphics);                                                     /* 46, 3 or 1 */
  int32_t (*text_create_for_element)(trovex_handle* out, const trovex_wchar* text, uint32_t length,
                                     trovex_handle element, const trovex_wchar* class_name);             /* 47 */
  int32_t (*text_create_with_style)(trovex_handle* out, const trovex_wchar* text, uint32_t length,
                                    trovex_handle element, const trovex_wchar* style, uint32_t style_length); /* 48 */
  int32_t (*text_add_ref)(trovex_handle text);                                                           /* 49, as 21 */
  int32_t (*text_release)(trovex_handle text);                                                           /* 50, as 22 */
  int32_t (*text_get_metrics)(trovex_handle text, float* min_width, float* max_width, float* height, float* ascent,
                              float* descent, uint32_t* lines);                                          /* 51 */
  int32_t (*text_set_box)(trovex_handle text, float width, float height);                                /* 52 */
  /* Alignment as on a numeric keypad: 7 top-left ... 5 centre ... 3 bottom-right. */
  int32_t (*draw_text)(trovex_handle graphics, trovex_handle text, float x, float y, uint32_t alignment); /* 53 */
  /* The size, the source part and the opacity (0 to 1) are optional. */
  int32_t (*draw_image)(trovex_handle graphics, trovex_handle image, float x, float y, const float* w, const float* h,
                        const float* ix, const float* iy, const float* iw, const float* ih,
                        const float* opacity);                                                           /* 54 */
  /* A point (both pointers) or a length (x only), converted in place. */
  int32_t (*world_to_screen)(trovex_handle graphics, float* x, float* y);                                /* 55 */
  int32_t (*screen_to_world)(trovex_handle graphics, float* x, float* y);                                /* 56 */
  int32_t (*push_clip_box)(trovex_handle graphics, float x1, float y1, float x2, float y2, float opacity); /* 57 */
  int32_t (*push_clip_path)(trovex_handle graphics, trovex_handle path, float opacity);                  /* 58 */
  int32_t (*pop_clip)(trovex_handle graphics);                                                           /* 59 */
  int32_t (*image_paint)(trovex_handle image, trovex_image_painter painter, void* tag);                  /* 60 */
  /* Value records of kind 15 holding the object with a reference. */
  int32_t (*graphics_to_value)(trovex_handle graphics, trovex_value* out);                               /* 61 */
  int32_t (*image_to_value)(trovex_handle image, trovex_value* out);                                     /* 62 */
  int32_t (*path_to_value)(trovex_handle path, trovex_value* out);                                       /* 63 */
  int32_t (*text_to_value)(trovex_handle text, trovex_value* out);                                       /* 64 */
  /* The object a value holds, without a handle reference; handle 0 when it holds none. */
  int32_t (*value_to_graphics)(const trovex_value* value, trovex_handle* out);                           /* 65 */
  int32_t (*value_to_image)(const trovex_value* value, trovex_handle* out);                              /* 66 */
  int32_t (*value_to_path)(const trovex_value* value, trovex_handle* out);                               /* 67 */
  int32_t (*value_to_text)(const trovex_value* value, trovex_handle* out);                               /* 68 */
  int32_t (*surface_noop_69)(trovex_handle graphics);                                                    /* 69 */
  int32_t (*image_from_element)(trovex_handle* out, trovex_handle element);                              /* 70 */
  int32_t (*graphics_native_target)(trovex_handle graphics, uint32_t kind, void** out);                  /* 71 */
} trovex_graphics_api;

#endif /* TROVEX_GRAPHICS_H */
