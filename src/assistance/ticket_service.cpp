/*
 * Makes one authenticated call to the ticket service and returns its JSON. Each way to fail, from
 * a missing token to an unreadable answer, ends the call with its own French sentence, while the
 * technical detail of a lost connection goes to the log alone.
 */
#include "assistance/ticket_service.h"

namespace veltra {
namespace {

// Looked up by status in `refusal_text`. Status 400 is not here, because its sentence includes the
// service's own reason.
constexpr std::pair<int, const char*> kRefusals[] = {
    {401, "Session Orvane expirée : reconnectez-vous puis réessayez."},
    {403, "Ce compte Orvane ne peut pas envoyer de ticket."},
    {404, "Ticket introuvable."},
    {409, "Ce ticket est déjà connu du serveur sous un autre compte."},
    {413, "Captures trop lourdes : retirez-en une puis renvoyez."},
    {429, "Trop d'envois en peu de temps : réessayez dans quelques minutes."},
    {503,
     "Orvane ne répond pas, le serveur des tickets ne peut pas vérifier votre compte : réessayez dans un "
     "moment."},
};

std::string refusal_text(const HttpResponse& response) {
  if (response.status == 400) {
    // A body that is not JSON becomes null, in which "error" is absent, so the text falls back to
    // "contenu invalide".
    const Json body = response.json().value_or(nullptr);
    return "Ticket refusé : " + JsonView(body)["error"].text_or("contenu invalide");
  }
  for (const auto& [status, text] : kRefusals) {
    if (status == response.status) return text;
  }
  // Statuses outside the table, such as 500, show their number to the user.
  return fmt::format("Serveur des tickets indisponible ({}) : réessayez plus tard.", response.status);
}

}  // namespace

Result<Json> tickets_request(AppState& state, Method method, std::string_view path,
                             std::chrono::seconds timeout, const std::optional<Json>& body) {
  // The token comes first: without one, no request is built or sent.
  const Result<std::string> token = state.auth.get_valid_token();
  if (!token) return fail("Connectez-vous à Orvane pour utiliser les tickets.");
  HttpRequest request{method, tickets_api_base(state.services).append(path), timeout};
  request.with_bearer(*token);
  if (body) request.with_json(*body);

  const HttpResult response = state.http.send(request);
  if (!response) {
    kTicketLog.warn("Tickets : serveur injoignable", {{"error", response.error().description}});
    return fail("Serveur des tickets injoignable : vérifiez la connexion puis réessayez.");
  }
  if (!response->ok()) {
    kTicketLog.warn("Tickets : requete refusee", {{"status", response->status}, {"path", path}});
    return fail(refusal_text(*response));
  }
  std::optional<Json> answer = response->json();
  // The status was a success here, so the service may already have acted on the request although
  // the caller gets a failure.
  if (!answer) return fail("Réponse illisible du serveur des tickets.");
  return *std::move(answer);
}

}  // namespace veltra
