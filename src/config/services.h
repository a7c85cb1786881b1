#pragma once

#include <string>

namespace veltra {

// Where the laboratory's services are. No base ends with "/"; an empty one reaches nothing.
struct Services {
  std::string auth_base;          // The identity server.
  std::string api_base;           // The platform's REST API.
  std::string web_base;           // The platform's web site.
  std::string order_site;         // The maker's ordering site.
  std::string shares_base;        // Read through shares_api_base.
  std::string tickets_base;       // Read through tickets_api_base.
  std::string update_base;        // The host of the release manifest.
  std::string update_public_key;  // A minisign public-key file, in base64.
};

// SHARES_API_URL and TICKETS_API_URL take the place of the built-in address when they are https, or
// plain http to a port of this machine. The environment is read at every call.
std::string shares_api_base(const Services& services);
std::string tickets_api_base(const Services& services);

}  // namespace veltra
