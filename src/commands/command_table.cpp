/*
 * Keeps the commands in a sorted map by name and hands out lookups, name lists and smaller tables.
 * Both ways of adding a command end in insert, which refuses a name that is already there.
 */
#include "commands/command_table.h"

#include <stdexcept>

namespace veltra {

void CommandTable::add_raw(std::string name, Kind kind, Reply (*body)(AppState&, const Call&)) {
  // The raw body gets the call undecoded, so a missing argument is its own affair.
  insert(std::move(name), {kind, [body](Core& core, Call& call) { return body(core.state, call); }});
}

const Command* CommandTable::find(std::string_view name) const {
  const auto row = commands_.find(name);
  return row == commands_.end() ? nullptr : &row->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

CommandTable CommandTable::only(std::span<const std::string_view> names) const {
  CommandTable table;
  // at() throws std::out_of_range for an unknown name, so a misspelt one cannot be dropped
  // silently.
  for (const std::string_view name : names) table.insert(std::string(name), commands_.at(std::string(name)));
  return table;
}

void CommandTable::insert(std::string name, Command command) {
  const auto [row, is_new] = commands_.emplace(std::move(name), std::move(command));
  if (!is_new) throw std::logic_error("two commands named " + row->first);
}

}  // namespace veltra
