/*
 * Fills the About box in order through DialogFrame's helpers: the version, the years, the maker
 * and an optional site link. Its OK button is wired to the same Done path as the dialog's Done
 * key.
 */
#include "ui/AboutDialog.h"

#include "config/SystemInfo.h"

#include <QLabel>
#include <QPushButton>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 105;
constexpr unsigned kVersion = 1001;
constexpr unsigned kYears = 1002;
constexpr unsigned kMaker = 202;
constexpr unsigned kWebSite = 203;
constexpr unsigned kOkButton = 1000;

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : DialogFrame(kDisplay, DialogKeys::kDone, parent) {
    version_ = &AddHeading(kVersion);
    // The heading's own text is kept, and the program version is appended after a space.
    version_->setText(version_->text() + QLatin1Char(' ') + QString::fromStdU16String(GetProgramVersion()));
    AddText(kYears);
    AddText(kMaker);
    // The maker's site, when the installation names one, is a link the program's browser
    // call opens.
    if (const QString site = GetLabelText(kWebSite); !site.isEmpty()) {
        const QString address =
            site.startsWith(QLatin1String("http")) ? site : QStringLiteral("http://") + site;
        QLabel& link = AddText(kWebSite);
        link.setText(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), site.toHtmlEscaped()));
        connect(&link, &QLabel::linkActivated, this, [](const QString& url) { OpenUrl(url.toStdString()); });
    }
    QPushButton& ok = AddButton(kOkButton);
    ok.setAutoDefault(false);
    connect(&ok, &QPushButton::clicked, this, [this] { PressDone(); });
}

} // namespace quillan
