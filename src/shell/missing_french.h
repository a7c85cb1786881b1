#pragma once

#include <QTranslator>

namespace veltra::shell {

// The few texts of the dialogs that Qt draws itself, such as a folder's type in the file chooser, that
// its French catalogue lacks. Installed before that catalogue, which comes first wherever it has them.
class MissingFrench final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int count) const override;
};

}  // namespace veltra::shell
