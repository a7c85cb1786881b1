#pragma once

#include "base/clock.h"
#include "base/result.h"
#include "platform/http_client.h"

namespace veltra {

// Sends the request up to three times, 500 ms then 1000 ms apart. Any request is sent again after a
// failure to connect and after 503; an idempotent one also after a time-out, a broken exchange, 429,
// 502 and 504, which leave unknown whether the platform acted on it.
//
// Gives the last answer whatever its status, or the last failure as it came.
HttpResult send_retrying(HttpClient& http, Clock& clock, std::string_view label, const HttpRequest& request);

// The same, failing with "Timeout <label>" or "Erreur reseau <label>".
Result<HttpResponse> send_with_retry(HttpClient& http, Clock& clock, std::string_view label,
                                     const HttpRequest& request);

}  // namespace veltra
