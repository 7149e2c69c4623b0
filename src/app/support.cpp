/*
 * Builds the https addresses of the maker's site, the game site and a web dictionary from
 * configurable host names, and hands a finished address to the desktop to open.
 */
#include "app/support.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace lexoran::app {
namespace {

// Every page goes through here, so the scheme is always https and only the host and path vary.
QUrl Page(const QString& host, const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path);
    return url;
}

}  // namespace

QUrl ForumPage(const SiteHosts& hosts) {
    return Page(hosts.maker, QStringLiteral("/forum/"));
}

QUrl HelpPage(const SiteHosts& hosts) {
    return Page(hosts.maker, QStringLiteral("/help/lexoran.html"));
}

QUrl BugReportPage(const SiteHosts& hosts, const QString& origin, std::uint64_t gameWindow) {
    QUrl url = Page(hosts.maker, QStringLiteral("/bugreport.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("from"), origin);
    // The window value is sent as a plain decimal number.
    query.addQueryItem(QStringLiteral("window"), QString::number(gameWindow));
    url.setQuery(query);
    return url;
}

QUrl FeatureRequestPage(const SiteHosts& hosts) {
    return Page(hosts.maker, QStringLiteral("/feature-request.php"));
}

QUrl RoomPage(const SiteHosts& hosts, int tab) {
    QUrl url = Page(hosts.gameSite, QStringLiteral("/rooms/roomtabs.jsp"));
    // The tab is inserted as a decimal number, e.g. tab 2 gives game=babble&tab=2.
    url.setQuery(QStringLiteral("game=babble&tab=%1").arg(tab));
    return url;
}

QUrl DefinitionPage(const SiteHosts& hosts, const QString& word) {
    QUrl url = Page(hosts.dictionary, QStringLiteral("/search"));
    // Everything but unreserved characters is percent-encoded (UTF-8), so é, & and # stay
    // inside the query value.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(word)));
    return url;
}

void OpenPage(const QUrl& url) {
    // openUrl's result is ignored, so a failure to open the page is not reported to the caller.
    QDesktopServices::openUrl(url);
}

}  // namespace lexoran::app
