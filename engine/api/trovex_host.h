/* What the engine hands a host's own code: the records of the host callback (one per window,
   told what happens inside it) and the element procedure with its parameter records (the
   host's implementation of a behavior). Little-endian, 64-bit pointers; every record's layout
   is checked here, field by field, as C and as C++ read it. Included by trovex_api.h after the
   handle, value and geometry types. */
#ifndef TROVEX_HOST_H
#define TROVEX_HOST_H

#include <stddef.h>

#ifdef __cplusplus
#define TROVEX_LAYOUT(type, field, at) static_assert(offsetof(type, field) == (at), #type "." #field)
#define TROVEX_SIZE(type, bytes) static_assert(sizeof(type) == (bytes), #type)
#else
#define TROVEX_LAYOUT(type, field, at) _Static_assert(offsetof(type, field) == (at), #type "." #field)
#define TROVEX_SIZE(type, bytes) _Static_assert(sizeof(type) == (bytes), #type)
#endif

/* ---- The host callback ---- */

enum trovex_notification_code {
  TROVEX_LOAD_DATA = 1,
  TROVEX_DATA_LOADED = 2,
  TROVEX_ATTACH_BEHAVIOR = 4,
  TROVEX_VIEW_DESTROYED = 5,
  TROVEX_POSTED_NOTIFICATION = 6,
  TROVEX_GRAPHICS_FAILURE = 7,
  TROVEX_ONSCREEN_KEYBOARD = 8,
  TROVEX_RECT_NOTIFICATION = 9,
  TROVEX_VALUE_NOTIFICATION = 10
};

/* Answers to a load-data record. Any other answer serves the request when the record's length
   is not 0. */
enum trovex_load_answer {
  TROVEX_LOAD_DEFAULT = 0,   /* the engine looks in its other sources */
  TROVEX_LOAD_DISCARD = 1,   /* the request fails at once */
  TROVEX_LOAD_DELAYED = 2,   /* the host supplies it later with the request of the record */
  TROVEX_LOAD_TAKEN_OVER = 3 /* the request stays pending until the host completes it */
};

/* The head of every record: codes 5 and 7 carry nothing else. */
typedef struct trovex_notification {
  uint32_t code;
  trovex_window window;
} trovex_notification;

typedef struct trovex_load_data {
  uint32_t code;
  trovex_window window;
  const trovex_wchar* url;
  const uint8_t* data;  /* in/out */
  uint32_t data_length; /* in/out */
  uint32_t data_kind;   /* 0 document or data, 1 image, 2 style sheet, 4 script ... */
  void* request;        /* what supply_request_data takes */
  trovex_handle principal;
  trovex_handle initiator;
} trovex_load_data;

typedef struct trovex_data_loaded {
  uint32_t code;
  trovex_window window;
  const trovex_wchar* url;
  const uint8_t* data;  /* in/out: null with 0 consumes the data */
  uint32_t data_length; /* in/out */
  uint32_t data_kind;
  uint32_t status;
} trovex_data_loaded;

/* The element procedure: the host's behavior. Non-zero: handled. */
typedef int32_t (*trovex_element_proc)(void* tag, trovex_handle element, uint32_t group, void* params);

typedef struct trovex_attach_behavior {
  uint32_t code;
  trovex_window window;
  trovex_handle element;
  const char* name;              /* zero-terminated */
  trovex_element_proc procedure; /* out */
  void* tag;                     /* out */
} trovex_attach_behavior;

typedef struct trovex_posted_notification {
  uint32_t code;
  trovex_window window;
  uintptr_t word1, word2;
} trovex_posted_notification;

typedef struct trovex_keyboard_notification {
  uint32_t code;
  trovex_window window;
  const trovex_wchar* text; /* empty: hide the keyboard */
} trovex_keyboard_notification;

typedef struct trovex_rect_notification {
  uint32_t code;
  trovex_window window;
  int32_t values[4];
} trovex_rect_notification;

typedef struct trovex_value_notification {
  uint32_t code;
  trovex_window window;
  int32_t value;
  const trovex_wchar* text; /* or null */
} trovex_value_notification;

/* Called on the window's thread; the record and its pointers live for the call only. */
typedef uint32_t (*trovex_host_callback)(trovex_notification* record, void* param);

TROVEX_LAYOUT(trovex_notification, window, 8);
TROVEX_LAYOUT(trovex_load_data, url, 16);
TROVEX_LAYOUT(trovex_load_data, data, 24);
TROVEX_LAYOUT(trovex_load_data, data_length, 32);
TROVEX_LAYOUT(trovex_load_data, data_kind, 36);
TROVEX_LAYOUT(trovex_load_data, request, 40);
TROVEX_LAYOUT(trovex_load_data, principal, 48);
TROVEX_LAYOUT(trovex_load_data, initiator, 56);
TROVEX_LAYOUT(trovex_data_loaded, data, 24);
TROVEX_LAYOUT(trovex_data_loaded, data_length, 32);
TROVEX_LAYOUT(trovex_data_loaded, status, 40);
TROVEX_LAYOUT(trovex_attach_behavior, element, 16);
TROVEX_LAYOUT(trovex_attach_behavior, name, 24);
TROVEX_LAYOUT(trovex_attach_behavior, procedure, 32);
TROVEX_LAYOUT(trovex_attach_behavior, tag, 40);
TROVEX_LAYOUT(trovex_posted_notification, word2, 24);
TROVEX_LAYOUT(trovex_keyboard_notification, text, 16);
TROVEX_LAYOUT(trovex_rect_notification, values, 16);
TROVEX_LAYOUT(trovex_value_notification, text, 24);

/* ---- Host-implemented behaviors: event groups and parameter records ---- */

enum trovex_event_group {
  TROVEX_GROUP_INITIALIZATION = 0,
  TROVEX_GROUP_MOUSE = 0x1,
  TROVEX_GROUP_KEY = 0x2,
  TROVEX_GROUP_FOCUS = 0x4,
  TROVEX_GROUP_SCROLL = 0x8,
  TROVEX_GROUP_TIMER = 0x10,
  TROVEX_GROUP_SIZE = 0x20, /* no record */
  TROVEX_GROUP_DRAW = 0x40,
  TROVEX_GROUP_DATA_ARRIVED = 0x80,
  TROVEX_GROUP_BEHAVIOR_EVENT = 0x100,
  TROVEX_GROUP_METHOD_CALL = 0x200,
  TROVEX_GROUP_SCRIPTING_METHOD_CALL = 0x400,
  TROVEX_GROUP_NOTIFICATION = 0x800, /* the code itself in place of the record */
  TROVEX_GROUP_EXCHANGE = 0x1000,
  TROVEX_GROUP_GESTURE = 0x2000,
  TROVEX_GROUP_ATTRIBUTE_CHANGE = 0x4000,
  TROVEX_GROUP_SCRIPTING_OBJECT = 0x8000
};
/* Asks which groups the host wants (a uint32_t preset to all bits). */
#define TROVEX_GROUP_SUBSCRIPTION 0xFFFFFFFFu

/* Method codes of the value method records. */
enum trovex_value_method { TROVEX_METHOD_IS_EMPTY = 252, TROVEX_METHOD_GET_VALUE = 253, TROVEX_METHOD_SET_VALUE = 254 };

typedef struct trovex_init_params {
  uint32_t command; /* 0 detached, 1 attached */
} trovex_init_params;

typedef struct trovex_mouse_params {
  uint32_t code;
  trovex_handle target;
  trovex_point position;
  trovex_point view_position;
  uint32_t buttons;
  uint32_t modifiers;
  int32_t cursor; /* in/out: -1, or a stock cursor 0 to 16 */
  uint32_t on_icon;
  void* dragging;         /* in/out, opaque */
  uint32_t dragging_mode; /* in/out */
} trovex_mouse_params;

typedef struct trovex_key_params {
  uint32_t code;
  trovex_handle target;
  uint32_t key_code;  /* in/out, whatever the answer */
  uint32_t modifiers; /* in/out, whatever the answer */
} trovex_key_params;

typedef struct trovex_focus_params {
  uint32_t code;
  trovex_handle target;
  uint32_t cause;
} trovex_focus_params;

typedef struct trovex_scroll_params {
  uint32_t code;
  trovex_handle target;
  int32_t position;
  uint32_t vertical;
  uint32_t source;
  uint32_t extra;
} trovex_scroll_params;

typedef struct trovex_timer_params {
  uintptr_t timer_id;
} trovex_timer_params;

typedef struct trovex_draw_params {
  uint32_t layer; /* 0 background, 1 content, 2 foreground, 3 outline */
  trovex_handle graphics;
  trovex_rect area;
  uint32_t reserved;
} trovex_draw_params;

typedef struct trovex_data_arrived_params {
  trovex_handle initiator;
  const uint8_t* data;
  uint32_t data_length;
  uint32_t data_kind;
  uint32_t status;
  const trovex_wchar* url;
} trovex_data_arrived_params;

typedef struct trovex_behavior_event_params {
  uint32_t code;
  trovex_handle target;
  trovex_handle source; /* in/out */
  uint64_t reason;
  trovex_value data; /* in/out, whatever the answer */
  const trovex_wchar* name;
} trovex_behavior_event_params;

typedef struct trovex_value_method_params {
  uint32_t method;   /* 252, 253 or 254 */
  uint32_t is_empty; /* out, 252 */
  trovex_value value; /* out for 253, the new value for 254 */
} trovex_value_method_params;

typedef struct trovex_scripting_method_params {
  const char* name;
  const trovex_value* argv;
  uint32_t argc;
  trovex_value result; /* undefined on entry */
} trovex_scripting_method_params;

typedef struct trovex_exchange_params {
  uint32_t code;
  trovex_handle target;
  trovex_handle source;
  trovex_point position;
  trovex_point view_position;
  uint32_t mode; /* in/out */
  trovex_value data;
} trovex_exchange_params;

typedef struct trovex_gesture_params {
  uint32_t code;
  trovex_handle target;
  trovex_point position;
  trovex_point view_position;
} trovex_gesture_params;

typedef struct trovex_attribute_change_params {
  trovex_handle element;
  const char* name;
  const trovex_wchar* value; /* null when the attribute has none */
} trovex_attribute_change_params;

typedef struct trovex_scripting_object_params {
  uint32_t command; /* 0 class definition, 1 scripting object */
  void* object;     /* out */
} trovex_scripting_object_params;

TROVEX_SIZE(trovex_mouse_params, 64);
TROVEX_LAYOUT(trovex_mouse_params, target, 8);
TROVEX_LAYOUT(trovex_mouse_params, position, 16);
TROVEX_LAYOUT(trovex_mouse_params, view_position, 24);
TROVEX_LAYOUT(trovex_mouse_params, buttons, 32);
TROVEX_LAYOUT(trovex_mouse_params, modifiers, 36);
TROVEX_LAYOUT(trovex_mouse_params, cursor, 40);
TROVEX_LAYOUT(trovex_mouse_params, on_icon, 44);
TROVEX_LAYOUT(trovex_mouse_params, dragging, 48);
TROVEX_LAYOUT(trovex_mouse_params, dragging_mode, 56);
TROVEX_SIZE(trovex_key_params, 24);
TROVEX_LAYOUT(trovex_key_params, target, 8);
TROVEX_LAYOUT(trovex_key_params, key_code, 16);
TROVEX_LAYOUT(trovex_key_params, modifiers, 20);
TROVEX_SIZE(trovex_focus_params, 24);
TROVEX_LAYOUT(trovex_focus_params, cause, 16);
TROVEX_SIZE(trovex_scroll_params, 32);
TROVEX_LAYOUT(trovex_scroll_params, position, 16);
TROVEX_LAYOUT(trovex_scroll_params, vertical, 20);
TROVEX_LAYOUT(trovex_scroll_params, source, 24);
TROVEX_LAYOUT(trovex_scroll_params, extra, 28);
TROVEX_SIZE(trovex_timer_params, 8);
TROVEX_SIZE(trovex_draw_params, 40);
TROVEX_LAYOUT(trovex_draw_params, graphics, 8);
TROVEX_LAYOUT(trovex_draw_params, area, 16);
TROVEX_LAYOUT(trovex_draw_params, reserved, 32);
TROVEX_SIZE(trovex_data_arrived_params, 40);
TROVEX_LAYOUT(trovex_data_arrived_params, data, 8);
TROVEX_LAYOUT(trovex_data_arrived_params, data_length, 16);
TROVEX_LAYOUT(trovex_data_arrived_params, data_kind, 20);
TROVEX_LAYOUT(trovex_data_arrived_params, status, 24);
TROVEX_LAYOUT(trovex_data_arrived_params, url, 32);
TROVEX_SIZE(trovex_behavior_event_params, 56);
TROVEX_LAYOUT(trovex_behavior_event_params, target, 8);
TROVEX_LAYOUT(trovex_behavior_event_params, source, 16);
TROVEX_LAYOUT(trovex_behavior_event_params, reason, 24);
TROVEX_LAYOUT(trovex_behavior_event_params, data, 32);
TROVEX_LAYOUT(trovex_behavior_event_params, name, 48);
TROVEX_SIZE(trovex_value_method_params, 24);
TROVEX_LAYOUT(trovex_value_method_params, is_empty, 4);
TROVEX_LAYOUT(trovex_value_method_params, value, 8);
TROVEX_SIZE(trovex_scripting_method_params, 40);
TROVEX_LAYOUT(trovex_scripting_method_params, argv, 8);
TROVEX_LAYOUT(trovex_scripting_method_params, argc, 16);
TROVEX_LAYOUT(trovex_scripting_method_params, result, 24);
TROVEX_SIZE(trovex_exchange_params, 64);
TROVEX_LAYOUT(trovex_exchange_params, source, 16);
TROVEX_LAYOUT(trovex_exchange_params, position, 24);
TROVEX_LAYOUT(trovex_exchange_params, view_position, 32);
TROVEX_LAYOUT(trovex_exchange_params, mode, 40);
TROVEX_LAYOUT(trovex_exchange_params, data, 48);
TROVEX_SIZE(trovex_gesture_params, 32);
TROVEX_LAYOUT(trovex_gesture_params, position, 16);
TROVEX_LAYOUT(trovex_gesture_params, view_position, 24);
TROVEX_SIZE(trovex_attribute_change_params, 24);
TROVEX_LAYOUT(trovex_attribute_change_params, name, 8);
TROVEX_LAYOUT(trovex_attribute_change_params, value, 16);
TROVEX_SIZE(trovex_scripting_object_params, 16);
TROVEX_LAYOUT(trovex_scripting_object_params, object, 8);

/* The factory of a behavior library: for the behavior name (UTF-8) and the element, fills the
   procedure and its tag; non-zero when it made the behavior. */
typedef int32_t (*trovex_behavior_factory)(const char* name, trovex_handle element, trovex_element_proc* procedure,
                                           void** tag);

#undef TROVEX_LAYOUT
#undef TROVEX_SIZE

#endif /* TROVEX_HOST_H */
