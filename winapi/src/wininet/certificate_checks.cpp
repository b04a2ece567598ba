// The TLS options of a transfer and OpenSSL's verify callback, reached through libcurl's
// SSL_CTX hook. The callback records the first reason a chain fails, so that the failure maps
// to WinINet's codes, and lets an unknown issuer pass when the request asked for that; the
// host name is checked by libcurl after the chain.
#include "wininet/certificate_checks.h"

#include <memory>
#include <mutex>
#include <vector>

#include "wininet.h"
#include "wininet/curl_calls.h"
#include "wininet/curl_context.h"
#include "wininet/tls_calls.h"

namespace winapi::wininet {
namespace {

const char ca_bundle[] = "/etc/ssl/certs/ca-certificates.crt";

struct root_list {
  std::vector<X509*> roots;
  ~root_list() {
    for (X509* x : roots) X509_free(x);
  }
};

std::mutex test_roots_lock;
std::shared_ptr<const root_list> test_roots;

std::shared_ptr<const root_list> current_test_roots() {
  std::lock_guard<std::mutex> guard(test_roots_lock);
  return test_roots;
}

int check_index() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

bool is_unknown_issuer(int error) {
  switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return true;
    default: return false;
  }
}

int verify_peer(int ok, X509_STORE_CTX* store) {
  if (ok) return 1;
  auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* check = ssl ? static_cast<certificate_check*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), check_index())) : nullptr;
  int error = X509_STORE_CTX_get_error(store);
  if (check && check->ignore_unknown_ca && is_unknown_issuer(error)) {
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
  }
  if (check && !check->first_error) check->first_error = error;
  return 0;
}

CURLcode prepare_context(CURL*, void* context, void* user) {
  auto* ctx = static_cast<SSL_CTX*>(context);
  SSL_CTX_set_ex_data(ctx, check_index(), user);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, &verify_peer);
  // The check lives as long as its transfer; a renegotiation on a reused connection would
  // verify again after it.
  SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION);
  if (auto roots = current_test_roots()) {
    X509_STORE* trusted = SSL_CTX_get_cert_store(ctx);
    for (X509* x : roots->roots) X509_STORE_add_cert(trusted, x);
  }
  return CURLE_OK;
}

}  // namespace

void set_certificate_options(CURL* easy, certificate_check* check) {
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CAINFO, ca_bundle);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);  // the bundle alone, so its parsed store is cached
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &prepare_context);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, check);
  // A cached store is shared by the slot's connections: test roots go into fresh ones.
  if (current_test_roots()) curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  if (check->ignore_unknown_ca) {
    // Neither the connection nor its TLS session may serve a request that trusts less.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  }
}

DWORD certificate_error(const certificate_check& check) {
  if (check.first_error == 0) return ERROR_INTERNET_SEC_CERT_CN_INVALID;  // the chain passed: the name did not
  if (is_unknown_issuer(check.first_error)) return ERROR_INTERNET_INVALID_CA;
  if (check.first_error == X509_V_ERR_CERT_HAS_EXPIRED || check.first_error == X509_V_ERR_CERT_NOT_YET_VALID)
    return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
  return ERROR_INTERNET_SEC_INVALID_CERT;
}

void set_test_root_certificates(std::string_view pem) {
  std::shared_ptr<root_list> roots;
  if (!pem.empty() && curl_loaded()) {
    curl_share();  // OpenSSL set up as the requests need it, before the reading below
    roots = std::make_shared<root_list>();
    BIO* in = BIO_new_mem_buf(pem.data(), int(pem.size()));
    while (X509* x = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) roots->roots.push_back(x);
    BIO_free(in);
    ERR_clear_error();  // the end of the text reads as an error
  }
  std::lock_guard<std::mutex> guard(test_roots_lock);
  test_roots = std::move(roots);
}

}  // namespace winapi::wininet
