/*
 * Decides whether a feed link may reach the browser, and starts the desktop opener with it.
 * IsBrowsableLink checks characters, scheme and host; OpenWithDesktop passes the URL as a single
 * process argument, with no shell.
 */
#include "ui/StoryViewLink.h"

#include "platform/LetterCase.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quillan {

bool IsBrowsableLink(std::u16string_view url) {
    for (const char16_t unit : url) {
        // Any control character, space or DEL anywhere refuses the whole link.
        if (unit <= u' ' || unit == 0x7F) {
            return false;
        }
    }
    std::u16string_view rest;
    if (StartsWithIgnoringAsciiCase(url, u"http://")) {
        rest = url.substr(7);
    } else if (StartsWithIgnoringAsciiCase(url, u"https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    // The authority ends at the first '/', '?' or '#', or at the end of the link.
    const size_t hostEnd = rest.find_first_of(u"/?#");
    const std::u16string_view authority = rest.substr(0, hostEnd);
    const size_t at = authority.rfind(u'@');
    // Only the part after the last '@' is the host. An authority of "user@:80" leaves ":80", which
    // the next line refuses.
    const std::u16string_view host = at == std::u16string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != u':';
}

bool OpenWithDesktop(const std::u16string& url) {
    // Returns false only when the process could not be started, not when the browser fails later.
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{QString::fromStdU16String(url)});
}

} // namespace quillan
