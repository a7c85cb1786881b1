#pragma once

#include <QWebEngineView>
#include <functional>
#include <optional>
#include <string>

#include "base/files.h"

namespace veltra::shell {

// Prints what the view shows on A4, with the margins of the page's own @page rule: into `pdf` when
// given, else on the printer that the user chooses. The engine prints after this returns: `failed` is
// called later on the window thread, with the reason in French, when the file could not be written or
// the printing did not end.
void print_page(QWebEngineView& view, const std::optional<fs::path>& pdf,
                const std::function<void(std::string)>& failed);

}  // namespace veltra::shell
