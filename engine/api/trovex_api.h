/* The engine as hosts and extension libraries see it: the engine function table (a version
   word and 185 slots, called by slot), the handles that name engine objects, the value record,
   the result codes, the callback types and the passport of native assets. Plain C, so that
   any host can include it; the engine checks these layouts against its own. A slot whose entry
   comes with a later part of the engine holds null until then. */
#ifndef TROVEX_API_H
#define TROVEX_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

typedef char16_t trovex_wchar; /* UTF-16 code unit */

/* A window of the host's system. */
struct HWND__;
typedef struct HWND__* trovex_window;
/* The host's Direct2D and DXGI objects that windows render into, and the engine's factories
   a host may share. */
struct ID2D1RenderTarget;
struct IDXGISwapChain;
struct IDXGISurface;
struct ID2D1Factory;
struct IDWriteFactory;

/* Engine objects are named by 64-bit handles: bit 63 set, a sequence number, a kind in bits
   17 to 14 and a slot index (bits 13 to 0, with 62 to 53 past the first 16,384 slots). A
   handle of a dead object never resolves again. */
typedef uint64_t trovex_handle;
enum trovex_handle_kind {
  TROVEX_KIND_NODE = 1, /* elements, text and comment nodes */
  TROVEX_KIND_GRAPHICS = 2,
  TROVEX_KIND_IMAGE = 3,
  TROVEX_KIND_PATH = 4,
  TROVEX_KIND_TEXT_LAYOUT = 5
};
#define TROVEX_HANDLE_KIND_MASK 0x3C000u
#define TROVEX_HANDLE_KIND_BITS(kind) ((uint64_t)(kind) << 14)

/* Answers of the element and node entries. */
enum trovex_result {
  TROVEX_OK = 0,
  TROVEX_NOTHING = -1,         /* success with nothing to report */
  TROVEX_UNKNOWN_WINDOW = 1,   /* the window is no engine window */
  TROVEX_INVALID_HANDLE = 2,   /* wrong kind, stale, dead, or not an element where one is needed */
  TROVEX_NOT_SHOWN = 3,        /* the object is not where the entry needs it */
  TROVEX_INVALID_ARGUMENT = 4, /* a required pointer missing, an index out of range */
  TROVEX_FAILED = 5            /* not found, or the operation failed (or was given up) */
};

/* The value record: kind, units and a payload that may own a counted block. All-zero bits are
   the undefined value. */
typedef struct trovex_value {
  uint32_t kind;
  uint32_t units;
  uint64_t payload;
} trovex_value;

typedef struct trovex_point {
  int32_t x, y;
} trovex_point;
typedef struct trovex_size {
  int32_t width, height;
} trovex_size;
/* Rectangles cross the table as (left, top, right + 1, bottom + 1) of the engine's. */
typedef struct trovex_rect {
  int32_t left, top, right, bottom;
} trovex_rect;

/* Receivers: called once, before the entry returns, with the text or bytes (valid only during
   the call), their count in units of the shape, and the caller's param. */
typedef void (*trovex_narrow_receiver)(const char* text, uint32_t count, void* param);
typedef void (*trovex_wide_receiver)(const trovex_wchar* text, uint32_t count, void* param);
typedef void (*trovex_byte_receiver)(const uint8_t* bytes, uint32_t count, void* param);
/* Called per element of a query; a non-zero answer stops it. */
typedef int32_t (*trovex_element_callback)(trovex_handle element, void* param);
/* A negative answer puts a before b. */
typedef int32_t (*trovex_comparator)(trovex_handle a, trovex_handle b, void* param);

/* Answers of the value entries. */
enum trovex_value_result {
  TROVEX_VALUE_OK = 0,
  TROVEX_VALUE_MISSING = 1,   /* a required pointer missing */
  TROVEX_VALUE_WRONG_KIND = 2 /* a kind the entry does not accept, or an object that refused */
};
/* Conversion kinds of value_convert_to_text and value_parse_text. */
enum trovex_conversion {
  TROVEX_TEXT_DISPLAY = 0, /* display text; a single literal when parsing */
  TROVEX_TEXT_JSON = 1,
  TROVEX_TEXT_JSON_MAP_BODY = 2, /* a map as its pairs without braces */
  TROVEX_TEXT_SCRIPT = 3
};
/* Called per item of value_for_each_pair (arrays with an undefined key); 0 stops the walk. */
typedef int32_t (*trovex_pair_callback)(void* tag, const trovex_value* key, const trovex_value* item);
/* A host callable: invoke fills the result record (undefined when left alone); release runs once,
   when the last reference to the callable goes. */
typedef void (*trovex_host_invoke)(void* tag, uint32_t argc, const trovex_value* argv, trovex_value* result);
typedef void (*trovex_host_release)(void* tag);

/* The passport: how a native asset describes its class to scripts and native callers. */
typedef struct trovex_asset trovex_asset; /* an object of the asset interface */
struct trovex_passport;
/* An asset begins with a pointer to its operations, in this order (what C++ hosts implement
   as trovex::om::iasset). The counting operations answer the count after them; the asset goes
   with its last reference. A caller that got an asset with a reference drops it through
   release. */
typedef struct trovex_asset_operations {
  int32_t (*add_ref)(trovex_asset* asset);
  int32_t (*release)(trovex_asset* asset);
  uint8_t (*get_interface)(trovex_asset* asset, const char* name, trovex_asset** out); /* 1 with a reference added */
  struct trovex_passport* (*class_definition)(trovex_asset* asset); /* null when it has none */
  void (*destroy_and_delete)(trovex_asset* asset);
  void (*final_delete)(trovex_asset* asset);
} trovex_asset_operations;
typedef int (*trovex_property_getter)(trovex_asset* asset, trovex_value* out);
typedef int (*trovex_property_setter)(trovex_asset* asset, trovex_value* given);
typedef int (*trovex_method_function)(trovex_asset* asset, uintptr_t argc, const trovex_value* argv, trovex_value* out);
typedef int (*trovex_generic_getter)(trovex_asset* asset, const trovex_value* key, trovex_value* out);
typedef int (*trovex_generic_setter)(trovex_asset* asset, const trovex_value* key, const trovex_value* given);
typedef int (*trovex_iteration_step)(trovex_asset* asset, trovex_value* position, trovex_value* out);
typedef int (*trovex_member_lookup)(trovex_asset* asset, uint64_t atom, uintptr_t* index, uintptr_t* kind);

typedef struct trovex_property_def {
  uintptr_t kind; /* 0 accessor, 1 int32, 2 int64, 3 double, 4 UTF-8 text constant */
  uint64_t atom;
  union {
    trovex_property_getter getter;
    int32_t int32_value;
    int64_t int64_value;
    double double_value;
    const char* text;
  } u;
  trovex_property_setter setter; /* null for a read-only property */
} trovex_property_def;

typedef struct trovex_method_def {
  uintptr_t reserved;
  uint64_t atom;
  uintptr_t parameter_count;
  trovex_method_function function;
} trovex_method_def;

typedef struct trovex_passport {
  uintptr_t flags; /* 1 tolerates undeclared members, 2 uses lookup */
  uint64_t name;   /* the atom of the class name */
  const trovex_property_def* properties;
  uintptr_t property_count;
  const trovex_method_def* methods;
  uintptr_t method_count;
  trovex_generic_getter get;
  trovex_generic_setter set;
  trovex_iteration_step next;
  uintptr_t reserved[2];
  trovex_member_lookup lookup;
} trovex_passport;

#include "trovex_host.h"
/* The host's procedure for the messages of a window it created: setting *handled to non-zero
   takes the message with the answer returned; otherwise the engine handles it. */
typedef intptr_t (*trovex_window_procedure)(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                            void* param, int32_t* handled);
/* A debug-output sink: source 0 the DOM, 1 CSS scripts, 2 CSS, 3 scripts; severity 0
   information, 1 warning, 2 error; the text is valid only during the call. */
typedef void (*trovex_debug_sink)(void* param, uint32_t source, uint32_t severity, const trovex_wchar* text,
                                  uint32_t length);
/* The application's resource loader: non-zero when it supplies the data of the URL (which must
   stay valid until the engine has read it). */
typedef int32_t (*trovex_resource_loader)(const trovex_wchar* url, const uint8_t** data, uint32_t* length);

/* Creation flags of create_window. */
enum trovex_window_flags {
  TROVEX_WINDOW_CHILD = 0x001,     /* a child window; only the debug flag counts besides */
  TROVEX_WINDOW_CAPTION = 0x002,
  TROVEX_WINDOW_RESIZABLE = 0x004, /* sizing frame, minimize and maximize boxes */
  TROVEX_WINDOW_TOOL = 0x008,
  TROVEX_WINDOW_SYSMENU = 0x010,
  TROVEX_WINDOW_ALPHA = 0x040,     /* layered, per-pixel alpha, popup style */
  TROVEX_WINDOW_MAIN = 0x080,      /* owns the windows parented to it; quits the loop when destroyed */
  TROVEX_WINDOW_POPUP = 0x100,
  TROVEX_WINDOW_DEBUG = 0x200
};

/* A parameter of element_send_http: zero-terminated name and value. */
typedef struct trovex_http_param {
  const trovex_wchar* name;
  const trovex_wchar* value;
} trovex_http_param;
/* Request types of element_send_http: 2 and 3 report whether the view took the request. */
enum trovex_http_request_type { TROVEX_HTTP_GET = 0, TROVEX_HTTP_POST = 1, TROVEX_HTTP_GET_REPORTED = 2, TROVEX_HTTP_POST_REPORTED = 3 };

#include "trovex_request.h"
#include "trovex_graphics.h"
#include "trovex_video.h"

/* A resource archive over bytes the host keeps while it is open. */
typedef struct trovex_archive trovex_archive;

/* A slot whose entry comes with a later part of the engine. */
typedef void (*trovex_entry)(void);
/* The shared entries of slots 20, 23, 172 (answer 0) and 107, 108 (answer 5): they take any
   arguments and ignore them. */
typedef int32_t (*trovex_stub)(void);

typedef struct trovex_api {
  uintptr_t version; /* 9 */
  const trovex_wchar* (*child_window_class)(void);                                      /* 1 */
  uint32_t (*version_part)(uint32_t index);                                             /* 2 */
  /* During a load-data record: the request takes a copy of the bytes (the URL is not read). */
  int32_t (*supply_loaded_data)(trovex_window window, const trovex_wchar* url, const uint8_t* bytes,
                                uint32_t length);                                       /* 3 */
  /* Completes a request the host answered 2 or 3 for, or pushes the bytes as a new request of
     the URL when the request is null or no longer pending. */
  int32_t (*supply_request_data)(trovex_window window, const trovex_wchar* url, const uint8_t* bytes, uint32_t length,
                                 void* request);                                        /* 4 */
  intptr_t (*host_window_procedure)(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam); /* 5 */
  intptr_t (*handle_window_message)(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                                    int32_t* handled);                                 /* 6 */
  int32_t (*load_url)(trovex_window window, const trovex_wchar* url);                   /* 7 */
  int32_t (*load_html_bytes)(trovex_window window, const uint8_t* bytes, uint32_t length,
                             const trovex_wchar* base_url);                             /* 8 */
  void (*set_host_callback)(trovex_window window, trovex_host_callback callback, void* param); /* 9 */
  int32_t (*replace_master_styles)(const uint8_t* css, uint32_t length);               /* 10 */
  int32_t (*extend_master_styles)(const uint8_t* css, uint32_t length);                /* 11 */
  int32_t (*set_window_styles)(trovex_window window, const uint8_t* css, uint32_t length, const trovex_wchar* base_url,
                               const trovex_wchar* media);                              /* 12 */
  int32_t (*set_window_media_type)(trovex_window window, const trovex_wchar* names);    /* 13 */
  int32_t (*set_window_media_variables)(trovex_window window, const trovex_value* map); /* 14 */
  int32_t (*measure_content_width)(trovex_window window);                               /* 15 */
  int32_t (*measure_content_height)(trovex_window window, int32_t width);               /* 16 */
  int32_t (*call_global_function)(trovex_window window, const char* name, uint32_t argc, const trovex_value* argv,
                                  trovex_value* out);                                   /* 17 */
  int32_t (*evaluate_in_window)(trovex_window window, const trovex_wchar* text, uint32_t length,
                                trovex_value* out);                                     /* 18 */
  void (*flush_window_updates)(trovex_window window);                                   /* 19 */
  trovex_stub shared_stub_20;                      /* 20 */
  int32_t (*set_engine_option)(trovex_window window, uint32_t option, uintptr_t value);  /* 21 */
  void (*get_screen_resolution)(trovex_window window, int32_t* x, int32_t* y);          /* 22 */
  trovex_stub shared_stub_23;                      /* 23 */
  /* The view draws its whole content on the target (which the host must not be drawing on). */
  int32_t (*draw_to_host_target)(trovex_window window, struct ID2D1RenderTarget* target); /* 24 */
  /* The back end's factory with a reference added; 1 also with no Direct2D back end, where
     nothing is stored; 0 for a null out or one that holds a pointer already. */
  int32_t (*get_direct2d_factory)(struct ID2D1Factory** out);                          /* 25 */
  int32_t (*get_directwrite_factory)(struct IDWriteFactory** out);                     /* 26 */
  int32_t (*graphics_capability_level)(int32_t* out);                                  /* 27 */
  int32_t (*store_window_text)(trovex_window window, const trovex_wchar* text);        /* 28 */
  trovex_entry unused_29;                          /* 29, always null */
  trovex_entry unused_30;                          /* 30, always null */
  trovex_window (*create_window)(uint32_t flags, const trovex_rect* place, trovex_window_procedure procedure,
                                 void* param, trovex_window parent);                    /* 31 */
  void (*set_debug_sink)(trovex_window window, void* param, trovex_debug_sink sink);    /* 32 */
  int32_t (*element_add_ref)(trovex_handle element);                                    /* 33 */
  int32_t (*element_release)(trovex_handle element);                                    /* 34 */
  int32_t (*window_root_element)(trovex_window window, trovex_handle* out);             /* 35 */
  int32_t (*window_focus_element)(trovex_window window, trovex_handle* out);            /* 36 */
  int32_t (*element_at_point)(trovex_window window, trovex_point at, trovex_handle* out); /* 37 */
  int32_t (*element_child_count)(trovex_handle element, uint32_t* out);                 /* 38 */
  int32_t (*element_child_at)(trovex_handle element, uint32_t index, trovex_handle* out); /* 39 */
  int32_t (*element_parent)(trovex_handle element, trovex_handle* out);                 /* 40 */
  int32_t (*element_serialize)(trovex_handle element, int32_t outer, trovex_narrow_receiver receiver,
                               void* param);                                            /* 41 */
  int32_t (*element_text_to_callback)(trovex_handle element, trovex_wide_receiver receiver, void* param); /* 42 */
  int32_t (*element_replace_text)(trovex_handle element, const trovex_wchar* text, uint32_t count); /* 43 */
  int32_t (*element_attribute_count)(trovex_handle element, uint32_t* out);             /* 44 */
  int32_t (*element_attribute_name_at)(trovex_handle element, uint32_t index, trovex_narrow_receiver receiver,
                                       void* param);                                    /* 45 */
  int32_t (*element_attribute_value_at)(trovex_handle element, uint32_t index, trovex_wide_receiver receiver,
                                        void* param);                                   /* 46 */
  int32_t (*element_attribute_value)(trovex_handle element, const char* name, trovex_wide_receiver receiver,
                                     void* param);                                      /* 47 */
  int32_t (*element_put_attribute)(trovex_handle element, const char* name, const trovex_wchar* text); /* 48 */
  int32_t (*element_remove_all_attributes)(trovex_handle element);                      /* 49 */
  int32_t (*element_sibling_index)(trovex_handle element, uint32_t* out);               /* 50 */
  int32_t (*element_tag_pointer)(trovex_handle element, const char** out);              /* 51 */
  int32_t (*element_tag_to_callback)(trovex_handle element, trovex_narrow_receiver receiver, void* param); /* 52 */
  int32_t (*element_computed_property)(trovex_handle element, const char* name, trovex_wide_receiver receiver,
                                       void* param);                                    /* 53 */
  int32_t (*element_put_runtime_style)(trovex_handle element, const char* name, const trovex_wchar* text); /* 54 */
  int32_t (*element_box_rect)(trovex_handle element, trovex_rect* out, uint32_t area);  /* 55 */
  int32_t (*element_bring_into_view)(trovex_handle element, uint32_t flags);            /* 56 */
  int32_t (*element_restyle_relayout)(trovex_handle element, int32_t paint_now);        /* 57 */
  int32_t (*element_invalidate_rect)(trovex_handle element, const trovex_rect* area);   /* 58 */
  int32_t (*element_capture_mouse)(trovex_handle element);                              /* 59 */
  int32_t (*element_uncapture_mouse)(trovex_handle element);                            /* 60 */
  int32_t (*element_host_window)(trovex_handle element, trovex_window* out, int32_t root); /* 61 */
  int32_t (*element_resolve_url)(trovex_handle element, trovex_wchar* buffer, uint32_t length); /* 62 */
  int32_t (*element_query_all_a)(trovex_handle element, const char* selector, trovex_element_callback callback,
                                 void* param);                                          /* 63 */
  int32_t (*element_query_all)(trovex_handle element, const trovex_wchar* selector, trovex_element_callback callback,
                               void* param);                                            /* 64 */
  int32_t (*element_closest_a)(trovex_handle element, const char* selector, int32_t depth, trovex_handle* out); /* 65 */
  int32_t (*element_closest)(trovex_handle element, const trovex_wchar* selector, int32_t depth,
                             trovex_handle* out);                                       /* 66 */
  int32_t (*element_put_html)(trovex_handle element, const uint8_t* bytes, uint32_t count, uint32_t where); /* 67 */
  int32_t (*element_unique_id)(trovex_handle element, uint32_t* out);                   /* 68 */
  int32_t (*window_element_by_unique_id)(trovex_window window, uint32_t id, trovex_handle* out); /* 69 */
  int32_t (*popup_near_element)(trovex_handle popup, trovex_handle anchor, uint32_t placement); /* 70 */
  int32_t (*popup_at_position)(trovex_handle popup, trovex_point at, uint32_t placement); /* 71 */
  int32_t (*popup_close)(trovex_handle element);                                        /* 72 */
  int32_t (*element_state_bits)(trovex_handle element, uint32_t* out);                  /* 73 */
  int32_t (*element_change_state_bits)(trovex_handle element, uint32_t set, uint32_t clear, int32_t update); /* 74 */
  int32_t (*new_element)(const char* tag, const trovex_wchar* text, trovex_handle* out); /* 75 */
  int32_t (*element_copy)(trovex_handle element, trovex_handle* out);                   /* 76 */
  int32_t (*element_insert_into)(trovex_handle element, trovex_handle parent, int32_t index); /* 77 */
  int32_t (*element_take_out)(trovex_handle element);                                   /* 78 */
  int32_t (*element_destroy)(trovex_handle element);                                    /* 79 */
  int32_t (*element_timer)(trovex_handle element, uint32_t milliseconds, uintptr_t timer_id); /* 80 */
  int32_t (*element_remove_host_handler)(trovex_handle element, trovex_element_proc procedure, void* tag); /* 81 */
  int32_t (*element_add_host_handler)(trovex_handle element, trovex_element_proc procedure, void* tag); /* 82 */
  int32_t (*window_add_host_handler)(trovex_window window, trovex_element_proc procedure, void* tag,
                                     uint32_t groups);                                  /* 83 */
  int32_t (*window_remove_host_handler)(trovex_window window, trovex_element_proc procedure, void* tag); /* 84 */
  int32_t (*element_dispatch_behavior_event)(trovex_handle element, uint32_t code, trovex_handle target,
                                             uintptr_t reason, int32_t* handled); /* 85 */
  int32_t (*element_queue_behavior_event)(trovex_handle element, uint32_t code, trovex_handle target,
                                          uintptr_t reason);                     /* 86 */
  /* The record begins with the u32 method code; the rest belongs to the method. */
  int32_t (*element_behavior_method)(trovex_handle element, void* method);             /* 87 */
  int32_t (*element_fetch_resource)(trovex_handle element, const trovex_wchar* url, uint32_t data_kind,
                                    trovex_handle initiator);                   /* 88 */
  int32_t (*element_send_http)(trovex_handle element, const trovex_wchar* url, uint32_t data_kind,
                               uint32_t request_type, const trovex_http_param* params, uint32_t count); /* 89 */
  int32_t (*element_scroll_state)(trovex_handle element, trovex_point* position, trovex_rect* view,
                                  trovex_size* content);                                /* 90 */
  int32_t (*element_scroll_to)(trovex_handle element, trovex_point position, int32_t smooth); /* 91 */
  int32_t (*element_min_max_widths)(trovex_handle element, int32_t* min_width, int32_t* max_width); /* 92 */
  int32_t (*element_height_for_width)(trovex_handle element, int32_t width, int32_t* height); /* 93 */
  int32_t (*element_visible_to_root)(trovex_handle element, int32_t* out);              /* 94 */
  int32_t (*element_enabled)(trovex_handle element, int32_t* out);                      /* 95 */
  int32_t (*element_sort_children)(trovex_handle element, uint32_t first, uint32_t end, trovex_comparator compare,
                                   void* param);                                        /* 96 */
  int32_t (*element_exchange_places)(trovex_handle a, trovex_handle b);                 /* 97 */
  /* kind 1 a trovex_mouse_params record (its first 40 bytes), 2 a trovex_key_params record. */
  int32_t (*synthesize_input_event)(uint32_t kind, const void* record, int32_t* handled); /* 98 */
  int32_t (*element_script_method)(trovex_handle element, const char* name, const trovex_value* argv, uint32_t argc,
                                   trovex_value* out);                                  /* 99 */
  int32_t (*element_global_function)(trovex_handle element, const char* name, const trovex_value* argv,
                                     uint32_t argc, trovex_value* out);                 /* 100 */
  int32_t (*element_evaluate)(trovex_handle element, const trovex_wchar* text, uint32_t length,
                              trovex_value* out);                                       /* 101 */
  int32_t (*element_host_child_window)(trovex_handle element, trovex_window child); /* 102 */
  int32_t (*element_control_kind)(trovex_handle element, uint32_t* out);                /* 103 */
  int32_t (*element_read_value)(trovex_handle element, trovex_value* out);              /* 104 */
  int32_t (*element_write_value)(trovex_handle element, const trovex_value* value);     /* 105 */
  int32_t (*element_script_object)(trovex_handle element, trovex_value* out, int32_t create); /* 106 */
  trovex_stub shared_stub_107;                     /* 107 */
  trovex_stub shared_stub_108;                     /* 108 */
  int32_t (*window_debug_highlight)(trovex_window window, trovex_handle* out);          /* 109 */
  int32_t (*window_set_debug_highlight)(trovex_window window, trovex_handle element);   /* 110 */
  int32_t (*node_add_ref)(trovex_handle node);                                          /* 111 */
  int32_t (*node_release)(trovex_handle node);                                          /* 112 */
  int32_t (*node_of_element)(trovex_handle element, trovex_handle* out);                /* 113 */
  int32_t (*element_of_node)(trovex_handle node, trovex_handle* out);                   /* 114 */
  int32_t (*node_first_child)(trovex_handle node, trovex_handle* out);                  /* 115 */
  int32_t (*node_last_child)(trovex_handle node, trovex_handle* out);                   /* 116 */
  int32_t (*node_next_sibling)(trovex_handle node, trovex_handle* out);                 /* 117 */
  int32_t (*node_previous_sibling)(trovex_handle node, trovex_handle* out);             /* 118 */
  int32_t (*node_parent_element)(trovex_handle node, trovex_handle* out);               /* 119 */
  int32_t (*node_child_at)(trovex_handle node, uint32_t index, trovex_handle* out);     /* 120 */
  int32_t (*node_child_count)(trovex_handle node, uint32_t* out);                       /* 121 */
  int32_t (*node_kind)(trovex_handle node, uint32_t* out);                              /* 122 */
  int32_t (*node_text_to_callback)(trovex_handle node, trovex_wide_receiver receiver, void* param); /* 123 */
  int32_t (*node_replace_text)(trovex_handle node, const trovex_wchar* text, uint32_t count); /* 124 */
  int32_t (*node_insert_relative)(trovex_handle reference, uint32_t where, trovex_handle node); /* 125 */
  int32_t (*node_take_out)(trovex_handle node, int32_t finalize);                       /* 126 */
  int32_t (*new_text_node)(const trovex_wchar* text, uint32_t count, trovex_handle* out); /* 127 */
  int32_t (*new_comment_node)(const trovex_wchar* text, uint32_t count, trovex_handle* out); /* 128 */
  int32_t (*value_reset_undefined)(trovex_value* value);                               /* 129 */
  int32_t (*value_free)(trovex_value* value);                                          /* 130 */
  int32_t (*value_equal)(const trovex_value* a, const trovex_value* b);                /* 131 */
  int32_t (*value_assign)(trovex_value* target, const trovex_value* source);           /* 132 */
  int32_t (*value_detach_objects)(trovex_value* value);                                /* 133 */
  int32_t (*value_kind)(const trovex_value* value, uint32_t* kind, uint32_t* units);   /* 134 */
  int32_t (*value_text)(const trovex_value* value, const trovex_wchar** text, uint32_t* length); /* 135 */
  int32_t (*value_make_text)(trovex_value* value, const trovex_wchar* text, uint32_t length, uint32_t units); /* 136 */
  int32_t (*value_int32)(const trovex_value* value, int32_t* out);                     /* 137 */
  int32_t (*value_make_int32)(trovex_value* value, int32_t n, uint32_t kind, uint32_t units); /* 138 */
  int32_t (*value_int64)(const trovex_value* value, int64_t* out);                     /* 139 */
  int32_t (*value_make_int64)(trovex_value* value, int64_t n, uint32_t kind, int32_t utc); /* 140 */
  int32_t (*value_double)(const trovex_value* value, double* out);                     /* 141 */
  int32_t (*value_make_double)(trovex_value* value, double d, uint32_t kind, uint32_t units); /* 142 */
  int32_t (*value_bytes)(const trovex_value* value, const uint8_t** bytes, uint32_t* length); /* 143 */
  int32_t (*value_make_bytes)(trovex_value* value, const uint8_t* bytes, uint32_t length, uint32_t kind,
                              uint32_t units);                                         /* 144 */
  int32_t (*value_item_count)(const trovex_value* value, int32_t* count);              /* 145 */
  int32_t (*value_item_at)(const trovex_value* value, int32_t index, trovex_value* out); /* 146 */
  int32_t (*value_put_item_at)(trovex_value* value, int32_t index, const trovex_value* item); /* 147 */
  int32_t (*value_key_at)(const trovex_value* value, int32_t index, trovex_value* key); /* 148 */
  int32_t (*value_for_each_pair)(const trovex_value* value, trovex_pair_callback callback, void* tag); /* 149 */
  int32_t (*value_put_key)(trovex_value* value, const trovex_value* key, const trovex_value* item); /* 150 */
  int32_t (*value_lookup_key)(const trovex_value* value, const trovex_value* key, trovex_value* out); /* 151 */
  int32_t (*value_convert_to_text)(trovex_value* value, uint32_t conversion);          /* 152 */
  int32_t (*value_parse_text)(trovex_value* value, const trovex_wchar* text, uint32_t length,
                              uint32_t conversion);                                    /* 153 */
  int32_t (*value_call)(const trovex_value* function, const trovex_value* self, uint32_t argc,
                        const trovex_value* argv, trovex_value* out);                  /* 154 */
  int32_t (*value_make_host_callable)(trovex_value* value, trovex_host_invoke invoke, trovex_host_release release,
                                      void* tag);                                      /* 155 */
  int32_t (*value_is_host_callable)(const trovex_value* value);                        /* 156 */
  trovex_entry unused_157;                         /* 157, always null */
  trovex_entry unused_158;                         /* 158, always null */
  trovex_entry unused_159;                         /* 159, always null */
  trovex_entry unused_160;                         /* 160, always null */
  trovex_archive* (*archive_open)(const uint8_t* bytes, uint32_t length);               /* 161 */
  int32_t (*archive_find_entry)(trovex_archive* archive, const trovex_wchar* path, const uint8_t** data,
                                uint32_t* length);                                      /* 162 */
  int32_t (*archive_close)(trovex_archive* archive);                                    /* 163 */
  int32_t (*raise_behavior_event)(const trovex_behavior_event_params* record, int32_t post, int32_t* handled); /* 164 */
  void* (*window_host_callback_param)(trovex_window window);                            /* 165 */
  int32_t (*window_post_host_notification)(trovex_window window, uintptr_t word1, uintptr_t word2); /* 166 */
  const trovex_graphics_api* (*graphics_function_table)(void);                         /* 167 */
  const trovex_request_api* (*request_function_table)(void);                           /* 168 */
  /* The host's window becomes an engine window that renders into the swap chain's back buffer
     when draw_to_swap_chain asks; the host forwards its messages (slots 5 and 6) and presents.
     It releases its references to the buffer before it resizes it, once the window had the
     WM_SIZE. */
  int32_t (*attach_to_swap_chain)(trovex_window host, struct IDXGISwapChain* swap_chain); /* 169 */
  /* element 0: the whole window; else that element, over what is there when front is non-zero. */
  int32_t (*draw_to_swap_chain)(trovex_window window, trovex_handle element, int32_t front); /* 170 */
  /* The element (the root without a valid handle) at the surface's origin. */
  int32_t (*draw_to_surface)(trovex_window window, trovex_handle element, struct IDXGISurface* surface); /* 171 */
  trovex_stub shared_stub_172;                     /* 172 */
  uint64_t (*atom_intern)(const char* name);                                           /* 173 */
  int32_t (*atom_name_to_callback)(uint64_t atom, trovex_narrow_receiver receiver, void* tag); /* 174 */
  int32_t (*publish_global_object)(trovex_asset* asset);                                /* 175 */
  /* The class is named by the atom its passport carries. The asset comes with a reference,
     which the caller drops through its release. */
  int32_t (*element_behavior_object)(trovex_handle element, uint64_t class_name, trovex_asset** out); /* 176 */
  int32_t (*put_global_variable)(trovex_window window, const char* name, const trovex_value* value); /* 177 */
  int32_t (*read_global_variable)(trovex_window window, const char* name, trovex_value* out); /* 178 */
  int32_t (*value_element)(const trovex_value* value, trovex_handle* out);              /* 179 */
  int32_t (*value_make_handle)(trovex_value* value, trovex_handle node);                /* 180 */
  int32_t (*value_node)(const trovex_value* value, trovex_handle* out);                 /* 181 */
  int32_t (*value_make_handle_again)(trovex_value* value, trovex_handle node);          /* 182, the same function as slot 180 */
  int32_t (*withdraw_global_object)(trovex_asset* asset);                               /* 183 */
  /* 0 quit with the exit code (argument); 1 run the loop, answering the exit code; 2 start with
     argument strings (count, list of UTF-16 texts); 3 finish; 4 run the script at the URL
     (argument, UTF-16) without a window through the loader (list), answering its exit code. */
  int32_t (*application_operation)(uint32_t kind, uintptr_t argument, const void* list); /* 184 */
  /* 1 set the state (a), destroy (b) or close; 2 the state; 3 activate; 4 move (a: x low, y
     high) and size (b: width low, height high); -2 for an unknown window. */
  int32_t (*window_operation)(trovex_window window, uint32_t kind, uint64_t a, uint64_t b); /* 185 */
} trovex_api;

/* What a behavior library exports as "TrovexBehaviorFactoryInit": called once, with the table
   and the slot that is to receive the library's factory. */
typedef void (*trovex_behavior_library_init)(const trovex_api* api, trovex_behavior_factory* slot);
/* What a native extension library exports as "TrovexLibraryInit": called with the table and a
   record, undefined (all zero) before the call, into which the library stores what it exports;
   a record left undefined exports nothing. The library stays loaded once this has run. */
typedef void (*trovex_extension_library_init)(const trovex_api* api, trovex_value* exported);

#ifdef __cplusplus
}  // extern "C"

// The asset interface, which C++ hosts implement for the objects they publish to scripts.
#include "iasset.h"

namespace trovex {
// The table, made once; the same pointer for every caller and thread.
const trovex_api* get_api();
}  // namespace trovex
#endif

#endif /* TROVEX_API_H */
