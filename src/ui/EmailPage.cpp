/*
 * Offers the mail accounts as a list whose item data is each account's position, and stores the
 * chosen position as the e-mail index when Done is pressed.
 */
#include "ui/EmailPage.h"

#include "config/Settings.h"
#include "share/MailStores.h"

#include <QComboBox>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 177;
constexpr unsigned kHeading = 1003;

} // namespace

EmailPage::EmailPage(Settings& settings, const std::vector<std::string>& accountNames, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings) {
    AddHeading(kHeading);
    accountList_ = &AddList();
    for (size_t index = 0; index < accountNames.size(); ++index) {
        accountList_->addItem(QString::fromStdString(accountNames[index]), qlonglong(index));
    }
    // A stored index beyond the list selects the nearest position: with three accounts an index of
    // 5 selects the last.
    SelectNearestChoice(*accountList_, settings_.GetEmailIndex());
}

bool EmailPage::OnDone() {
    // With no accounts nothing is selected and the stored index is kept.
    if (accountList_->currentIndex() >= 0) {
        settings_.SetEmailIndex(uint32_t(GetChosenValue(*accountList_)));
    }
    return true;
}

std::vector<std::string> GetMailAccountNames(const std::string& home) {
    std::vector<std::string> names;
    // The stores are held by name: a loop over a member of a temporary would read freed memory.
    const MailStores stores = MailStores::Load(home);
    for (const MailStore& store : stores.GetStores()) {
        names.push_back(store.name);
    }
    return names;
}

} // namespace quillan
