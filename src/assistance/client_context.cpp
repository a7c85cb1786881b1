/*
 * Pairs the program's version with the label of its platform.
 */
#include "assistance/client_context.h"

#include "base/version.h"

namespace veltra {

Json client_context() {
  return {{"appVersion", program_version()}, {"os", platform_label()}};
}

}  // namespace veltra
