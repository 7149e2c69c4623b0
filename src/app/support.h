#pragma once

#include <QString>
#include <QUrl>
#include <cstdint>

namespace lexoran::app {

// The web pages behind the Help and Options menus and the game site's rooms. Every host is a
// setting; every address is https.
struct SiteHosts {
    QString maker = QStringLiteral("www.lexoran.example");              // the maker's site
    QString gameSite = QStringLiteral("www.wordcraft.example");         // the game site
    QString dictionary = QStringLiteral("dictionary.lexoran.example");  // a web dictionary
};

// The pages themselves: plain functions of the hosts, so tests can read them.
QUrl ForumPage(const SiteHosts& hosts);
QUrl HelpPage(const SiteHosts& hosts);
QUrl BugReportPage(const SiteHosts& hosts, const QString& origin, std::uint64_t gameWindow);
QUrl FeatureRequestPage(const SiteHosts& hosts);
QUrl RoomPage(const SiteHosts& hosts, int tab);
QUrl DefinitionPage(const SiteHosts& hosts, const QString& word);

// Asks the desktop to open the page; what happens then is the browser's business.
void OpenPage(const QUrl& url);

}  // namespace lexoran::app
