#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>
#include <streambuf>

#include "shell/qt_text.h"
#include "shell/system.h"

namespace veltra::shell {
namespace {

// Writes straight to a file handle, without a buffer of its own: the log hands it each line whole.
class HandleBuffer final : public std::streambuf {
 public:
  explicit HandleBuffer(HANDLE file) : file_(file) {}
  ~HandleBuffer() override { CloseHandle(file_); }
  HandleBuffer(const HandleBuffer&) = delete;
  HandleBuffer& operator=(const HandleBuffer&) = delete;

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    DWORD written = 0;
    const bool ok = WriteFile(file_, bytes, static_cast<DWORD>(count), &written, nullptr);
    return ok ? static_cast<std::streamsize>(written) : 0;
  }

  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    const char one = traits_type::to_char_type(byte);
    return xsputn(&one, 1) == 1 ? byte : traits_type::eof();
  }

 private:
  HANDLE file_;
};

class HandleStream final : public std::ostream {
 public:
  explicit HandleStream(HANDLE file) : std::ostream(nullptr), buffer_(file) { rdbuf(&buffer_); }

 private:
  HandleBuffer buffer_;
};

}  // namespace

void prepare_process() {}

// A stream of the standard library would keep other programs from deleting or renaming the file, and
// support from copying it while the program runs. Appending alone makes every write go to the end.
std::shared_ptr<std::ostream> open_shared_for_appending(const fs::path& file) {
  const HANDLE handle =
      CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_shared<HandleStream>(handle);
}

// Through the system's associations, which say whether one took the target.
bool open_with_system(const QUrl& target) {
  return QDesktopServices::openUrl(target);
}

bool show_in_file_browser(const fs::path& file) {
  return QProcess::startDetached("explorer.exe", {"/select,", QDir::toNativeSeparators(path_to_qt(file))});
}

// Passive: the installer shows its progress and asks nothing.
Result<Installation> install_package(const fs::path& package, const fs::path&) {
  const QString file = QDir::toNativeSeparators(path_to_qt(package));
  const bool started = package.extension() == ".msi"
                           ? QProcess::startDetached("msiexec.exe", {"/i", file, "/passive"})
                           : QProcess::startDetached(file, {"/passive"});
  if (!started) return fail("l'installateur n'a pas démarré");
  return Installation::Running;
}

}  // namespace veltra::shell
