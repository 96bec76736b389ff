/*
 * Builds the weather form and, on Done, checks it in a fixed order before adding a channel. The
 * order is: the deployment allows weather, a folder is chosen, the code is valid, a link can be
 * built, and the folder has no such link yet. Each refusal shows a message and returns false,
 * which keeps the dialog open. On success the store owns the new channel, and added_ keeps a
 * pointer to it for GetAddedChannel.
 */
#include "ui/WeatherChannelDialog.h"

#include "model/RssChannelStore.h"
#include "ui/AddChannelDialog.h"
#include "ui/ProgramMessageBox.h"
#include "weather/WeatherService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 258;
constexpr unsigned kZipBox = 1043;
constexpr unsigned kCodeHeading = 1045;
constexpr unsigned kFolderHeading = 1011;
constexpr unsigned kAddChannelFailed = 46;
// The dialog's own messages: why a code was refused.
constexpr unsigned kCodeLength = 201;
constexpr unsigned kCodeTaken = 203;

} // namespace

WeatherChannelDialog::WeatherChannelDialog(RssChannelStore& store, DeploymentSettings deployment,
                                           const RssTreeNode* preferred, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent), store_(store),
      deployment_(std::move(deployment)) {
    AddHeading(kCodeHeading);
    codeField_ = &AddLineEdit();
    zipBox_ = &AddCheckBox(kZipBox);
    AddHeading(kFolderHeading);
    folderList_ = &AddList();
    // Emplaced only after the list widget exists, because the folder list needs a reference to it.
    folders_.emplace(*folderList_, store, FolderScope::kWeatherFolders, preferred);
    codeField_->setFocus();
}

bool WeatherChannelDialog::OnDone() {
    if (!deployment_.IsEnabled(DeploymentFeature::kWeather)) {
        ShowMessage(QMessageBox::Critical,
                    quillan::GetMessageText(
                        DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kWeather)));
        return false;
    }
    RssTreeNode* folder = folders_->GetChosenFolder();
    if (folder == nullptr) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kAddChannelFailed));
        return false;
    }
    // Trimmed, so spaces around the code neither fail the check nor end up in the link or title.
    const std::u16string code = codeField_->text().trimmed().toStdU16String();
    if (!IsWeatherCode(code)) {
        ShowMessage(QMessageBox::Warning, GetMessageText(kCodeLength));
        // Focus goes back to the field so the code can be corrected at once.
        codeField_->setFocus();
        return false;
    }
    const std::u16string link = MakeWeatherChannelUrl(deployment_, code, zipBox_->isChecked());
    if (link.empty()) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kAddChannelFailed));
        return false;
    }
    // The comparison is on the link, which also depends on the ZIP box, so the same code entered
    // with the box set differently is checked against a different link.
    if (FolderHoldsChannel(*folder, link)) {
        ShowMessage(QMessageBox::Warning, GetMessageText(kCodeTaken));
        return false;
    }
    auto channel = std::make_unique<RssChannelObject>(code, link);
    // Switched on, and without counted content until its first fetch.
    channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    // The store takes ownership; added_ points into the tree.
    added_ = &store_.AddChannel(*folder, std::move(channel));
    return true;
}

} // namespace quillan
