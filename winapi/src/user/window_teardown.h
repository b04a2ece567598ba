// Windows whose thread ends go with it, without messages, as on Windows.
#pragma once

namespace winapi::user {

struct thread_queue;

void destroy_thread_windows(thread_queue& q);

}  // namespace winapi::user
