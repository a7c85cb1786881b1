#pragma once

#include <QWebEngineView>
#include <optional>

#include "base/files.h"

namespace veltra::shell {

// Prints what the view shows on A4, with the margins of the page's own @page rule: into `pdf` when
// given, else on the printer that the user chooses.
void print_page(QWebEngineView& view, const std::optional<fs::path>& pdf);

}  // namespace veltra::shell
