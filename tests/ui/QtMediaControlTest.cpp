#include "ui/QtMediaControl.h"

#include "FakeHost.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"
#include "ui/PlayerBar.h"

#include <QCoreApplication>
#include <QMediaFormat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <thread>

namespace quillan {
namespace {

using test::LoopbackServer;
using test::TemporaryDirectory;

// A mono 16-bit PCM WAV file of a 440 Hz tone, 8,000 samples a second.
std::string MakeWave(double seconds) {
    constexpr uint32_t kRate = 8000;
    // The count is truncated to whole samples: 1.0 s gives 8000 and 0.5 s gives 4000.
    const uint32_t samples = uint32_t(seconds * kRate);
    std::string bytes;
    // Appends the low `size` bytes of value, least significant first, as RIFF requires. For
    // example, put(16, 2) appends 0x10 0x00.
    const auto put = [&bytes](uint32_t value, int size) {
        for (int byte = 0; byte < size; ++byte) {
            bytes += char((value >> (8 * byte)) & 0xFF);
        }
    };
    bytes += "RIFF";
    // The RIFF size counts the 36 header bytes after this field plus the sample data: for 1 s that
    // is 36 + 16000 = 16036.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    // A fmt chunk of 16 bytes is the plain PCM layout that the next six fields fill.
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    // Byte rate is the sample rate times the 2-byte block: 8000 × 2 = 16000.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    // The data size in bytes, at two bytes per mono 16-bit sample.
    put(samples * 2, 4);
    for (uint32_t sample = 0; sample < samples; ++sample) {
        // An amplitude of 8000 stays well inside the int16 range. The phase advances 2π·440/8000
        // per sample.
        const double value = 8000 * std::sin(2 * std::numbers::pi * 440 * sample / kRate);
        // Going through int16_t then uint32_t sign-extends negative samples. The mask keeps only
        // their 16-bit two's-complement form, so -1 is written as 0xFFFF.
        put(uint32_t(int16_t(value)) & 0xFFFF, 2);
    }
    return bytes;
}

// Runs Qt's events until the condition holds; false when it does not within the limit.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
    // The deadline uses steady_clock so that a change to the wall clock cannot shorten or stretch
    // the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Serving events is what lets the player's signals arrive. The short sleep keeps the loop
        // from spinning a core.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::u16string FileAddress(const std::string& path) {
    return u"file://" + ToUtf16(path);
}

// Real playback needs a media backend that decodes WAV; a machine without one skips these tests.
class QtMediaControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body as well, so no playback test runs on a machine
        // without a WAV decoder.
        if (!QMediaFormat().supportedFileFormats(QMediaFormat::Decode).contains(QMediaFormat::Wave)) {
            GTEST_SKIP() << "Qt Multimedia has no backend here that decodes WAV (for GStreamer install "
                            "gstreamer1.0-plugins-base and gstreamer1.0-plugins-good)";
        }
    }

    std::string WriteWave(const std::string& name, double seconds) {
        // The name is appended directly, so the directory path has to end with a separator for the
        // file to land inside it.
        const std::string path = directory_.Path() + name;
        WriteFileAtomically(path, MakeWave(seconds));
        return path;
    }

    // Lives as long as the fixture, so the written files stay in place for the whole test body.
    TemporaryDirectory directory_;
};

TEST(QtMediaControlStateTest, QtStatesMapToThePlayStateNumbers) {
    using Player = QMediaPlayer;
    struct Case {
        Player::PlaybackState state;
        Player::MediaStatus status;
        Player::Error error;
        int playState;
    };
    // Notable rows: a paused player reads kPaused even while its media is still buffering. Any
    // error reads kStopped, even in PlayingState. StoppedState reads kUndefined with NoMedia,
    // kStopped with LoadedMedia and kMediaEnded with EndOfMedia.
    const Case cases[] = {
        {Player::StoppedState, Player::NoMedia, Player::NoError, MediaControl::kUndefined},
        {Player::PlayingState, Player::LoadingMedia, Player::NoError, MediaControl::kTransitioning},
        {Player::PlayingState, Player::BufferingMedia, Player::NoError, MediaControl::kBuffering},
        {Player::PlayingState, Player::StalledMedia, Player::NoError, MediaControl::kWaiting},
        {Player::PlayingState, Player::BufferedMedia, Player::NoError, MediaControl::kPlaying},
        {Player::PausedState, Player::BufferedMedia, Player::NoError, MediaControl::kPaused},
        {Player::PausedState, Player::BufferingMedia, Player::NoError, MediaControl::kPaused},
        {Player::StoppedState, Player::LoadedMedia, Player::NoError, MediaControl::kStopped},
        {Player::StoppedState, Player::EndOfMedia, Player::NoError, MediaControl::kMediaEnded},
        {Player::PlayingState, Player::InvalidMedia, Player::FormatError, MediaControl::kStopped},
        {Player::PlayingState, Player::BufferedMedia, Player::ResourceError, MediaControl::kStopped},
    };
    for (const Case& mapping : cases) {
        // On failure, the enum values are printed as integers so the failing row can be
        // identified.
        EXPECT_EQ(QtMediaControl::MapPlayState(mapping.state, mapping.status, mapping.error),
                  mapping.playState)
            << "state " << int(mapping.state) << ", status " << int(mapping.status) << ", error "
            << int(mapping.error);
    }
}

TEST_F(QtMediaControlTest, ThePlayerBarPlaysAGeneratedWaveToItsEnd) {
    const std::string path = WriteWave("tone.wav", 1.0);
    test::FakeHost host;
    PlayerBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, 140, PlayerBar::kHeight));
    // The bar takes ownership of the control through the unique_ptr.
    bar.SetControl(std::make_unique<QtMediaControl>());
    ASSERT_TRUE(bar.Open(FileAddress(path)));
    // Tick is called on each poll together with the event serving, before the state is read.
    ASSERT_TRUE(WaitFor([&bar] {
        bar.Tick();
        return bar.GetControl()->GetPlayState() == MediaControl::kPlaying;
    }));
    EXPECT_TRUE(bar.IsMediaActive());
    EXPECT_FALSE(bar.IsBusy());
    double duration = 0;
    ASSERT_TRUE(bar.GetDuration(duration));
    // The file holds exactly 1.0 s of samples, and 0.05 s is allowed for the backend's rounding.
    EXPECT_NEAR(duration, 1.0, 0.05);
    ASSERT_TRUE(WaitFor([&bar] {
        bar.Tick();
        return bar.GetControl()->GetPlayState() == MediaControl::kMediaEnded;
    }));
    // Once the media has ended, the bar no longer counts it as active.
    EXPECT_FALSE(bar.IsMediaActive());
    EXPECT_TRUE(bar.Close());
}

TEST_F(QtMediaControlTest, AStreamFromTheLoopbackServerPlays) {
    LoopbackServer server;
    // Half a second keeps the streamed test short. On failure, the state and the control's error
    // text are printed.
    server.ServeBytes("/tone.wav", MakeWave(0.5), "audio/wav");
    QtMediaControl control;
    ASSERT_TRUE(control.SetUrl(ToUtf16(server.Url("/tone.wav"))));
    EXPECT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kMediaEnded; }))
        << "play state " << control.GetPlayState() << ": " << ToUtf8(control.GetErrorText());
}

TEST_F(QtMediaControlTest, PauseSeekAndASeekPastTheEnd) {
    // Three seconds leaves room to pause and seek to 1.5 s well before the end.
    const std::string path = WriteWave("long.wav", 3.0);
    QtMediaControl control;
    ASSERT_TRUE(control.SetUrl(FileAddress(path)));
    ASSERT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kPlaying; }));
    ASSERT_TRUE(control.Pause());
    ASSERT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kPaused; }));
    ASSERT_TRUE(control.SetCurrentPosition(1.5));
    double position = 0;
    ASSERT_TRUE(
        WaitFor([&] { return control.GetCurrentPosition(position) && std::abs(position - 1.5) < 0.1; }));
    std::u16string text;
    ASSERT_TRUE(control.GetCurrentPositionString(text));
    // A position near 1.5 s is shown as minutes and whole seconds.
    EXPECT_EQ(text, u"00:01");
    // Past the end: held to the end, and playing on finishes at once.
    ASSERT_TRUE(control.SetCurrentPosition(500));
    ASSERT_TRUE(control.GetCurrentPosition(position));
    // 3.05 leaves a small margin above the 3.0 s duration for backend rounding.
    EXPECT_LE(position, 3.05);
    ASSERT_TRUE(control.Play());
    EXPECT_TRUE(WaitFor([&control] {
        const int state = control.GetPlayState();
        // Either end state counts as finished here.
        return state == MediaControl::kMediaEnded || state == MediaControl::kStopped;
    }));
}

TEST_F(QtMediaControlTest, APositionAskedForBeforeLoadingIsTakenOnceLoaded) {
    const std::string path = WriteWave("resume.wav", 3.0);
    QtMediaControl control;
    ASSERT_TRUE(control.SetUrl(FileAddress(path)));
    // The request is accepted before the medium has loaded. The control holds on to it until
    // seeking is possible.
    ASSERT_TRUE(control.SetCurrentPosition(2.0));
    ASSERT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kPlaying; }));
    // Until the medium can seek, the control reports the position asked for; the first position
    // that differs is the player's own, and it plays on from there.
    double position = 0;
    // The exact comparison relies on the control returning precisely 2.0 until the player reports
    // a position of its own.
    ASSERT_TRUE(WaitFor([&] { return control.GetCurrentPosition(position) && position != 2.0; }));
    // A position above 2.0 shows that the held seek was applied, rather than playback starting
    // from zero.
    EXPECT_GT(position, 2.0);
    EXPECT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kMediaEnded; }));
}

TEST_F(QtMediaControlTest, AFileThatIsNotAudioEndsStoppedAndInactive) {
    const std::string path = directory_.Path() + "episode.mp3";
    // The file has an audio extension but HTML content, so the backend has to fail on its
    // contents.
    WriteFileAtomically(path, "<html>This is not an MP3 file at all.</html>");
    test::FakeHost host;
    PlayerBar bar;
    ASSERT_TRUE(bar.Create(&host, nullptr, 140, PlayerBar::kHeight));
    bar.SetControl(std::make_unique<QtMediaControl>());
    ASSERT_TRUE(bar.Open(FileAddress(path)));
    EXPECT_TRUE(WaitFor([&bar] {
        bar.Tick();
        return bar.GetControl()->GetPlayState() == MediaControl::kStopped;
    }));
    EXPECT_FALSE(bar.IsMediaActive());
    double duration = 0;
    // Media that failed to load reports no duration.
    EXPECT_FALSE(bar.GetDuration(duration));
    EXPECT_FALSE(bar.IsBusy());
}

TEST_F(QtMediaControlTest, APodcastDeletedWhilePlayingEndsWithoutHarm) {
    const std::string path = WriteWave("deleted.wav", 2.0);
    QtMediaControl control;
    ASSERT_TRUE(control.SetUrl(FileAddress(path)));
    ASSERT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kPlaying; }));
    // The file is removed mid-playback. std::remove returns 0 on success.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_TRUE(WaitFor([&control] {
        const int state = control.GetPlayState();
        return state == MediaControl::kMediaEnded || state == MediaControl::kStopped;
    }));
    // Opening it again fails quietly.
    ASSERT_TRUE(control.SetUrl(FileAddress(path)));
    EXPECT_TRUE(WaitFor([&control] { return control.GetPlayState() == MediaControl::kStopped; }));
    EXPECT_TRUE(control.Close());
}

// A plain TEST, so these checks run even without a WAV decoder.
TEST(QtMediaControlSettingsTest, VolumeMuteAndTheAddressesItRefuses) {
    QtMediaControl control;
    ASSERT_TRUE(control.SetVolume(33));
    int volume = 0;
    ASSERT_TRUE(control.GetVolume(volume));
    EXPECT_EQ(volume, 33);
    // 33 is accepted and 101 is refused, so 100 is the highest volume accepted.
    EXPECT_FALSE(control.SetVolume(101));
    ASSERT_TRUE(control.SetMute(true));
    bool muted = false;
    ASSERT_TRUE(control.GetMute(muted));
    EXPECT_TRUE(muted);
    EXPECT_TRUE(control.IsAvailable(u"Volume"));
    EXPECT_FALSE(control.IsAvailable(u"Balance"));
    for (const std::u16string url :
         {u"ftp://host/a.mp3", u"javascript:alert(1)", u"", u"smb://share/a.mp3"}) {
        EXPECT_FALSE(control.SetUrl(url)) << ToUtf8(url);
    }
    // Refused addresses leave the control as if nothing had been set.
    EXPECT_EQ(control.GetPlayState(), MediaControl::kUndefined);
    // Nothing loaded: no position, no duration, nothing to pause.
    double seconds = 0;
    EXPECT_FALSE(control.GetCurrentPosition(seconds));
    EXPECT_FALSE(control.GetDuration(seconds));
    EXPECT_FALSE(control.Pause());
}

} // namespace
} // namespace quillan
