/*
 * Tests Settings, which keeps values in a registry-style settings.reg file under a home path,
 * together with the path helpers built on it. The tests cover defaults, reading back through a
 * second Settings, and content-path rules. They also cover channel folder allocation, which
 * searches upward from the stored index, wraps at kMaxChannelNumber and records where it stopped.
 * The rest covers per-channel paths and deletion, content locations read from a mounts file, and
 * data files for which a copy in the home wins.
 */
#include "config/Settings.h"

#include "config/Paths.h"
#include "model/RssChannelObject.h"
#include "platform/DataDirectory.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace quillan {
namespace {

// Indexed getters have defaults for any index, even an unused one such as 99, and the default can
// differ between indexes (sort mode 2 is 1, sort mode 3 is 0).
TEST(SettingsTest, DefaultsWhenNothingIsStored) {
    test::TemporaryHome home;
    const Settings settings(home.Path());
    EXPECT_EQ(settings.GetRefreshOption(), 0u);
    EXPECT_EQ(settings.GetDownloadImages(), 1u);
    EXPECT_EQ(settings.GetDownloadAudio(), 1u);
    EXPECT_EQ(settings.GetAideRssPostRankState(), 1u);
    EXPECT_EQ(settings.GetAideRssPostRankMaxStories(), 25u);
    EXPECT_EQ(settings.GetListSortMode(2), 1u);
    EXPECT_EQ(settings.GetListSortMode(3), 0u);
    EXPECT_EQ(settings.GetFontSize(3), 1u);
    EXPECT_EQ(settings.GetFontSize(99), 1u);
    EXPECT_EQ(settings.GetLastRunVersion(), u"");
    EXPECT_EQ(GetContentPath(settings), home.Path() + "Content/");
}

// A second Settings on the same home sees every value, so each setter must reach the file. The
// file keeps a section header, CRLF, then a dword value in eight hex digits.
TEST(SettingsTest, ValuesLiveInTheirSectionsAndSurviveAnotherReader) {
    test::TemporaryHome home;
    Settings writer(home.Path());
    writer.SetFontSize(3, 2);
    writer.SetListSortMode(2, 0);
    writer.SetEmailIndex(4);
    writer.SetCurrentVersion(u"1.2.0.1");
    // A path with a non-ASCII character must survive the round trip unchanged.
    SetContentPath(writer, home.Path() + "Karte \u00E4/");
    const Settings reader(home.Path());
    EXPECT_EQ(reader.GetFontSize(3), 2u);
    EXPECT_EQ(reader.GetFontSize(4), 1u);
    EXPECT_EQ(reader.GetListSortMode(2), 0u);
    EXPECT_EQ(reader.GetEmailIndex(), 4u);
    EXPECT_EQ(reader.GetCurrentVersion(), u"1.2.0.1");
    EXPECT_EQ(GetContentPath(reader), home.Path() + "Karte \u00E4/");
    const auto file = ReadWholeFile(home.Path() + "settings.reg");
    ASSERT_TRUE(file);
    EXPECT_NE(
        file->find("[HKEY_CURRENT_USER\\Software\\Orv\\quillan\\Account]\r\n\"EmailIndex\"=dword:00000004"),
        std::string::npos);
    EXPECT_NE(file->find("\"FontSize3\"=dword:00000002"), std::string::npos);
    EXPECT_NE(file->find("[HKEY_CURRENT_USER\\Software\\Orv\\quillan\\Storage]"), std::string::npos);
    // An unknown section number yields an empty key path.
    EXPECT_EQ(Settings::GetKeyPath(7), "");
    EXPECT_EQ(Settings::GetKeyPath(2), "Software\\Orv\\quillan\\Network");
}

TEST(SettingsTest, AnEmptyContentPathMeansTheHome) {
    test::TemporaryHome home;
    Settings settings(home.Path());
    SetContentPath(settings, "");
    EXPECT_EQ(GetContentPath(settings), home.Path() + "Content/");
    // A path without a trailing slash gets one added.
    SetContentPath(settings, "/srv/news");
    EXPECT_EQ(GetContentPath(settings), "/srv/news/");
}

// The search starts above the stored index 7. Folder 8 is taken by a directory and 9 by a plain
// file, so 10 is created and stored.
TEST(ChannelDirectoryTest, AllocationSkipsTakenNumbersAndWraps) {
    test::TemporaryHome home;
    Settings settings(home.Path());
    const std::string content = home.Path() + "Content/";
    ASSERT_TRUE(CreatePath(content + "00008/"));
    std::ofstream(content + "00009") << "a file takes the number too";
    settings.SetChannelIndex(7);
    unsigned number = 0;
    ASSERT_TRUE(AllocateChannelDirectory(settings, content, number));
    EXPECT_EQ(number, 10u);
    EXPECT_EQ(settings.GetChannelIndex(), 10u);
    EXPECT_TRUE(IsDirectory(content + "00010"));

    // At the top index the next number wraps to 1.
    settings.SetChannelIndex(kMaxChannelNumber);
    ASSERT_TRUE(AllocateChannelDirectory(settings, content, number));
    EXPECT_EQ(number, 1u);

    // From kMaxChannelNumber - 1 the next free number is the top itself; the call after that wraps
    // and skips the already-taken 1 to reach 2.
    settings.SetChannelIndex(kMaxChannelNumber - 1);
    ASSERT_TRUE(AllocateChannelDirectory(settings, content, number));
    EXPECT_EQ(number, kMaxChannelNumber);
    ASSERT_TRUE(AllocateChannelDirectory(settings, content, number)); // the top wraps around to 1 and up
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(settings.GetChannelIndex(), 2u);
    settings.SetChannelIndex(kMaxChannelNumber - 1); // from here only the taken 16384 is left
    EXPECT_FALSE(AllocateChannelDirectory(settings, content, number));
    // A failed search stores kMaxChannelNumber + 1 as the index.
    EXPECT_EQ(settings.GetChannelIndex(), kMaxChannelNumber + 1);
    ASSERT_TRUE(AllocateChannelDirectory(settings, content, number)); // which the next call reads as 0
    EXPECT_EQ(number, 3u);
}

// Fills every number from 1 to kMaxChannelNumber with an empty plain file, so no number is free.
TEST(ChannelDirectoryTest, AFullNumberSpaceFailsWithoutLosingAnything) {
    test::TemporaryHome home;
    Settings settings(home.Path());
    const std::string content = home.Path() + "Content/";
    ASSERT_TRUE(CreatePath(content));
    for (unsigned number = 1; number <= kMaxChannelNumber; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "%05u", number);
        std::ofstream(content + name) << "";
    }
    unsigned number = 0;
    EXPECT_FALSE(AllocateChannelDirectory(settings, content, number));
    EXPECT_EQ(settings.GetChannelIndex(), kMaxChannelNumber + 1);
    EXPECT_FALSE(AllocateChannelDirectory(settings, content, number));
    // Zero-padded five-digit names mean the top number needs no padding; its plain file is left in
    // place and not turned into a directory.
    EXPECT_TRUE(PathExists(content + "16384"));
    EXPECT_FALSE(IsDirectory(content + "16384"));
}

// A plain file stands where a directory must go, so the content path cannot be created and
// allocation fails.
TEST(ChannelDirectoryTest, AnUncreatableContentPathFails) {
    test::TemporaryHome home;
    Settings settings(home.Path());
    std::ofstream(home.Path() + "blocker") << "";
    unsigned number = 0;
    EXPECT_FALSE(AllocateChannelDirectory(settings, home.Path() + "blocker/Content/", number));
}

// A channel with id 0 has no paths and cannot be deleted; with id 42 the folder is "00042".
// Deletion removes the folder with its media contents and resets the id to 0.
TEST(ChannelDirectoryTest, PathsAndDeletion) {
    test::TemporaryHome home;
    const std::string content = home.Path() + "Content/";
    RssChannelObject channel;
    std::string path;
    EXPECT_FALSE(GetChannelFeedPath(content, channel, path));
    EXPECT_FALSE(DeleteChannelDirectory(content, channel));
    channel.SetId(42);
    ASSERT_TRUE(GetChannelFeedPath(content, channel, path));
    EXPECT_EQ(path, content + "00042/feed.xml");
    ASSERT_TRUE(GetChannelIconPath(content, channel, path));
    EXPECT_EQ(path, content + "00042/fav.ico");
    ASSERT_TRUE(GetChannelMediaPath(content, channel, path));
    EXPECT_EQ(path, content + "00042/Media/");
    ASSERT_TRUE(CreatePath(path));
    std::ofstream(path + "A.mp3") << "audio";
    EXPECT_TRUE(DeleteChannelDirectory(content, channel));
    EXPECT_EQ(channel.GetId(), 0u);
    EXPECT_FALSE(PathExists(content + "00042"));
}

// The home's Content folder always comes first. Root and proc are skipped, and the escape \040 in
// a mount point becomes a space in both label and path. A missing mounts file leaves only the
// home.
TEST(ContentLocationsTest, HomeFirstThenRemovableVolumes) {
    test::TemporaryHome home;
    const std::string mounts = home.Path() + "mounts";
    std::ofstream(mounts) << "/dev/sda1 / ext4 rw 0 0\n"
                             "/dev/sdb1 /media/user/SD\\040CARD vfat rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "/dev/sdc1 /run/media/user/USB vfat rw 0 0\n";
    const auto locations = GetContentLocations(mounts);
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].path, home.Path() + "Content/");
    EXPECT_EQ(locations[1].label, "SD CARD");
    EXPECT_EQ(locations[1].path, "/media/user/SD CARD/Quillan/Content/");
    EXPECT_EQ(locations[2].label, "USB");
    EXPECT_EQ(GetContentLocations(home.Path() + "missing").size(), 1u);
}

// Any Locale.xml in the home replaces the installed path, whatever it contains, while the channel
// store path is in the home even though no such file was written.
TEST(DataFilesTest, TheHomesCopyWins) {
    test::TemporaryHome home;
    EXPECT_EQ(GetLocalePath(), GetDataDirectory() + "Locale.xml");
    std::ofstream(home.Path() + "Locale.xml") << "<x/>";
    EXPECT_EQ(GetLocalePath(), home.Path() + "Locale.xml");
    EXPECT_EQ(GetChannelStorePath(), home.Path() + "MyChannels.xml");
}

} // namespace
} // namespace quillan
