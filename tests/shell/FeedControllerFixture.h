#pragma once

#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "model/RssTreeNode.h"
#include "shell/FeedController.h"
#include "shell/FeedControllerObserver.h"
#include "shell/FeedWorkers.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quillan::test {

// Names each case of a parameterised test by the `name` of its row.
struct NameOfCase {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

// Workers that record the jobs they are given and answer as told.
class FakeWorkers : public FeedWorkers {
public:
    int Enqueue(const RequestJob& job) override {
        jobs.push_back(job);
        if (answer == 1) {
            ++pending;
        }
        return answer;
    }
    uint32_t PendingCount() const override { return pending; }
    bool IsLoaderBusy() const override { return loaderBusy; }
    RssChannelObject* GetLoadedChannel() const override { return loaded; }
    void AbortLoader() override {
        ++aborts;
        loaded = nullptr;
    }

    int answer = 1;
    uint32_t pending = 0;
    bool loaderBusy = false;
    RssChannelObject* loaded = nullptr;
    int aborts = 0;
    std::vector<RequestJob> jobs;
};

// An observer that writes each call it gets as a line of text, and answers the controller's
// questions from its fields.
class RecordingObserver : public FeedControllerObserver {
public:
    void RedrawChannelList() override { calls.push_back("redraw channels"); }
    void RedrawHomeList() override { calls.push_back("redraw home"); }
    void RedrawFrame() override { calls.push_back("redraw frame"); }
    void ChannelRefreshEnded(RssChannelObject& channel, bool fetched) override {
        calls.push_back(std::string(fetched ? "fetched " : "failed ") + Narrow(channel.GetName()));
    }
    void SetViewBusy(FeedView view, bool busy) override {
        calls.push_back("busy " + std::to_string(static_cast<int>(view)) + (busy ? " on" : " off"));
    }
    void ShowRefreshProgress(uint32_t position, uint32_t maximum) override {
        calls.push_back("progress " + std::to_string(position) + "/" + std::to_string(maximum));
    }
    void ShowLoadingProgress(uint32_t records) override {
        calls.push_back("loading " + std::to_string(records));
    }
    void ShowConnectionError(uint32_t localeTextId) override {
        calls.push_back("error " + std::to_string(localeTextId));
    }
    void EmptyHeadlineList() override { calls.push_back("empty headlines"); }
    void ClearStoryView() override { calls.push_back("clear story"); }
    void ShowChannelView() override { calls.push_back("show channels"); }
    void TakeLoadedChannel() override { calls.push_back("take loaded"); }
    void StartUpdateCheck() override { calls.push_back("update check"); }
    FeedView GetCurrentView() const override { return currentView; }
    bool IsGuideAvailable() const override { return guideAvailable; }
    bool HasListWorkPending() const override { return listWorkPending; }

    // How many calls equal `call`.
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    bool Has(const std::string& call) const { return Count(call) > 0; }

    static std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    std::vector<std::string> calls;
    FeedView currentView = FeedView::Home;
    bool guideAvailable = false;
    bool listWorkPending = false;
};

// A message target that is only ever handed on, never sent to.
class InertWindow : public MessageTarget {
public:
    void Post(uint32_t, uintptr_t, intptr_t) override {}
    intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

// A small tree under the default skeleton, a controller over it with fake workers, a recording
// observer, a settings file in a temporary home and a clock the test sets.
//   root / ~!NEWS / Tech / (channels added with AddChannel)
//   root / ~!PODCAST (0x800)
class FeedControllerTest : public ::testing::Test {
protected:
    FeedControllerTest() {
        store_.BuildDefaultSkeleton();
        news_ = store_.FindReservedFolder(u"~!NEWS");
        podcast_ = store_.FindReservedFolder(u"~!PODCAST");
        tech_ = &news_->AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Tech")));
        controller_.SetClock([this] { return now_; });
        controller_.SetCradleTest([this] { return cradled_; });
    }

    // A channel below `folder` with `stories` stories of which the first `read` are read.
    RssChannelObject& AddChannel(RssTreeNode* folder, const std::u16string& name,
                                 uint32_t flags = ObjectFlags::kSwitchedOn, uint32_t stories = 0,
                                 uint32_t read = 0) {
        auto channel = std::make_unique<RssChannelObject>(name, u"http://example.test/" + name);
        channel->SetFlags(flags);
        channel->SetItemCount(stories);
        for (uint32_t index = 0; index < read; ++index) {
            channel->MarkItemRead(index);
        }
        return store_.AddChannel(*folder, std::move(channel));
    }

    static uint32_t UnreadTotal(const RssTreeNode* folder) { return folder->GetObject().GetUnreadTotal(); }
    static uint32_t ChannelTotal(const RssTreeNode* folder) { return folder->GetObject().GetChannelTotal(); }

    intptr_t Send(uint32_t number, uintptr_t wParam, const void* lParam) {
        return controller_.HandleMessage({number, wParam, reinterpret_cast<intptr_t>(lParam)});
    }

    TemporaryDirectory home_;
    Settings settings_{home_.Path()};
    RssChannelStore store_;
    RssTreeNode* news_ = nullptr;
    RssTreeNode* podcast_ = nullptr;
    RssTreeNode* tech_ = nullptr;
    FakeWorkers workers_;
    InertWindow window_;
    RecordingObserver observer_;
    Timestamp now_{1'700'000'000};
    bool cradled_ = false;
    FeedController controller_{store_, settings_, workers_, window_, observer_};
};

} // namespace quillan::test
