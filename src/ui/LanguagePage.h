#pragma once

#include "config/Locale.h"
#include "ui/DialogFrame.h"

#include <vector>

class QComboBox;

namespace quillan {

class Settings;

// The Language page (template 179): the languages of the locale file. A change is stored and takes
// effect at the next start, which the page tells the user.
class LanguagePage : public DialogFrame {
public:
    LanguagePage(Settings& settings, const std::vector<LocaleLanguage>& languages, QWidget* parent);

    QComboBox& GetLanguageList() const { return *languageList_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    Settings& settings_;
    QComboBox* languageList_ = nullptr; // child widget
};

} // namespace quillan
