#pragma once

#include "ui/DialogFrame.h"

class QCheckBox;
class QComboBox;

namespace quillan {

class Settings;

// The Filters settings page (template 209): PostRank filtering on or off, the level of the stories
// kept and the most stories asked for; the two lists can be changed only while filtering is on.
class FiltersPage : public DialogFrame {
public:
    FiltersPage(Settings& settings, QWidget* parent);

    QCheckBox& GetFilterBox() const { return *filterBox_; }
    QComboBox& GetLevelList() const { return *levelList_; }
    QComboBox& GetCountList() const { return *countList_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    void EnableLists();

    Settings& settings_;
    QCheckBox* filterBox_ = nullptr; // child widget
    QComboBox* levelList_ = nullptr; // child widget
    QComboBox* countList_ = nullptr; // child widget
};

} // namespace quillan
