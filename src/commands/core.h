#pragma once

#include "phone/phone_upload.h"
#include "server/app_state.h"

namespace veltra {

// What a command may work on: the shared state, and the areas that keep a state of their own.
struct Core {
  explicit Core(AppState& state) : state(state) {}

  AppState& state;
  PhoneUpload phone_upload{state};
};

}  // namespace veltra
