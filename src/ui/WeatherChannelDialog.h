#pragma once

#include "config/DeploymentSettings.h"
#include "ui/DialogFolderList.h"
#include "ui/DialogFrame.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quillan {

class RssChannelObject;
class RssChannelStore;
class RssTreeNode;

// The weather form of Add Channel (template 258): a ZIP or postal code, whether it is a U.S. ZIP
// code, and the folder inside the weather folder. Done makes the weather channel whose link asks
// the weather service for that code ("ZipCode=" when the box is checked, else "PostalCode="), titled
// with the code. It refuses an empty or too long code, a code already in that folder, and tells
// when the installation has no weather service.
class WeatherChannelDialog : public DialogFrame {
public:
    WeatherChannelDialog(RssChannelStore& store, DeploymentSettings deployment, const RssTreeNode* preferred,
                         QWidget* parent);

    QLineEdit& GetCodeField() const { return *codeField_; }
    QCheckBox& GetZipBox() const { return *zipBox_; }
    QComboBox& GetFolderList() const { return *folderList_; }
    // The channel Done added; null before.
    RssChannelObject* GetAddedChannel() const { return added_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    RssChannelStore& store_;
    const DeploymentSettings deployment_;
    QLineEdit* codeField_ = nullptr;  // child widget
    QCheckBox* zipBox_ = nullptr;     // child widget
    QComboBox* folderList_ = nullptr; // child widget
    std::optional<DialogFolderList> folders_;
    RssChannelObject* added_ = nullptr; // owned by the tree
};

} // namespace quillan
