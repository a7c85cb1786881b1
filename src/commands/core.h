#pragma once

#include "phone/phone_upload.h"
#include "server/app_state.h"
#include "update/updater.h"

namespace veltra {

// What a command may work on: the shared state, and the areas that keep a state of their own.
struct Core {
  explicit Core(AppState& state) : state(state) {}

  AppState& state;
  PhoneUpload phone_upload{state};
  Updater updater{state};
};

}  // namespace veltra
