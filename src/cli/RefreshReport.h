#pragma once

#include "shell/FeedControllerObserver.h"

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace quillan::cli {

// What quillan-cli shows of a refresh: a progress bar on a terminal, else one line per channel as
// its fetch ends; the connection errors; and which channels failed.
class RefreshReport : public FeedControllerObserver {
public:
    RefreshReport(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

    size_t GetEndedCount() const { return fetched_ + failed_.size(); }
    size_t GetFetchedCount() const { return fetched_; }
    const std::vector<RssChannelObject*>& GetFailed() const { return failed_; }
    // Ends the progress bar's line, when there is one.
    void Finish();

    // FeedControllerObserver:
    void RedrawChannelList() override {}
    void RedrawHomeList() override {}
    void RedrawFrame() override {}
    void ChannelRefreshEnded(RssChannelObject& channel, bool fetched) override;
    void SetViewBusy(FeedView, bool) override {}
    void ShowRefreshProgress(uint32_t position, uint32_t maximum) override;
    void ShowLoadingProgress(uint32_t) override {}
    void ShowConnectionError(uint32_t localeTextId) override;
    void EmptyHeadlineList() override {}
    void ClearStoryView() override {}
    void ShowChannelView() override {}
    void TakeLoadedChannel() override {}
    void StartUpdateCheck() override {}
    FeedView GetCurrentView() const override { return FeedView::Channel; }
    bool IsGuideAvailable() const override { return true; }
    bool HasListWorkPending() const override { return false; }

private:
    void DrawBar();
    void ClearBar();

    std::ostream& err_;
    bool terminal_;
    size_t fetched_ = 0;
    std::vector<RssChannelObject*> failed_;
    uint32_t position_ = 0;
    uint32_t maximum_ = 0;
    bool barShown_ = false;
};

} // namespace quillan::cli
