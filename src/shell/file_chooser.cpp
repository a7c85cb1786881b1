/*
 * Turns the types that a page's field accepts into a name filter, then runs a modal dialog fitted
 * to the window and gives its selection. Whether the types are all images settles both the title
 * and the filter's label. exec runs its own event loop until the dialog closes, so the caller
 * waits while other events are still handled.
 */
#include "shell/file_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace veltra::shell {
namespace {

// `images` starts true and each entry can only turn it off.
struct Filter {
  QStringList patterns;
  bool images = true;
};

Filter filter_of(const QStringList& accepted) {
  const QMimeDatabase mimes;
  Filter filter;
  for (const QString& entry : accepted) {
    if (entry.startsWith('.')) {
      filter.patterns << "*" + entry;
      // Looks up an invented name, "x.png" for ".png", by extension alone, so no file has to
      // exist.
      filter.images &=
          mimes.mimeTypeForFile("x" + entry, QMimeDatabase::MatchExtension).name().startsWith("image/");
      continue;
    }
    filter.images &= entry.startsWith("image/");
    if (!entry.endsWith("/*")) {
      filter.patterns << mimes.mimeTypeForName(entry).globPatterns();
      continue;
    }
    const QString family = entry.chopped(1);
    for (const QMimeType& type : mimes.allMimeTypes()) {
      if (type.name().startsWith(family)) filter.patterns << type.globPatterns();
    }
  }
  filter.patterns.removeDuplicates();
  // With no pattern nothing has turned `images` off, and the dialog would ask for photos where any
  // file will do.
  filter.images &= !filter.patterns.isEmpty();
  return filter;
}

QString pictures_folder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString title_of(bool several, bool images) {
  if (images) return several ? "Choisir des photos" : "Choisir une photo";
  return several ? "Choisir des fichiers" : "Choisir un fichier";
}

// A long list of types would widen the chooser beyond a narrow window, which has no room either for the list
// of places beside the folder. The chooser takes the window's width and two thirds of its height, at least.
void fit_within(QFileDialog& dialog, const QWidget& window) {
  constexpr int kShownCharacters = 12;
  constexpr int kNarrow = 600;  // Logical pixels.
  for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kShownCharacters);
  }
  const QRect room = window.window()->geometry();
  // Looked up by its object name inside Qt's dialog, hence the check for null.
  if (QWidget* sidebar = dialog.findChild<QWidget*>("sidebar"); sidebar && room.width() < kNarrow)
    sidebar->hide();
  // Without this, a minimum larger than the window would override the resize below.
  dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room.size()));
  // In a window of 400 by 900, a hint of 500 by 400 grows to 500 by 600, then is cut to 400 by
  // 600.
  const QSize size =
      dialog.sizeHint().expandedTo({room.width(), room.height() * 2 / 3}).boundedTo(room.size());
  dialog.resize(size);
  dialog.move(room.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace

// The accepted types come first and so are selected at the start, but the last filter lets the
// user pick any file: the result may be of another type.
QStringList choose_files(QWidget& window, bool several, const QStringList& accepted) {
  const Filter filter = filter_of(accepted);
  QStringList filters;
  if (!filter.patterns.isEmpty())
    filters << QString("%1 (%2)").arg(filter.images ? "Images" : "Fichiers acceptés",
                                      filter.patterns.join(' '));
  filters << "Tous les fichiers (*)";

  QFileDialog dialog(&window, title_of(several, filter.images), pictures_folder());
  dialog.setNameFilters(filters);
  dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  fit_within(dialog, window);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

}  // namespace veltra::shell
