#pragma once

#include "ui/DialogFrame.h"

class QLabel;

namespace quillan {

// The About box (template 105): the program's version, its years, the maker and the maker's web
// site, with an OK button that closes it as Done does.
class AboutDialog : public DialogFrame {
public:
    explicit AboutDialog(QWidget* parent);

    QLabel& GetVersionLabel() const { return *version_; }

private:
    QLabel* version_ = nullptr; // child widget
};

} // namespace quillan
