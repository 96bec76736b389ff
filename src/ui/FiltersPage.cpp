/*
 * Builds the Filters page from the stored PostRank settings and writes them back on Done. Each
 * list entry carries the value it stands for as item data, so OnDone reads the choice back without
 * mapping indexes. The two lists follow the check box once at construction and again on every
 * toggle.
 */
#include "ui/FiltersPage.h"

#include "config/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <array>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 209;
constexpr unsigned kFilterBox = 1036;
constexpr unsigned kExplanation = 1037;
constexpr unsigned kLevelHeading = 1040;
constexpr unsigned kCountHeading = 1038;
// The levels 0 (all) to 3 (good) are labels 2 to 5.
constexpr unsigned kFirstLevelLabel = 2;
constexpr int kLevelChoices = 4;
// The story counts offered, labels 6 to 9.
constexpr unsigned kFirstCountLabel = 6;
constexpr std::array<int, 4> kStoryCounts{10, 25, 50, 100};

} // namespace

FiltersPage::FiltersPage(Settings& settings, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings) {
    filterBox_ = &AddCheckBox(kFilterBox);
    // Only a stored state of exactly 1 ticks the box; any other stored value shows filtering off.
    filterBox_->setChecked(settings_.GetAideRssPostRankState() == 1);
    AddText(kExplanation);
    AddHeading(kLevelHeading);
    levelList_ = &AddList();
    // Each level entry's data is its level, 0 to 3, so the chosen entry is stored as it stands.
    for (int value = 0; value < kLevelChoices; ++value) {
        levelList_->addItem(GetLabelText(kFirstLevelLabel + unsigned(value)), value);
    }
    SelectNearestChoice(*levelList_, settings_.GetAideRssPostRankLevel());
    AddHeading(kCountHeading);
    countList_ = &AddList();
    for (size_t index = 0; index < kStoryCounts.size(); ++index) {
        // The entry data is the count itself, not its index: choosing the third entry stores 50.
        countList_->addItem(GetLabelText(kFirstCountLabel + unsigned(index)), kStoryCounts[index]);
    }
    SelectNearestChoice(*countList_, settings_.GetAideRssPostRankMaxStories());
    // Called once here so the lists start in step with the stored state; the toggled connection
    // keeps them in step afterwards.
    EnableLists();
    connect(filterBox_, &QCheckBox::toggled, this, [this] { EnableLists(); });
}

void FiltersPage::EnableLists() {
    levelList_->setEnabled(filterBox_->isChecked());
    countList_->setEnabled(filterBox_->isChecked());
}

bool FiltersPage::OnDone() {
    // Level and count are saved even while the box is clear, from whatever the disabled lists
    // still show.
    settings_.SetAideRssPostRankState(filterBox_->isChecked() ? 1 : 0);
    settings_.SetAideRssPostRankLevel(uint32_t(GetChosenValue(*levelList_)));
    settings_.SetAideRssPostRankMaxStories(uint32_t(GetChosenValue(*countList_)));
    return true;
}

} // namespace quillan
