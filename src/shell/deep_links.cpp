/*
 * Picks the links out of the program's arguments, stores them and tells the page. Arguments
 * without a link leave the waiting ones untouched.
 */
#include "shell/deep_links.h"

namespace veltra::shell {

void DeepLinks::receive(const QStringList& arguments) {
  if (prefix_.empty()) return;
  std::vector<std::string> links;
  for (const QString& argument : arguments) {
    if (std::string text = argument.toStdString(); text.starts_with(prefix_))
      links.push_back(std::move(text));
  }
  if (links.empty()) return;
  waiting_ = std::move(links);
  events_.send("links-opened", "null");
}

}  // namespace veltra::shell
