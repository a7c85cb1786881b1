#include "shell/printing.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "shell/qt_text.h"

namespace veltra::shell {

namespace {

void print_to_pdf(QWebEngineView& view, const QString& path, const QPageLayout& layout,
                  const std::function<void(std::string)>& failed) {
  QObject::connect(
      &view, &QWebEngineView::pdfPrintingFinished, &view,
      [failed](const QString& written, bool done) {
        if (!done) failed("Le PDF n'a pas pu être enregistré : " + written.toStdString());
      },
      Qt::SingleShotConnection);
  view.printToPdf(path, layout);
}

}  // namespace

void print_page(QWebEngineView& view, const std::optional<fs::path>& pdf,
                const std::function<void(std::string)>& failed) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  if (pdf) return print_to_pdf(view, path_to_qt(*pdf), a4, failed);

  auto printer = std::make_shared<QPrinter>();
  printer->setResolution(300);
  printer->setPageSize(a4.pageSize());
  printer->setFullPage(true);
  if (QPrintDialog(printer.get(), &view).exec() != QDialog::Accepted) return;

  // Straight to the file, where the text stays text; a printer is sent pictures of the pages.
  if (!printer->outputFileName().isEmpty()) return print_to_pdf(view, printer->outputFileName(), a4, failed);

  // The connection keeps the printer alive until the engine is done with it.
  QObject::connect(
      &view, &QWebEngineView::printFinished, &view,
      [printer, failed](bool done) {
        if (!done) failed("L'impression n'a pas abouti : vérifiez l'imprimante, puis réessayez.");
      },
      Qt::SingleShotConnection);
  view.print(printer.get());
}

}  // namespace veltra::shell
