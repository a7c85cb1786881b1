#pragma once

#include <fmt/core.h>

#include <chrono>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// One line an event, from any thread. No wearer's name, note, token or password is ever logged.
//
//   constexpr Logger kLog{"orvane_veltra_lib::server"};
//   kLog.info("Dossiers de scan charges", {{"count", folders.size()}});
namespace veltra {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

// A name=value pair after the message. A text is quoted and escaped, and cut past 300 characters with a
// word that says so.
struct LogField {
  LogField(std::string_view name, std::string_view text);

  template <class Number>
  requires std::is_arithmetic_v<Number> LogField(std::string_view name, Number number)
      : written(fmt::format("{}={}", name, number)) {}

  std::string written;
};

using LogFields = std::initializer_list<LogField>;

// The voice of one module. The message is written as it is, never read as a format.
struct Logger {
  std::string_view target;

  void write(LogLevel level, std::string_view message, LogFields fields = {}) const;
  void debug(std::string_view message, LogFields fields = {}) const {
    write(LogLevel::Debug, message, fields);
  }
  void info(std::string_view message, LogFields fields = {}) const { write(LogLevel::Info, message, fields); }
  void warn(std::string_view message, LogFields fields = {}) const { write(LogLevel::Warn, message, fields); }
  void error(std::string_view message, LogFields fields = {}) const {
    write(LogLevel::Error, message, fields);
  }
};

// Comma-separated directives, "target=level" or a bare level. An event follows the longest directive
// that its target begins with.
class LogFilter {
 public:
  // A text that does not parse gives the default, "orvane_veltra=info,warn".
  explicit LogFilter(std::string_view text = "");

  bool allows(std::string_view target, LogLevel level) const;

 private:
  struct Directive {
    std::string prefix;
    LogLevel level;
  };
  static std::optional<std::vector<Directive>> parse(std::string_view text);

  std::vector<Directive> directives_;
};

struct LogOutputs {
  std::shared_ptr<std::ostream> journal;  // May be null.
  std::ostream* console = nullptr;        // May be null.
  bool console_colours = false;

  // Within this time a warning or an error is written once, and a kind of them (a target and a message)
  // in a few different lines; the others are counted. The counts go with the next line once the time is
  // past, and at the end of the process (log_flood.h): so that whatever outside provokes them again and
  // again, they cannot fill the journal.
  std::chrono::milliseconds repeats_every{10'000};
};

// Replaces the log of the whole process. Events are dropped until the first call.
void install_log(LogFilter filter, LogOutputs outputs);

}  // namespace veltra
