#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/guarded.h"
#include "base/json.h"
#include "base/side.h"
#include "phone/incoming_photos.h"
#include "phone/phone_server.h"
#include "server/app_state.h"

namespace veltra {

// Where a phone's photos go, and what the phone is told about it.
struct PhoneAlbum {
  std::string file_id;
  std::optional<std::string> followup_id;
  Side side;  // Unless the phone names one.
  std::string label;
  Json protocols;  // The pages' own business: passed on as it came.
  // The album of the other side, when it is another file's: a follow-up may take each eye from a file
  // of its own, and the phone can change eye.
  std::optional<std::string> other_side_file_id;

  // Where a photo of `photo_side` goes.
  const std::string& file_of(Side photo_side) const {
    return photo_side != side && other_side_file_id ? *other_side_file_id : file_id;
  }

  // The follow-up that a photo of `photo_side` was taken at: the file open on the workstation, unless the
  // photo goes to that file's own album.
  std::optional<std::string> followup_of(Side photo_side) const {
    const std::string& open = followup_id ? *followup_id : file_id;
    if (file_of(photo_side) == open) return std::nullopt;
    return open;
  }
};

struct PhoneSession {
  std::string token;  // A secret, and part of the address: neither is ever logged.
  PhoneAlbum album;
  SteadyInstant expiry;
  std::uint32_t photo_count = 0;
};

using PhoneSessionSlot = Guarded<std::optional<PhoneSession>>;

// Answers /p/{token}, /p/{token}/info and /p/{token}/photo. A stored photo is announced as "phone-photo".
// The slot is never held while a photo comes in, so a session can be closed or replaced meanwhile.
// Any thread, several at once: photos come in side by side through `incoming`.
PhoneResponse handle_phone_request(AppState& state, PhoneSessionSlot& slot, IncomingPhotos& incoming,
                                   const PhoneRequest& request);

}  // namespace veltra
