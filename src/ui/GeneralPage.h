#pragma once

#include "ui/DialogFrame.h"

#include <functional>

class QCheckBox;
class QComboBox;

namespace quillan {

class Settings;

// The General settings page (template 190): the automatic refresh choice and whether story pictures
// are downloaded; the picture choice is also handed to the request system at Done.
class GeneralPage : public DialogFrame {
public:
    using ImagesHook = std::function<void(bool images)>;

    GeneralPage(Settings& settings, ImagesHook setImages, QWidget* parent);

    QComboBox& GetRefreshList() const { return *refreshList_; }
    QCheckBox& GetImagesBox() const { return *imagesBox_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    Settings& settings_;
    ImagesHook setImages_;
    QComboBox* refreshList_ = nullptr; // child widget
    QCheckBox* imagesBox_ = nullptr;   // child widget
};

} // namespace quillan
