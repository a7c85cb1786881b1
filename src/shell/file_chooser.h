#pragma once

#include <QStringList>

class QWidget;

namespace veltra::shell {

// What a page's file field opens: the system's chooser, in French, in the pictures folder, and no larger than
// the window, narrow as a phone's may be. `accepted` holds the field's types ("image/*", ".pdf"). Gives the
// chosen paths, none when the fitter cancels. Window thread.
QStringList choose_files(QWidget& window, bool several, const QStringList& accepted);

}  // namespace veltra::shell
