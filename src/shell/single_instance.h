#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QStringList>
#include <functional>

#include "shell/options.h"

namespace veltra::shell {

// Lets one copy run for each instance key and data folder, for as long as this object lives.
class SingleInstance {
 public:
  explicit SingleInstance(const Options& options);

  // True for the first copy. A later one hands its arguments to the first and gets false.
  bool claim(const QStringList& arguments);

  void on_second_instance(std::function<void(const QStringList& arguments)> handle);

 private:
  bool hand_over(const QStringList& arguments) const;

  const QString name_;
  QLockFile lock_;
  QLocalServer server_;
};

}  // namespace veltra::shell
