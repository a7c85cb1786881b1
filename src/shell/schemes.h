#pragma once

#include <QUrl>
#include <QWebEngineProfile>

#include "base/files.h"

// veltra://app/<file> serves the embedded pages. asset://local/<percent-encoded path> serves the
// stored attachments, and no other file.
namespace veltra::shell {

// Before Qt starts.
void register_schemes();

void serve_schemes(QWebEngineProfile& profile, const fs::path& attachments_dir);

QUrl page_url(const std::string& page);

bool is_page_url(const QUrl& url);

}  // namespace veltra::shell
