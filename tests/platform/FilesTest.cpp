/*
 * Tests the file helpers against real paths inside a per-test temporary directory: creating
 * directory chains, copying and deleting whole trees, replacing a file atomically, and finding the
 * home directory from an override or environment variables. Each test builds its fixture with
 * WriteFile and CreatePath, then checks results through ReadWholeFile, IsDirectory and PathExists,
 * so a fault in those readers also shows here. Error strings are checked only for containing part
 * of the path, never for exact text.
 */
#include "platform/Files.h"

#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillan {
namespace {

// The temporary stream closes at the end of the statement, so the file is complete before the next
// line reads it; binary mode keeps the bytes unchanged.
void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

TEST(FilesTest, CreatePathMakesOnlyDirectoriesFollowedBySlash) {
    test::TemporaryDirectory directory;
    const std::string base = directory.Path();
    // A trailing slash marks the last component as a directory to create.
    EXPECT_TRUE(CreatePath(base + "card/Quillan/Content/"));
    EXPECT_TRUE(IsDirectory(base + "card/Quillan/Content"));
    EXPECT_TRUE(CreatePath(base + "card/Quillan/Content/")); // existing is fine
    // Only the part up to the last slash is created; file.txt is taken as a file name and is not
    // made.
    EXPECT_TRUE(CreatePath(base + "a/b/file.txt"));
    EXPECT_TRUE(IsDirectory(base + "a/b"));
    EXPECT_FALSE(PathExists(base + "a/b/file.txt"));
    // The root and the empty path both report failure.
    EXPECT_FALSE(CreatePath("/"));
    EXPECT_FALSE(CreatePath(""));
    WriteFile(base + "plain", "x");
    // A regular file in the middle of the path makes creation fail; it is not replaced by a
    // directory.
    EXPECT_FALSE(CreatePath(base + "plain/below/"));
    // A name with non-ASCII characters, one of them outside the basic plane, must pass through as
    // UTF-8 bytes.
    EXPECT_TRUE(CreatePath(base + "Nachrichten \u00FCber \U0001F4F0/"));
    EXPECT_TRUE(IsDirectory(base + "Nachrichten \u00FCber \U0001F4F0"));
}

TEST(FilesTest, CopyAndDeleteDeepTrees) {
    test::TemporaryDirectory directory;
    const std::string from = directory.Path() + "from/";
    std::string deep = from;
    // 300 levels of "d/" add 600 characters of nesting, checking that copy and delete handle long
    // paths and deep trees.
    for (int level = 0; level < 300; ++level) {
        deep += "d/";
    }
    ASSERT_TRUE(CreatePath(deep));
    WriteFile(from + "top.xml", "top");
    // A 100000-byte file checks that contents larger than a small buffer arrive whole.
    WriteFile(deep + "bottom.mp3", std::string(100000, 'b'));
    const std::string to = directory.Path() + "to/";
    ASSERT_TRUE(CopyTree(from, to));
    // Rebuilds the deep path under the destination by swapping the from prefix for to.
    const std::string copiedDeep = to + deep.substr(from.size());
    EXPECT_EQ(ReadWholeFile(to + "top.xml"), "top");
    EXPECT_EQ(ReadWholeFile(copiedDeep + "bottom.mp3"), std::string(100000, 'b'));
    EXPECT_TRUE(DeleteTree(from));
    EXPECT_FALSE(PathExists(from));
    EXPECT_TRUE(PathExists(to));
    // A missing source makes CopyTree fail.
    EXPECT_FALSE(CopyTree(directory.Path() + "missing/", directory.Path() + "other/"));
}

// An empty icon or feed file must not stop a move of the content half-way: a stream copy that
// inserts nothing reports failure.
TEST(FilesTest, CopyTreeCopiesEmptyFilesAndNestedFolders) {
    test::TemporaryDirectory directory;
    const std::string from = directory.Path() + "from/";
    ASSERT_TRUE(CreatePath(from + "00001/icons/"));
    ASSERT_TRUE(CreatePath(from + "00002/"));
    ASSERT_TRUE(CreatePath(from + "empty/"));
    WriteFile(from + "MyChannels.xml", "<channelData/>");
    WriteFile(from + "00001/feed.xml", "");
    WriteFile(from + "00001/icons/favicon.ico", "");
    WriteFile(from + "00001/icons/after.gif", "GIF89a");
    WriteFile(from + "00002/story.html", "");
    const std::string to = directory.Path() + "to/";
    ASSERT_TRUE(CopyTree(from, to));
    EXPECT_EQ(ReadWholeFile(to + "MyChannels.xml"), "<channelData/>");
    EXPECT_EQ(ReadWholeFile(to + "00001/feed.xml"), "");
    EXPECT_EQ(ReadWholeFile(to + "00001/icons/favicon.ico"), "");
    EXPECT_EQ(ReadWholeFile(to + "00001/icons/after.gif"), "GIF89a");
    EXPECT_EQ(ReadWholeFile(to + "00002/story.html"), "");
    EXPECT_TRUE(IsDirectory(to + "empty"));
}

TEST(FilesTest, AtomicWritesReplaceWholeFilesOnly) {
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "MyChannels.xml";
    // The second write replaces a file that already exists.
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadWholeFile(path), "second");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Write(std::string(200000, 'x')));
        // Destroyed without Commit: the old file stays and no temporary file is left.
    }
    EXPECT_EQ(ReadWholeFile(path), "second");
    // Counting directory entries shows that only MyChannels.xml remains, with no temporary file
    // beside it.
    const auto entries = std::distance(std::filesystem::directory_iterator(directory.Path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

TEST(FilesTest, AFailedWriteLeavesTheOldFile) {
    if (geteuid() == 0) {
        // Root writes through permissions; a full device shows the same failure.
        std::string error;
        EXPECT_FALSE(WriteFileAtomically("/dev/full-directory/x", "data", &error));
        EXPECT_FALSE(error.empty());
    }
    test::TemporaryDirectory directory;
    const std::string subdirectory = directory.Path() + "locked/";
    ASSERT_TRUE(CreatePath(subdirectory));
    ASSERT_TRUE(WriteFileAtomically(subdirectory + "file", "kept"));
    // With the directory read-only, no new entry can be made in it, so the write fails before the
    // old file is touched.
    chmod(subdirectory.c_str(), 0555);
    if (geteuid() != 0) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(subdirectory + "file", "lost", &error));
        // The error message names the file it failed on.
        EXPECT_NE(error.find("file"), std::string::npos);
    }
    // Write permission comes back before reading and before the temporary directory is removed.
    chmod(subdirectory.c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(subdirectory + "file"), "kept");
}

TEST(FilesTest, HomeComesFromTheOverrideOrTheEnvironment) {
    test::TemporaryDirectory directory;
    // An override gets a trailing slash and is created if missing.
    SetHomeDirectoryOverride(directory.Path() + "home/sub");
    EXPECT_EQ(GetHomeDirectory(), directory.Path() + "home/sub/");
    EXPECT_TRUE(IsDirectory(directory.Path() + "home/sub"));
    // An empty override clears it, so the environment is consulted next.
    SetHomeDirectoryOverride({});
    setenv("QUILLAN_HOME", (directory.Path() + "env").c_str(), 1);
    EXPECT_EQ(GetHomeDirectory(), directory.Path() + "env/");
    unsetenv("QUILLAN_HOME");
    // With QUILLAN_HOME unset, XDG_DATA_HOME is used with quillan/ appended.
    setenv("XDG_DATA_HOME", directory.Path().c_str(), 1);
    EXPECT_EQ(GetHomeDirectory(), directory.Path() + "quillan/");
    unsetenv("XDG_DATA_HOME");
    WriteFile(directory.Path() + "blocked", "");
    // A regular file in the override path blocks creation: the result is empty and the error names
    // the blocking file.
    SetHomeDirectoryOverride(directory.Path() + "blocked/home");
    std::string error;
    EXPECT_EQ(GetHomeDirectory(&error), "");
    EXPECT_NE(error.find("blocked"), std::string::npos);
    // Clearing the override keeps it from reaching later tests in the same process.
    SetHomeDirectoryOverride({});
}

} // namespace
} // namespace quillan
