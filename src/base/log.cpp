/*
 * Filters events, writes each as one line and holds back repeated warnings and errors.
 * Logger::write takes the installed log, asks its filter, builds the line, lets LogFlood decide
 * from Warn up, and emits through an spdlog logger to one LineSink per output. The installed log
 * is a shared pointer swapped under a mutex, so a thread that is writing keeps its log alive while
 * another is installed.
 */
#include "base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "base/clock.h"
#include "base/log_flood.h"
#include "base/text.h"

namespace veltra {
namespace {

struct LevelStyle {
  std::string_view name;
  int colour;  // ANSI code.
};

// In the order of LogLevel, which is also spdlog's.
constexpr std::array<LevelStyle, 6> kLevels{
    {{"TRACE", 35}, {"DEBUG", 34}, {"INFO", 32}, {"WARN", 33}, {"ERROR", 31}, {"OFF", 0}}};

std::optional<LogLevel> parse_level(std::string_view name) {
  for (std::size_t i = 0; i < kLevels.size(); ++i) {
    if (equals_ignoring_ascii_case(name, kLevels[i].name)) return static_cast<LogLevel>(i);
  }
  return std::nullopt;
}

// Writes each event whole, and flushes it: the last lines before a crash matter most.
class LineSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  LineSink(std::ostream& stream, bool colours) : stream_(stream), colours_(colours) {}

 private:
  // base_sink calls this with its mutex held, so lines from several threads do not mix.
  void sink_it_(const spdlog::details::log_msg& event) override {
    const LevelStyle& style = kLevels.at(static_cast<std::size_t>(event.level));
    const std::string level = colours_ ? fmt::format("\x1b[{}m{:>5}\x1b[0m", style.colour, style.name)
                                       : fmt::format("{:>5}", style.name);
    // Microseconds since the epoch; the remainder below is the part within the second, padded to
    // six digits: 2000042 gives ".000042".
    const auto micros = std::chrono::floor<std::chrono::microseconds>(event.time.time_since_epoch());
    stream_.clear();  // A disk that was full may have room again.
    stream_ << fmt::format("{}.{:06}Z {} {}\n", format_utc(event.time, "%Y-%m-%dT%H:%M:%S"),
                           micros.count() % 1'000'000, level, event.payload)
            << std::flush;
  }
  // Nothing to do, as each event is flushed when written.
  void flush_() override {}

  // Not owned. InstalledLog's outputs keep the journal alive; the console must outlive the log.
  std::ostream& stream_;
  bool colours_;
};

struct InstalledLog {
  InstalledLog(LogFilter filter, LogOutputs outputs)
      : filter(std::move(filter)), outputs(std::move(outputs)), flood(this->outputs.repeats_every) {}

  // At the end of the process, or when another log takes over: what was only counted is not lost.
  ~InstalledLog() {
    for (LogFlood::Due& due : flood.take_all()) emit(due.level, std::move(due.line));
  }

  void emit(LogLevel level, std::string line) {
    // Keeps an event on one line even when its message has line breaks; those in text fields are
    // already escaped.
    std::ranges::replace_if(
        line, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // The string view overload takes the line as it is, so braces in it are not read as a format.
    logger.log(static_cast<spdlog::level::level_enum>(level), spdlog::string_view_t(line));
  }

  // The order of these members matters: flood reads outputs when it is built, and outputs must end
  // after logger, whose sinks refer to the journal's stream.
  LogFilter filter;
  LogOutputs outputs;
  LogFlood flood;
  spdlog::logger logger{""};
};

std::mutex installed_mutex;
std::shared_ptr<InstalledLog> installed;

// Returns a copy of the pointer, so that the mutex is not held while a line is written.
std::shared_ptr<InstalledLog> installed_log() {
  const std::lock_guard lock(installed_mutex);
  return installed;
}

}  // namespace

LogField::LogField(std::string_view name, std::string_view text) : written(fmt::format("{}=\"", name)) {
  // The two lists go together by position: a line feed, at index 2, is written as a backslash and
  // 'n'.
  constexpr std::u32string_view kEscaped = U"\"\\\n\r\t";
  constexpr std::string_view kEscapes = "\"\\nrt";
  constexpr std::size_t kMaxChars = 300;  // Whatever came from outside, a line stays readable.
  const std::string_view kept = take_chars(text, kMaxChars);
  for (const char32_t character : decode_utf8(kept)) {
    if (const std::size_t at = kEscaped.find(character); at != kEscaped.npos) {
      written += {'\\', kEscapes[at]};
    } else if (is_control(character)) {
      written += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(character));
    } else {
      append_utf8(written, character);
    }
  }
  if (kept.size() < text.size()) written += fmt::format("… [coupé, {} caractères]", char_count(text));
  written += '"';
}

void Logger::write(LogLevel level, std::string_view message, LogFields fields) const {
  const auto log = installed_log();
  if (!log || !log->filter.allows(target, level)) return;

  const std::string kind = fmt::format("{}: {}", target, message);
  std::string line = kind;
  for (const LogField& field : fields) line.append(" ").append(field.written);

  const SteadyInstant now = std::chrono::steady_clock::now();
  // Zero means write without a count, which holds for levels below Warn; nothing means the line
  // was only counted.
  std::optional<std::uint64_t> repeats = 0;
  if (level >= LogLevel::Warn) repeats = log->flood.admit(level, line, kind, now);
  // Must follow admit. If this line's own window is over, admit has already taken its count to
  // append below; taken here first, the count would restart the window and the line itself would
  // be held back. Runs even when the line is only counted, so that other counts still come out.
  for (LogFlood::Due& due : log->flood.take_due(now)) log->emit(due.level, std::move(due.line));
  if (!repeats) return;
  if (*repeats > 0) line.append(fmt::format(" repeats={}", *repeats));
  log->emit(level, std::move(line));
}

LogFilter::LogFilter(std::string_view text)
    : directives_(parse(text).value_or(*parse("orvane_veltra=info,warn"))) {
  // Longest prefix first, so that the first match in allows is the most specific. A bare level has
  // an empty prefix, goes last and matches every target left.
  std::ranges::stable_sort(directives_, std::greater{}, [](const Directive& d) { return d.prefix.size(); });
}

std::optional<std::vector<LogFilter::Directive>> LogFilter::parse(std::string_view text) {
  std::vector<Directive> directives;
  for (const std::string_view directive : split(text, ',')) {
    const auto parts = split(directive, '=');
    // The level is the last part; a directive with a second '=' or an unknown level refuses the
    // whole text.
    const auto level = parse_level(trim(parts.back()));
    if (!level || parts.size() > 2) return std::nullopt;
    directives.push_back({std::string(parts.size() == 2 ? trim(parts.front()) : ""), *level});
  }
  return directives;
}

bool LogFilter::allows(std::string_view target, LogLevel level) const {
  const auto rule =
      std::ranges::find_if(directives_, [&](const auto& d) { return target.starts_with(d.prefix); });
  // An event that no directive matches is dropped.
  return rule != directives_.end() && level >= rule->level;
}

void install_log(LogFilter filter, LogOutputs outputs) {
  auto log = std::make_shared<InstalledLog>(std::move(filter), std::move(outputs));
  const auto& [journal, console, colours, repeats_every] = log->outputs;
  // spdlog's own default would drop debug events; LogFilter alone decides.
  log->logger.set_level(spdlog::level::trace);
  auto& sinks = log->logger.sinks();
  if (journal) sinks.push_back(std::make_shared<LineSink>(*journal, false));
  if (console) sinks.push_back(std::make_shared<LineSink>(*console, colours));

  const std::lock_guard lock(installed_mutex);
  // The log replaced here may end on this line, with installed_mutex held, and emits its remaining
  // counts to its own outputs. Its destructor must therefore never go through Logger::write, which
  // takes the same mutex.
  installed = std::move(log);
}

}  // namespace veltra
