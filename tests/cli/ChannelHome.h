#pragma once

#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "feeds/FeedTestSupport.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillan::cli::test {

// A Quillan home built by hand for the channel commands, at a fixed time (Wednesday 12 June 2024,
// 12:00 UTC): a channel tree that the test fills and saves as MyChannels.xml, and feeds stored in
// the channels' content directories.
class ChannelHomeTest : public quillan::test::FixedClockTest {
protected:
    void SetUp() override {
        FixedClockTest::SetUp();
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
    }

    RssTreeNode& News() { return *store_.FindReservedFolder(ReservedFolders::kNews); }

    RssTreeNode& AddFolder(RssTreeNode& parent, std::u16string name) {
        auto folder = std::make_unique<RssObject>(std::move(name));
        folder->SetFlags(ObjectFlags::kRootOrNews);
        return parent.AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
    }

    // A channel with `items` unread stories; id 0 leaves it without a content directory.
    RssChannelObject& AddChannel(RssTreeNode& folder, std::u16string title, std::u16string link, uint32_t id,
                                 uint32_t items, uint32_t flags = ObjectFlags::kSwitchedOn) {
        auto channel = std::make_unique<RssChannelObject>(std::move(title), std::move(link));
        channel->SetId(id);
        channel->SetFlags(flags);
        channel->SetItemCount(items);
        return store_.AddChannel(folder, std::move(channel));
    }

    void SaveStore() { ASSERT_TRUE(store_.SaveToFile(home_.Path() + "MyChannels.xml")); }

    std::string ChannelDirectory(uint32_t id) const {
        char name[8];
        std::snprintf(name, sizeof name, "%05u", id);
        return home_.Path() + "Content/" + name + "/";
    }

    void StoreFeed(uint32_t id, const std::string& fixture) {
        ASSERT_TRUE(CreatePath(ChannelDirectory(id)));
        const auto bytes = ReadWholeFile(quillan::test::TestDataPath(fixture));
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(WriteFileAtomically(ChannelDirectory(id) + "feed.xml", *bytes));
    }

    CliRun Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", home_.Path()});
        return RunQuillanCli(std::move(arguments));
    }

    // The tree as `list --json` prints it.
    nlohmann::json List() {
        const CliRun run = Run({"list", "--json"});
        EXPECT_EQ(run.status, kExitOk) << run.err;
        return nlohmann::json::parse(run.out);
    }

    // The saved tree, loaded again.
    std::string SavedStore() const { return ReadWholeFile(home_.Path() + "MyChannels.xml").value_or(""); }

    RssChannelStore store_;
    quillan::test::TemporaryDirectory home_;
};

} // namespace quillan::cli::test
