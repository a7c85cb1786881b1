/*
 * Sends requests to the share service in the name of the signed-in user and turns the answers into
 * JSON or an error that can be shown. A request is signed first, then sent, then its answer is
 * read; signing and reading are separate functions, so a caller can send the request by other
 * means.
 */
#include "assistance/share_service.h"

#include "base/text.h"

namespace veltra {
namespace {

constexpr const char* kSignInToShare = "Connectez-vous à Orvane pour partager un dossier.";

// Fills in the message only; the other fields keep their defaults.
std::unexpected<ShareRequestError> unanswered(std::string message) {
  return std::unexpected(ShareRequestError{std::move(message)});
}

// The order decides. Too many requests come first, then the server's own text, unless it is blank
// or the bare "Unauthorized". So a 404 with a text shows that text, and a 401 with "Unauthorized"
// says that sharing is not open yet.
std::string share_error_message(int status, const std::optional<std::string>& server_text) {
  if (status == 429) return "Trop d'envois en peu de temps : réessayez dans quelques minutes.";
  if (server_text && !trim(*server_text).empty() && *server_text != "Unauthorized") return *server_text;
  if (status == 401 || status == 404) {
    return "Le partage avec l'assistance technique n'est pas encore ouvert : il le sera prochainement, sans "
           "rien à installer.";
  }
  return fmt::format("Serveur de l'assistance indisponible ({}) : réessayez plus tard.", status);
}

}  // namespace

ShareResult shares_request(AppState& state, Method method, std::string_view path,
                           const std::optional<Json>& body, std::chrono::seconds timeout) {
  // Without a signed-in user this returns at once and nothing is sent.
  ASSIGN_OR_RETURN(HttpRequest request, signed_share_request(state, method, path, timeout));
  if (body) request.with_json(*body);

  const HttpResult response = state.http.send(request);
  if (!response) {
    kShareLog.warn("Partage : serveur injoignable", {{"error", response.error().description}});
    return unanswered("Serveur de l'assistance injoignable : vérifiez la connexion puis réessayez.");
  }
  if (!response->ok()) kShareLog.warn("Partage : requête refusée", {{"status", response->status}});
  return read_share_answer(*response);
}

std::expected<HttpRequest, ShareRequestError> signed_share_request(AppState& state, Method method,
                                                                   std::string_view path,
                                                                   std::chrono::seconds timeout,
                                                                   std::optional<std::string_view> user_key) {
  const Result<SignedIn> user = state.auth.signed_in();
  if (!user) return unanswered(kSignInToShare);
  // A caller that began its work for one user passes that user's key, so that the work does not go
  // on under another account.
  if (user_key && user->session.user_key() != *user_key) {
    return std::unexpected(ShareRequestError{.message = kSignInToShare, .another_user = true});
  }
  HttpRequest request{method, shares_api_base(state.services).append(path), timeout};
  // The token comes from the same sign-in that was just compared.
  request.with_bearer(user->api.token());
  return request;
}

ShareResult read_share_answer(const HttpResponse& response) {
  std::optional<Json> json = response.json();
  if (response.ok()) {
    // A success without readable JSON is an error as well.
    if (!json) return unanswered(kUnreadableShareAnswer);
    return *std::move(json);
  }
  // A refusal keeps its status and body for the caller. A body that is not JSON becomes null, and
  // the message then depends on the status alone.
  Json body = std::move(json).value_or(nullptr);
  std::string message = share_error_message(response.status, JsonView(body)["error"].text());
  return std::unexpected(ShareRequestError{std::move(message), response.status, std::move(body)});
}

}  // namespace veltra
