/*
 * Tests RegistryStore, which keeps DWORD and string values under backslash-separated keys in a
 * text file shaped like a registry export. Names match without case, and a write changes the line
 * that reads find, keeping its spelling. Lines it cannot parse read as missing but survive writes,
 * and separate stores on one file written from several threads must not lose each other's values.
 * A path in a missing directory fails writes, while reads just find nothing.
 */
#include "platform/RegistryStore.h"

#include "platform/Files.h"
#include "platform/WorkerThread.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

constexpr std::string_view kGeneral = "Software\\Orv\\quillan\\General";
constexpr std::string_view kStorage = "Software\\Orv\\quillan\\Storage";

TEST(RegistryStoreTest, ValuesRoundTripThroughAReadableFile) {
    test::TemporaryDirectory directory;
    RegistryStore store(directory.Path() + "settings.reg");
    // With no file yet, every value reads as missing.
    EXPECT_FALSE(store.ReadDword(kGeneral, "RefreshOption"));
    ASSERT_TRUE(store.WriteDword(kGeneral, "RefreshOption", 2));
    // A non-ASCII letter, quotes, a backslash and a newline must be escaped in the file and
    // restored on reading.
    ASSERT_TRUE(store.WriteString(kStorage, "ContentPath", u"/m\u00E9dia/\"q\"\\x\n"));
    // 0xFFFFFFFF checks the full unsigned 32-bit range.
    ASSERT_TRUE(store.WriteDword(kGeneral, "ChannelIndex", 0xFFFFFFFF));
    // A different casing updates the existing value instead of adding a second one.
    ASSERT_TRUE(store.WriteDword(kGeneral, "refreshoption", 3)); // names compare without case
    EXPECT_EQ(store.ReadDword(kGeneral, "RefreshOption"), 3u);
    EXPECT_EQ(store.ReadDword(kGeneral, "ChannelIndex"), 0xFFFFFFFFu);
    EXPECT_EQ(store.ReadString(kStorage, "ContentPath"), u"/m\u00E9dia/\"q\"\\x\n");
    EXPECT_FALSE(store.ReadString(kGeneral, "ContentPath"));   // another key
    // A DWORD read as a string finds nothing; types are not converted.
    EXPECT_FALSE(store.ReadString(kGeneral, "RefreshOption")); // another type

    const auto contents = ReadWholeFile(store.GetFilePath());
    ASSERT_TRUE(contents);
    // Keys are written with an HKEY_CURRENT_USER prefix and lines end in CR LF.
    EXPECT_NE(contents->find("[HKEY_CURRENT_USER\\Software\\Orv\\quillan\\General]\r\n"), std::string::npos);
    // DWORDs are written as eight hex digits.
    EXPECT_NE(contents->find("\"RefreshOption\"=dword:00000003\r\n"), std::string::npos);
    // The name keeps the spelling of its first write.
    EXPECT_EQ(contents->find("refreshoption"), std::string::npos);
}

TEST(RegistryStoreTest, DamagedLinesReadAsMissingAndSurviveWrites) {
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "settings.reg";
    // Mixes an unparseable binary line, a DWORD that is not hex, an unterminated string and a line
    // without '='.
    const std::string damaged = "\x01\x02 garbage \xFF\n"
                                "[HKEY_CURRENT_USER\\Software\\Orv\\quillan\\General]\n"
                                "\"ViewMode\"=dword:zz\n"
                                "\"ViewSpeed\"=dword:00000002\n"
                                "\"LastRunVersion\"=\"unterminated\n"
                                "\"Broken line without equals\"\n";
    ASSERT_TRUE(WriteFileAtomically(path, damaged));
    RegistryStore store(path);
    // "zz" is not hex, so ViewMode reads as missing rather than as 0.
    EXPECT_FALSE(store.ReadDword(kGeneral, "ViewMode"));
    EXPECT_EQ(store.ReadDword(kGeneral, "ViewSpeed"), 2u);
    EXPECT_FALSE(store.ReadString(kGeneral, "LastRunVersion"));
    // One update and one new value make the store rewrite the file.
    ASSERT_TRUE(store.WriteDword(kGeneral, "ViewSpeed", 3));
    ASSERT_TRUE(store.WriteDword(kGeneral, "TemperatureScale", 1));
    const auto contents = ReadWholeFile(path);
    ASSERT_TRUE(contents);
    // Every damaged line is kept unchanged.
    for (const char* kept : {"\x01\x02 garbage \xFF", "\"ViewMode\"=dword:zz",
                             "\"LastRunVersion\"=\"unterminated", "\"Broken line without equals\""}) {
        EXPECT_NE(contents->find(kept), std::string::npos) << kept;
    }
    EXPECT_EQ(store.ReadDword(kGeneral, "ViewSpeed"), 3u);
    EXPECT_EQ(store.ReadDword(kGeneral, "TemperatureScale"), 1u);
}

// A hand-edited file may name a value twice (in one key, or in the key written twice); reads take
// the last line, so a write must change that one, or the setting could never be changed again.
TEST(RegistryStoreTest, AValueNamedTwiceTakesTheWriteOnTheLineThatReadsFind) {
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "settings.reg";
    // The second header lacks the HKEY_CURRENT_USER prefix yet names the same key, so VIEWSPEED
    // there is the last ViewSpeed line.
    ASSERT_TRUE(WriteFileAtomically(path, "[HKEY_CURRENT_USER\\Software\\Orv\\quillan\\General]\n"
                                          "\"RefreshOption\"=dword:00000001\n"
                                          "\"refreshoption\"=dword:00000002\n"
                                          "\"ViewSpeed\"=dword:00000003\n"
                                          "[Software\\Orv\\quillan\\General]\n"
                                          "\"VIEWSPEED\"=dword:00000004\n"));
    RegistryStore store(path);
    // The later lowercase line wins, giving 2 rather than 1.
    ASSERT_EQ(store.ReadDword(kGeneral, "RefreshOption"), 2u);
    ASSERT_TRUE(store.WriteDword(kGeneral, "RefreshOption", 7));
    ASSERT_TRUE(store.WriteDword(kGeneral, "ViewSpeed", 8));
    EXPECT_EQ(store.ReadDword(kGeneral, "RefreshOption"), 7u);
    EXPECT_EQ(store.ReadDword(kGeneral, "ViewSpeed"), 8u);
    const auto contents = ReadWholeFile(path);
    ASSERT_TRUE(contents);
    // The changed lines keep their own spelling, showing the write hit the last line of each name.
    EXPECT_NE(contents->find("\"refreshoption\"=dword:00000007"), std::string::npos);
    EXPECT_NE(contents->find("\"VIEWSPEED\"=dword:00000008"), std::string::npos);
}

TEST(RegistryStoreTest, ConcurrentWritersLoseNothing) {
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "settings.reg";
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 25;
    {
        // The block closes before the check, so all four writers are destroyed before reading
        // back.
        WorkerThread writers[kWriters];
        for (int writer = 0; writer < kWriters; ++writer) {
            writers[writer].Start([&, writer](WorkerThread&) {
                RegistryStore store(path); // each writer opens the file on its own, as processes do
                for (int value = 0; value < kValuesEach; ++value) {
                    // 4 writers with 25 values each give 100 distinct names, W0_0 to W3_24, all of
                    // which must be present afterwards.
                    store.WriteDword(kGeneral, "W" + std::to_string(writer) + "_" + std::to_string(value),
                                     static_cast<uint32_t>(value));
                }
            });
        }
    }
    // A fresh store reads the file as all writers left it.
    RegistryStore store(path);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int value = 0; value < kValuesEach; ++value) {
            EXPECT_EQ(store.ReadDword(kGeneral, "W" + std::to_string(writer) + "_" + std::to_string(value)),
                      static_cast<uint32_t>(value));
        }
    }
}

TEST(RegistryStoreTest, AnUnwritableDirectoryFailsTheWriteOnly) {
    RegistryStore store("/nonexistent-quillan-directory/settings.reg");
    // The missing directory fails the write; the read only reports the value missing.
    EXPECT_FALSE(store.WriteDword(kGeneral, "ViewMode", 1));
    EXPECT_FALSE(store.ReadDword(kGeneral, "ViewMode"));
}

} // namespace
} // namespace quillan
