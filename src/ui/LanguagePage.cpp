/*
 * Fills a list with the locale's languages, each item carrying its language number. On Done, it
 * stores the chosen number in the settings.
 */
#include "ui/LanguagePage.h"

#include "config/Settings.h"
#include "ui/ProgramMessageBox.h"

#include <QComboBox>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 179;
constexpr unsigned kHeading = 1003;
constexpr unsigned kRestartMessage = 58;

} // namespace

LanguagePage::LanguagePage(Settings& settings, const std::vector<LocaleLanguage>& languages, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings) {
    AddHeading(kHeading);
    languageList_ = &AddList();
    for (const LocaleLanguage& language : languages) {
        languageList_->addItem(QString::fromStdU16String(language.name), qlonglong(language.number));
    }
    SelectNearestChoice(*languageList_, settings_.GetLanguageId());
}

bool LanguagePage::OnDone() {
    if (languageList_->currentIndex() < 0) {
        // With no item selected, the page closes and the setting stays as it was.
        return true;
    }
    const auto chosen = uint32_t(GetChosenValue(*languageList_));
    // Choosing the current language again stores nothing and shows no restart notice.
    if (chosen != settings_.GetLanguageId()) {
        settings_.SetLanguageId(chosen);
        ShowMessage(QMessageBox::Information, quillan::GetMessageText(kRestartMessage));
    }
    return true;
}

} // namespace quillan
