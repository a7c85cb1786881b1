#pragma once

#include "base/clock.h"
#include "base/json.h"

// The people behind the shared-files and ticket services.
namespace veltra::sandbox {

// A key of the state: the seconds after which they answer by themselves. Without it they wait to be told.
constexpr const char* kAnswerDelayKey = "supportAnswerDelay";

// Answers every share and ticket whose last word is the fitter's and is at least `delay` old.
void answer_support_requests(Json& state, Instant now, std::chrono::seconds delay = {});

// The same, with the delay of the state when it has one.
void answer_due_support_requests(Json& state, Instant now);

}  // namespace veltra::sandbox
