/*
 * Sends a request again when its result allows it, waiting between attempts on the clock it is
 * given. `send_retrying` holds the loop and keeps the raw result; `send_with_retry` only turns a
 * final failure into text.
 */
#include "platform/retry.h"

#include "base/log.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::helpers"};
// The number of delays sets the number of attempts: two waits, so three sends at most.
constexpr std::array kDelays{500ms, 1000ms};

bool is_retryable(const HttpResult& result, bool idempotent) {
  if (!result) {
    const HttpError::Kind kind = result.error().kind;
    // Without a connection nothing was sent, so repeating is harmless for any request. An unusable
    // request would fail the same way again.
    return kind == HttpError::Kind::Connect || (idempotent && kind != HttpError::Kind::Unusable);
  }
  // A 503 says the request was not taken. A gateway's 502 or 504 does not say whether the platform made
  // what was asked, so a request that makes something is not sent again after one.
  if (result->status == 503) return true;
  return idempotent && (result->status == 429 || result->status == 502 || result->status == 504);
}

void log_retry(const HttpResult& result, std::string_view label, int attempt, std::int64_t delay_ms) {
  if (result) {
    kLog.warn("Statut retriable, nouvelle tentative",
              {{"op", label}, {"attempt", attempt}, {"status", result->status}, {"delay_ms", delay_ms}});
  } else {
    kLog.warn("Erreur reseau retriable, nouvelle tentative",
              {{"op", label}, {"attempt", attempt}, {"delay_ms", delay_ms}});
  }
}

}  // namespace

HttpResult send_retrying(HttpClient& http, Clock& clock, std::string_view label, const HttpRequest& request) {
  HttpResult result = http.send(request);
  int attempt = 1;
  for (const std::chrono::milliseconds delay : kDelays) {
    if (!is_retryable(result, request.idempotent)) break;
    // Logs the attempt that just failed: 1 before the 500 ms wait, 2 before the 1000 ms one.
    log_retry(result, label, attempt++, delay.count());
    clock.sleep(delay);
    result = http.send(request);
  }
  // The third result is not examined, so a last 503 comes out as it is.
  return result;
}

Result<HttpResponse> send_with_retry(HttpClient& http, Clock& clock, std::string_view label,
                                     const HttpRequest& request) {
  HttpResult result = send_retrying(http, clock, label, request);
  // Only the lack of an answer fails here: callers still have to check the status.
  if (!result) return fail("{} {}", result.error().timed_out() ? "Timeout" : "Erreur reseau", label);
  return *std::move(result);
}

}  // namespace veltra
