// The request object's transfer slot, and its close: whatever call waits on the transfer is
// woken so that it can fail at once.
#include "wininet/http_transfer.h"
#include "wininet/internet_objects.h"

namespace winapi::wininet {

http_request::~http_request() = default;

std::shared_ptr<http_transfer> http_request::transfer() const {
  std::lock_guard<std::mutex> guard(transfer_lock_);
  return transfer_;
}

void http_request::set_transfer(std::shared_ptr<http_transfer> transfer) {
  std::shared_ptr<http_transfer> old;
  {
    std::lock_guard<std::mutex> guard(transfer_lock_);
    old = std::move(transfer_);
    transfer_ = std::move(transfer);
  }
}

void http_request::on_closed() {
  if (auto t = transfer()) t->wake();
}

}  // namespace winapi::wininet
