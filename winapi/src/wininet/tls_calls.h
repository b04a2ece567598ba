// The OpenSSL functions of the certificate checks, bound with libcurl (curl_loaded), which
// loads the same copy of the library.
#pragma once

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "loader/lazy_library.h"

namespace winapi::wininet {

#define VELKO_SSL_CALLS(X)                                                                                     \
  X(SSL_get_SSL_CTX) X(SSL_get_ex_data_X509_STORE_CTX_idx) X(SSL_CTX_get_ex_data) X(SSL_CTX_set_ex_data)      \
  X(SSL_CTX_set_verify) X(SSL_CTX_set_options) X(SSL_CTX_get_cert_store)
#define VELKO_CRYPTO_CALLS(X)                                                                                  \
  X(CRYPTO_get_ex_new_index) X(X509_free) X(X509_STORE_add_cert) X(X509_STORE_CTX_get_ex_data)                \
  X(X509_STORE_CTX_get_error) X(X509_STORE_CTX_set_error) X(BIO_new_mem_buf) X(BIO_free) X(PEM_read_bio_X509) \
  X(ERR_clear_error) X(OPENSSL_init_crypto)

VELKO_SSL_CALLS(VELKO_LAZY_POINTER)
VELKO_CRYPTO_CALLS(VELKO_LAZY_POINTER)

}  // namespace winapi::wininet
