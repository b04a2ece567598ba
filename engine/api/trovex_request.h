/* The request table (engine_api::request_function_table): how a host reads a resource request
   the engine handed it (the request of a load-data record) and answers it. Entries take the
   request itself, answer 0 on success, 1 for a missing request or required pointer and 2 for
   an index past the end of a list. Receivers are called once, before the entry returns; narrow
   texts are UTF-8, headers reach them as UTF-16. Included by trovex_api.h. */
#ifndef TROVEX_REQUEST_H
#define TROVEX_REQUEST_H

typedef struct trovex_request trovex_request;

/* Completion states of get_completion. */
enum trovex_request_state { TROVEX_REQUEST_PENDING = 0, TROVEX_REQUEST_SUCCEEDED = 1, TROVEX_REQUEST_FAILED = 2 };

typedef struct trovex_request_api {
  int32_t (*use)(trovex_request* request);                                                              /* 0 */
  int32_t (*unuse)(trovex_request* request);                                                            /* 1 */
  int32_t (*get_url)(trovex_request* request, trovex_narrow_receiver receiver, void* tag);              /* 2 */
  int32_t (*get_content_url)(trovex_request* request, trovex_narrow_receiver receiver, void* tag);      /* 3 */
  /* Valid while the request lives. */
  int32_t (*get_method)(trovex_request* request, const char** out);                                     /* 4 */
  int32_t (*get_data_kind)(trovex_request* request, uint32_t* out);                                     /* 5 */
  int32_t (*get_mime_type)(trovex_request* request, trovex_narrow_receiver receiver, void* tag);        /* 6 */
  int32_t (*get_parameter_count)(trovex_request* request, uint32_t* out);                               /* 7 */
  int32_t (*get_parameter_name)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                void* tag);                                                             /* 8 */
  int32_t (*get_parameter_value)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                 void* tag);                                                            /* 9 */
  /* Milliseconds of the engine's clock: when the request was made, and a second time (0). */
  int32_t (*get_times)(trovex_request* request, uint32_t* started, uint32_t* second);                   /* 10 */
  int32_t (*get_request_header_count)(trovex_request* request, uint32_t* out);                          /* 11 */
  int32_t (*get_request_header_name)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                     void* tag);                                                        /* 12 */
  int32_t (*get_request_header_value)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                      void* tag);                                                       /* 13 */
  int32_t (*get_response_header_count)(trovex_request* request, uint32_t* out);                         /* 14 */
  int32_t (*get_response_header_name)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                      void* tag);                                                       /* 15 */
  int32_t (*get_response_header_value)(trovex_request* request, uint32_t index, trovex_wide_receiver receiver,
                                       void* tag);                                                      /* 16 */
  /* The status is 0x80000000 until set. */
  int32_t (*get_completion)(trovex_request* request, uint32_t* state, uint32_t* status);                /* 17 */
  int32_t (*get_proxy_host)(trovex_request* request, trovex_narrow_receiver receiver, void* tag);       /* 18 */
  int32_t (*get_proxy_port)(trovex_request* request, int32_t* out);                                     /* 19 */
  /* Given data replaces what arrived so far; a status outside 200 to 299 completes as failed. */
  int32_t (*set_succeeded)(trovex_request* request, uint32_t status, const uint8_t* data, uint32_t length); /* 20 */
  int32_t (*set_failed)(trovex_request* request, uint32_t status, const uint8_t* data, uint32_t length); /* 21 */
  int32_t (*append_data)(trovex_request* request, const uint8_t* data, uint32_t length);                /* 22 */
  int32_t (*set_request_header)(trovex_request* request, const trovex_wchar* name, const trovex_wchar* value); /* 23 */
  int32_t (*set_response_header)(trovex_request* request, const trovex_wchar* name, const trovex_wchar* value); /* 24 */
  int32_t (*set_mime_type)(trovex_request* request, const char* type);                                  /* 25 */
  int32_t (*set_encoding)(trovex_request* request, const char* encoding);                               /* 26 */
  int32_t (*get_data)(trovex_request* request, trovex_byte_receiver receiver, void* tag);               /* 27 */
} trovex_request_api;

#endif /* TROVEX_REQUEST_H */
