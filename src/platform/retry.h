#pragma once

#include "base/clock.h"
#include "base/result.h"
#include "platform/http_client.h"

namespace veltra {

// Sends the request up to three times, 500 ms then 1000 ms apart. Any request is sent again after a
// failure to connect and after 502, 503 and 504; an idempotent one also after a time-out, a broken
// exchange and 429.
//
// Gives the last answer whatever its status, or fails with "Timeout <label>" or "Erreur reseau <label>".
Result<HttpResponse> send_with_retry(HttpClient& http, Clock& clock, std::string_view label,
                                     const HttpRequest& request);

}  // namespace veltra
