#include "ui/GeneralPage.h"

#include "config/Settings.h"

#include <QCheckBox>
#include <QComboBox>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 190;
constexpr unsigned kRefreshHeading = 1021;
constexpr unsigned kImagesBox = 1031;
constexpr unsigned kAdsBox = 1032;
// The refresh choices 0 (never) to 3 (daily) are labels 7 to 10.
constexpr unsigned kFirstRefreshLabel = 7;
constexpr int kRefreshChoices = 4;

} // namespace

GeneralPage::GeneralPage(Settings& settings, ImagesHook setImages, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings),
      setImages_(std::move(setImages)) {
    AddHeading(kRefreshHeading);
    refreshList_ = &AddList();
    for (int value = 0; value < kRefreshChoices; ++value) {
        refreshList_->addItem(GetLabelText(kFirstRefreshLabel + unsigned(value)), value);
    }
    SelectNearestChoice(*refreshList_, settings_.GetRefreshOption());
    imagesBox_ = &AddCheckBox(kImagesBox);
    imagesBox_->setChecked(settings_.GetDownloadImages() != 0);
    // There are no ads to show; the box stays as the template has it, disabled.
    AddCheckBox(kAdsBox).setEnabled(false);
}

bool GeneralPage::OnDone() {
    settings_.SetRefreshOption(uint32_t(GetChosenValue(*refreshList_)));
    const bool images = imagesBox_->isChecked();
    settings_.SetDownloadImages(images ? 1 : 0);
    if (setImages_) {
        setImages_(images);
    }
    return true;
}

} // namespace quillan
