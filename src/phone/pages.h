#pragma once

#include <string>

#include "base/side.h"

// What a phone's browser is shown. Each is one document that loads nothing else.
namespace veltra {

// Takes photos and sends them, with this eye chosen to begin with.
std::string render_phone_page(Side side);

std::string render_expired_page();

}  // namespace veltra
