// Turning a raw input event into its message on the receiving thread, and what retrieving that
// message does: mouse input in mouse_input.cpp, key input in key_input.cpp.
#pragma once

#include <memory>

#include "message/input_event.h"

namespace winapi::user {

struct thread_queue;

struct cooking_outcome {
  enum class verdict { message, elsewhere, nothing } what = verdict::nothing;
  std::shared_ptr<thread_queue> elsewhere;  // the thread that receives it instead
};

// Fill the event's message (and hit-test code); the event is the calling thread's.
cooking_outcome cook_mouse(input_event& e, const thread_queue& me);
cooking_outcome cook_key(input_event& e, const thread_queue& me);
// Input-method steps go to the keyboard focus (imm/ime_input.cpp).
cooking_outcome cook_ime(input_event& e, const thread_queue& me);

// The message was removed from the queue: the thread's key state follows it; a mouse press
// of an inactive window asks WM_MOUSEACTIVATE and activates by the answer, and WM_SETCURSOR
// goes first unless the capture is held. False when the message is not delivered after all
// (eaten by the activation, or its window went).
bool retrieve_mouse(const input_event& e, thread_queue& me);
void retrieve_key(const input_event& e, thread_queue& me);
// The step reaches the window's input context just before its message.
void retrieve_ime(const input_event& e);

}  // namespace winapi::user
