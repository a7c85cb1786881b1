#include "shell/printing.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "shell/qt_text.h"

namespace veltra::shell {

void print_page(QWebEngineView& view, const std::optional<fs::path>& pdf) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  if (pdf) return view.printToPdf(path_to_qt(*pdf), a4);

  auto printer = std::make_shared<QPrinter>();
  printer->setResolution(300);
  printer->setPageSize(a4.pageSize());
  printer->setFullPage(true);
  if (QPrintDialog(printer.get(), &view).exec() != QDialog::Accepted) return;

  // Straight to the file, where the text stays text; a printer is sent pictures of the pages.
  if (!printer->outputFileName().isEmpty()) return view.printToPdf(printer->outputFileName(), a4);

  // The connection keeps the printer alive until the engine is done with it.
  QObject::connect(
      &view, &QWebEngineView::printFinished, &view, [printer] {}, Qt::SingleShotConnection);
  view.print(printer.get());
}

}  // namespace veltra::shell
