#pragma once

#include <QString>
#include <QUrl>

// The web addresses the program shows, all in one place.
namespace links {
inline const QString host = QStringLiteral("www.quillory.app");
inline const QUrl home = QUrl(QStringLiteral("https://www.quillory.app/"));
inline const QUrl help = QUrl(QStringLiteral("https://www.quillory.app/help/"));
inline const QUrl donate = QUrl(QStringLiteral("https://www.quillory.app/donate/"));
} // namespace links
