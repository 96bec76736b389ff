/*
 * Tests ChannelStoreStartup, which loads the channel store file into an RssChannelStore and falls
 * back to importing the default OPML list when the file is missing or damaged, and the
 * OpenChannelStoreForReading and OpenChannelStoreForChange helpers built on it. Open reports
 * FileState Loaded, Missing or Damaged. With DamagedFile::KeepAside a damaged file is moved to
 * "<store>.damaged" before the default list is used; with Leave it stays where it is. When the
 * move fails, Open still returns true, and WasKeptAside and GetKeepAsideError tell why. Each test
 * gets a fresh temporary directory.
 */
#include "shell/ChannelStoreStartup.h"

#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quillan {

namespace {

class ChannelStoreStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        storePath_ = directory_.Path() + "MyChannels.xml";
        defaultListPath_ = test::TestDataPath("store/DefaultChannels.opml");
    }

    void WriteStore(const std::string& sample) {
        // The sample is dereferenced without a check, so it must exist among the test data.
        ASSERT_TRUE(WriteFileAtomically(storePath_, *ReadWholeFile(test::TestDataPath(sample))));
    }

    // The titles of the store's channels, in list order.
    std::string ChannelTitles() const {
        std::string titles;
        for (const RssChannelObject* channel : store_.GetChannels()) {
            // Each UTF-16 unit is narrowed to one char, which keeps ASCII titles unchanged.
            titles += (titles.empty() ? "" : ",") +
                      std::string(channel->GetName().begin(), channel->GetName().end());
        }
        return titles;
    }

    test::TemporaryDirectory directory_;
    std::string storePath_;
    std::string defaultListPath_;
    RssChannelStore store_;
};

} // namespace

TEST_F(ChannelStoreStartupTest, AStoreFileThatLoadsIsUsedAsItIs) {
    WriteStore("store/MyChannels.xml");
    ChannelStoreStartup startup(storePath_, defaultListPath_);
    ASSERT_TRUE(startup.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside));
    EXPECT_EQ(startup.GetFileState(), ChannelStoreStartup::FileState::Loaded);
    EXPECT_EQ(ChannelTitles(), "Slashdot,Quiet,Off,Talk");
    // A store that loads leaves no damaged copy behind.
    EXPECT_FALSE(PathExists(startup.GetDamagedPath()));
}

TEST_F(ChannelStoreStartupTest, WithoutAStoreFileTheDefaultListIsImported) {
    ChannelStoreStartup startup(storePath_, defaultListPath_);
    ASSERT_TRUE(startup.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside));
    EXPECT_EQ(startup.GetFileState(), ChannelStoreStartup::FileState::Missing);
    EXPECT_EQ(ChannelTitles(), "Default Feed");
    // The root has three top-level nodes, and the imported feed sits under the first of them. Open
    // does not write the store file.
    ASSERT_EQ(store_.GetRoot()->GetChildCount(), 3u);
    EXPECT_EQ(store_.GetRoot()->GetChild(0)->GetChild(0)->GetObject().GetName(), u"Default Feed");
    EXPECT_FALSE(PathExists(storePath_));

    // A missing default list is not an error; it just leaves the store with its three empty
    // top-level nodes.
    ChannelStoreStartup withoutList(storePath_, directory_.Path() + "NoSuchList.opml");
    ASSERT_TRUE(withoutList.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside));
    EXPECT_EQ(ChannelTitles(), "");
    EXPECT_EQ(store_.GetRoot()->GetChildCount(), 3u);
}

TEST_F(ChannelStoreStartupTest, ADamagedStoreFileIsKeptAsideBeforeTheDefaultListIsUsed) {
    // An older ".damaged" file already exists, and each pass checks that it is replaced by the
    // file just damaged.
    ASSERT_TRUE(WriteFileAtomically(storePath_ + ".damaged", "an older damaged file"));
    for (const char* sample : {"store/truncated.xml", "store/not-xml.xml", "store/wrong-encoding.xml"}) {
        WriteStore(sample);
        const std::string damaged = *ReadWholeFile(storePath_);
        ChannelStoreStartup startup(storePath_, defaultListPath_);
        ASSERT_TRUE(startup.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside));
        EXPECT_EQ(startup.GetFileState(), ChannelStoreStartup::FileState::Damaged) << sample;
        EXPECT_FALSE(startup.GetLoadError().empty()) << sample;
        EXPECT_TRUE(startup.WasKeptAside()) << sample;
        EXPECT_FALSE(PathExists(storePath_)) << sample;
        EXPECT_EQ(ReadWholeFile(startup.GetDamagedPath()), damaged) << sample;
        EXPECT_EQ(ChannelTitles(), "Default Feed") << sample;
    }
}

TEST_F(ChannelStoreStartupTest, AReaderLeavesTheDamagedFileWhereItIs) {
    WriteStore("store/truncated.xml");
    ChannelStoreStartup startup(storePath_, defaultListPath_);
    ASSERT_TRUE(startup.Open(store_, ChannelStoreStartup::DamagedFile::Leave));
    EXPECT_EQ(startup.GetFileState(), ChannelStoreStartup::FileState::Damaged);
    // The parser's message, with the line where the text broke off.
    EXPECT_EQ(startup.GetLoadError(), "unclosed token at line 5");
    EXPECT_FALSE(startup.WasKeptAside());
    EXPECT_EQ(ReadWholeFile(storePath_), ReadWholeFile(test::TestDataPath("store/truncated.xml")));
    EXPECT_FALSE(PathExists(startup.GetDamagedPath()));
    EXPECT_EQ(ChannelTitles(), "Default Feed");
}

TEST_F(ChannelStoreStartupTest, WhenTheDamagedFileCannotBeKeptAsideTheCallerIsTold) {
    WriteStore("store/not-xml.xml");
    // A non-empty directory at the ".damaged" path blocks the move, so the damaged store file
    // remains in place.
    ASSERT_TRUE(CreatePath(storePath_ + ".damaged/occupied/"));
    ChannelStoreStartup startup(storePath_, defaultListPath_);
    ASSERT_TRUE(startup.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside));
    EXPECT_EQ(startup.GetFileState(), ChannelStoreStartup::FileState::Damaged);
    EXPECT_FALSE(startup.WasKeptAside());
    EXPECT_FALSE(startup.GetKeepAsideError().empty());
    EXPECT_TRUE(PathExists(storePath_));
}

TEST_F(ChannelStoreStartupTest, CommandsAreToldAboutADamagedHomeStore) {
    // The command helpers take their store file and default list from this temporary home.
    test::TemporaryHome home;
    const std::string store = home.Path() + "MyChannels.xml";
    ASSERT_TRUE(WriteFileAtomically(home.Path() + "DefaultChannels.opml", *ReadWholeFile(defaultListPath_)));
    // An element that is opened but never closed.
    ASSERT_TRUE(WriteFileAtomically(store, "<channelData>"));

    std::ostringstream readingErrors;
    RssChannelStore reading;
    // Reading reports the damage but still succeeds. It leaves the file alone and loads the
    // default list's single channel.
    ASSERT_TRUE(OpenChannelStoreForReading(reading, readingErrors));
    EXPECT_NE(readingErrors.str().find("is damaged (no element found at line 1)"), std::string::npos)
        << readingErrors.str();
    EXPECT_TRUE(PathExists(store));
    EXPECT_EQ(reading.GetChannels().size(), 1u);

    ASSERT_TRUE(CreatePath(store + ".damaged/occupied/"));
    std::ostringstream blockedErrors;
    RssChannelStore blocked;
    // Changing refuses to go on while the damaged file cannot be kept aside.
    EXPECT_FALSE(OpenChannelStoreForChange(blocked, blockedErrors));
    EXPECT_NE(blockedErrors.str().find("so nothing was changed"), std::string::npos) << blockedErrors.str();
    // With the obstacle removed, the keep-aside can now succeed.
    ASSERT_TRUE(DeleteTree(store + ".damaged/"));

    std::ostringstream changeErrors;
    RssChannelStore changing;
    ASSERT_TRUE(OpenChannelStoreForChange(changing, changeErrors));
    EXPECT_NE(changeErrors.str().find("it was kept as " + store + ".damaged"), std::string::npos)
        << changeErrors.str();
    EXPECT_FALSE(PathExists(store));
    EXPECT_EQ(ReadWholeFile(store + ".damaged"), "<channelData>");

    std::ostringstream quietErrors;
    RssChannelStore quiet;
    // The store was moved aside above, so the file is now simply missing.
    ASSERT_TRUE(OpenChannelStoreForReading(quiet, quietErrors));
    EXPECT_EQ(quietErrors.str(), "") << "a missing store file is the first run, not an error";
}

} // namespace quillan
