#pragma once

#include "ui/DialogFrame.h"

#include <string>
#include <vector>

class QComboBox;

namespace quillan {

class Settings;

// The Email settings page (template 177): the account that shares stories, from the accounts the
// share command sends with (the built-in outbox first, then the accounts file's), by position.
class EmailPage : public DialogFrame {
public:
    // `accountNames` in the order the setting counts them.
    EmailPage(Settings& settings, const std::vector<std::string>& accountNames, QWidget* parent);

    QComboBox& GetAccountList() const { return *accountList_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    Settings& settings_;
    QComboBox* accountList_ = nullptr; // child widget
};

// The names of the home's mail accounts in the order the e-mail account setting counts them.
std::vector<std::string> GetMailAccountNames(const std::string& home);

} // namespace quillan
