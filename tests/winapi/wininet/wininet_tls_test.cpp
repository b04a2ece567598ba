// WinINet over TLS against Python's ssl server with the tests' certificates: the test CA
// comes in through the testing hook; an unknown issuer fails with ERROR_INTERNET_INVALID_CA
// until the request accepts it (directly or through the error dialog), and nothing else is
// ever accepted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "winapi/wininet/wininet_fixture.h"
#include "winapi_testing.h"

namespace wininet_test {
namespace {

using tool::async::testing::certificates;
using tool::async::testing::identity;

class WininetTls : public wininet_fixture {
protected:
  void SetUp() override {
    wininet_fixture::SetUp();
    winapi_testing::set_internet_test_root_certificates(certificates().ca);
    // Starts the record of dialogs empty, so a test can count exactly its own.
    winapi_testing::clear_internet_error_dialogs();
  }
  // The CA and the dialog's answer are set through free functions and not on the session, so
  // closing the session would not undo them. Each test therefore puts both back for the next.
  void TearDown() override {
    winapi_testing::set_internet_test_root_certificates("");
    winapi_testing::set_internet_error_dialog_answer(ERROR_CANCELLED);
    wininet_fixture::TearDown();
  }
  // The host is localhost because that is the name the good certificate carries. Or-ing in the
  // secure flag leaves redirects unfollowed unless a test assigns the flags itself.
  static request_options secure(DWORD security_flags = 0) {
    request_options o;
    o.host = "localhost";
    o.flags |= INTERNET_FLAG_SECURE;
    o.security_flags = security_flags;
    return o;
  }
};

TEST_F(WininetTls, ATrustedServerAnswers) {
  tls_origin server(certificates().localhost);
  // Done step by step instead of with fetch, because the security flags are queried on a request
  // that is still open.
  HINTERNET r = open_request(server.port(), "/hello", secure());
  ASSERT_TRUE(send(r)) << GetLastError();
  DWORD flags = 0, length = sizeof flags;
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &flags, &length));
  // Compared for equality, so no bit for an ignored error may be set beside the secure one.
  EXPECT_EQ(flags, DWORD(SECURITY_FLAG_SECURE));
  response body;
  read_body(r, body);
  EXPECT_EQ(body.body, "hello");
  close_request(r);

  winapi_testing::set_internet_test_root_certificates("");
  tls_origin fresh(certificates().localhost);  // a connection made while the CA was known may live on
  response untrusted = fetch(fresh.port(), "/hello", secure());
  EXPECT_FALSE(untrusted.sent);
  EXPECT_EQ(untrusted.send_error, DWORD(ERROR_INTERNET_INVALID_CA)) << "the test CA is known only through the hook";
}

// One server identity, the errors the request agrees to ignore, and the result expected from the
// send.
struct certificate_case {
  const char* name;
  const identity* id;
  DWORD security_flags;
  DWORD error;  // 0: the request succeeds
};

TEST_F(WininetTls, OnlyAnUnknownIssuerCanBeAccepted) {
  const auto& pki = certificates();
  // The accepted issuer does not cover other faults: the expired certificate and the wrong names
  // still fail, each with its own error, although the flag is set. The last row has the wrong name
  // under the trusted CA, so there the name is the one thing at fault.
  const certificate_case cases[] = {
      {"unknown issuer", &pki.untrusted, 0, ERROR_INTERNET_INVALID_CA},
      {"unknown issuer, accepted", &pki.untrusted, SECURITY_FLAG_IGNORE_UNKNOWN_CA, 0},
      {"unknown issuer, expired", &pki.untrusted_expired, SECURITY_FLAG_IGNORE_UNKNOWN_CA,
       ERROR_INTERNET_SEC_CERT_DATE_INVALID},
      {"unknown issuer, another name", &pki.untrusted_other_name, SECURITY_FLAG_IGNORE_UNKNOWN_CA,
       ERROR_INTERNET_SEC_CERT_CN_INVALID},
      {"trusted issuer, another name", &pki.other_name, SECURITY_FLAG_IGNORE_UNKNOWN_CA,
       ERROR_INTERNET_SEC_CERT_CN_INVALID},
  };
  for (const certificate_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case presents that case's certificate, so no answer comes over a
    // connection checked for an earlier row.
    tls_origin server(*c.id);
    response r = fetch(server.port(), "/hello", secure(c.security_flags));
    EXPECT_EQ(r.sent, c.error == 0);
    // fetch sets send_error just on failure, so one comparison covers both outcomes: it is 0 when
    // the request was sent.
    EXPECT_EQ(r.send_error, c.error);
    if (!c.error) {
      EXPECT_EQ(r.body, "hello");
    }
  }
}

// An accepted issuer stays with its request: the next request to the same server is checked
// in full, on a connection of its own.
TEST_F(WininetTls, AnAcceptedIssuerIsNotTrustedByTheNextRequest) {
  tls_origin server(certificates().untrusted);
  // Has to succeed, so that the refusal below can be put down to the missing flag and not to the
  // server.
  EXPECT_TRUE(fetch(server.port(), "/hello", secure(SECURITY_FLAG_IGNORE_UNKNOWN_CA)).sent);
  response strict = fetch(server.port(), "/hello", secure());
  EXPECT_FALSE(strict.sent);
  EXPECT_EQ(strict.send_error, DWORD(ERROR_INTERNET_INVALID_CA));
}

// The loader's way: on ERROR_INTERNET_INVALID_CA ask the dialog, resend unless cancelled.
TEST_F(WininetTls, TheErrorDialogIsCancelledUntilTheTestAnswersIt) {
  tls_origin server(certificates().untrusted);
  HINTERNET r = open_request(server.port(), "/hello", secure());
  ASSERT_FALSE(send(r));
  // Read directly after the failed send, before another call can change it.
  ASSERT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INVALID_CA));
  DWORD flags = FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS | FLAGS_ERROR_UI_FLAGS_GENERATE_DATA;
  // Cancelling is the answer that TearDown restores and so what a test gets without setting one.
  EXPECT_EQ(InternetErrorDlg(GetDesktopWindow(), r, ERROR_INTERNET_INVALID_CA, flags, nullptr), DWORD(ERROR_CANCELLED));
  DWORD security = 0, length = sizeof security;
  InternetQueryOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &security, &length);
  // A cancelled dialog must leave the request as strict as it was.
  EXPECT_EQ(security & SECURITY_FLAG_IGNORE_UNKNOWN_CA, 0u);

  winapi_testing::set_internet_error_dialog_answer(ERROR_SUCCESS);
  EXPECT_EQ(InternetErrorDlg(GetDesktopWindow(), r, ERROR_INTERNET_INVALID_CA, flags, nullptr), DWORD(ERROR_SUCCESS));
  // The same handle is sent again and the test sets no option in between, so it is the dialog's
  // accepting answer that made the request tolerate the issuer.
  ASSERT_TRUE(send(r)) << GetLastError();
  response body;
  read_body(r, body);
  EXPECT_EQ(body.body, "hello");

  auto asked = winapi_testing::internet_error_dialogs();
  // Counts the cancelled and the accepted call; the one without a window comes further down.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].window, GetDesktopWindow());
  EXPECT_EQ(asked[0].error, DWORD(ERROR_INTERNET_INVALID_CA));
  EXPECT_EQ(asked[0].flags, flags);
  // Without a window the call is refused outright, although the answer is still set to success.
  EXPECT_EQ(InternetErrorDlg(nullptr, r, ERROR_INTERNET_INVALID_CA, flags, nullptr), DWORD(ERROR_INVALID_HANDLE));
  close_request(r);
}

TEST_F(WininetTls, RedirectsFromHttpsNeverLeadToHttp) {
  tls_origin server(certificates().localhost);
  auto plain = start_origin();
  request_options o = secure();
  o.flags = INTERNET_FLAG_SECURE | INTERNET_FLAG_KEEP_CONNECTION;  // redirects followed
  response down = fetch(server.port(), "/to/302?http://127.0.0.1:" + std::to_string(plain->port()) + "/hello", o);
  ASSERT_TRUE(down.sent);
  // The redirect to plain http is handed back as the response even though following is switched
  // on.
  EXPECT_EQ(down.status, 302);
  // The control for the check above: a redirect that stays on https is followed with the same
  // options, so it was the change of scheme that stopped the other one.
  response same = fetch(server.port(), "/to/302?/hello", o);
  EXPECT_EQ(same.status, 200);
  EXPECT_EQ(same.body, "hello");
}

}  // namespace
}  // namespace wininet_test
