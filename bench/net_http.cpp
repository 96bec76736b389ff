// The HTTP client against the loopback server of the tests, in one process: a 200 MB download
// with FileDownloadRequest beside `curl -o` of the same URL (and `curl -o` followed by an fsync,
// which is what the download's atomic replacement does as well), with the peak memory of the
// process; then 1,000 small requests one after another and 1,000 with 32 in flight, counting the
// threads and descriptors of the process before and after. The download's file lies in $TMPDIR
// (else /tmp).
#include "net/FileDownloadRequest.h"
#include "net/HttpRequest.h"
#include "net/HttpThreads.h"
#include "platform/Utf.h"
#include "support/LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// posix_spawnp in RunCurl hands this process's environment to the curl child.
extern char** environ;

namespace {

// 200 × 2^20 = 209,715,200 bytes: Setup writes it as 200 blocks of 1 MiB, and the download is
// judged failed unless its file has exactly this size.
constexpr size_t kDownloadSize = 200u << 20;
constexpr int kSmallRequests = 1000;
// Also sizes the server: Options gives it kInFlight + 8 = 40 threads, so all 32 concurrent
// requests can be answered at once.
constexpr int kInFlight = 32;

// A GET whose answer stays in memory.
class GetRequest : public quillan::HttpRequest {
public:
    // Cancel runs while the HttpRequest part is still whole, so a GetRequest dropped during an
    // exchange is cancelled before it goes.
    ~GetRequest() override { Cancel(); }
    // Returns only whether the exchange started; callers learn that it ended by polling IsRunning.
    bool Fetch(const std::string& url) {
        PrepareExchange(quillan::ToUtf16(url), {});
        return Start();
    }
    // A GET sends no body, so there is no content type and no multipart form.
    std::u16string GetContentType() const override { return {}; }
    bool IsMultipart() const override { return false; }
    std::u16string GetVerb() const override { return u"GET"; }
};

// The server, a scratch directory and the file it serves, made once.
struct Setup {
    Setup() : server(Options()) {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp; the process id in the name keeps two
        // benchmark processes out of each other's directory.
        directory = std::filesystem::path(base && *base ? base : "/tmp") /
                    ("quillan-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory);
        const std::string source = (directory / "source.bin").string();
        std::ofstream file(source, std::ios::binary);
        std::string block(1u << 20, '\0');
        // The same fixed-seed xorshift generator as the Tiger benchmark, so every run serves
        // identical bytes.
        uint32_t value = 2463534242u;
        for (size_t written = 0; written < kDownloadSize; written += block.size()) {
            for (char& byte : block) {
                value ^= value << 13;
                value ^= value >> 17;
                value ^= value << 5;
                byte = static_cast<char>(value);
            }
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        // Closed before ServeFile so every byte is flushed to the file the server reads.
        file.close();
        server.ServeFile("/large.bin", source);
        // SmallRequests counts a request as failed unless its answer is exactly these 2,000 bytes.
        server.ServeBytes("/small.xml", std::string(2000, 'x'), "text/xml");
    }
    // The static Setup is destroyed at exit, which removes the source file and both download
    // targets with it.
    ~Setup() { std::filesystem::remove_all(directory); }

    static quillan::test::LoopbackServer::Options Options() {
        quillan::test::LoopbackServer::Options options;
        options.threads = kInFlight + 8;
        return options;
    }

    quillan::test::LoopbackServer server;
    std::filesystem::path directory;
};

// Built on the first call, before any timed loop, so the 200 MB file is written once per process
// and never timed.
Setup& GetSetup() {
    static Setup setup;
    return setup;
}

void WaitUntilDone(const quillan::HttpRequest& request) {
    while (request.IsRunning()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// On Linux ru_maxrss is in kilobytes; the counters divide by 1024 for megabytes.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Counting /proc/self/task and /proc/self/fd gives threads and open descriptors; the iterator's
// own descriptor is open in both counts, so it cancels out of the differences.
size_t CountEntries(const char* directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

bool RunCurl(const std::string& url, const std::string& target) {
    std::vector<std::string> arguments = {"curl", "-s", "-o", target, url};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Success means curl exited normally with status 0; a failed spawn also reports false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void SyncFile(const std::string& path) {
    // Opened read-only only to have a descriptor for fsync, matching the flush the download's
    // atomic replacement makes.
    const int descriptor = open(path.c_str(), O_RDONLY);
    fsync(descriptor);
    close(descriptor);
}

void FileDownloadRequest200MB(benchmark::State& state) {
    Setup& setup = GetSetup();
    const std::string target = (setup.directory / "download.bin").string();
    // The peak never falls, so growth is what the loop pushed above the earlier peak: 50,000 KB
    // before and 80,720 KB after give 30 MB.
    const long peakBefore = PeakResidentKilobytes();
    for (auto _ : state) {
        quillan::FileDownloadRequest request;
        request.FetchToFile(quillan::ToUtf16(setup.server.Url("/large.bin")), {}, target);
        WaitUntilDone(request);
        if (!request.Succeeded() || std::filesystem::file_size(target) != kDownloadSize) {
            state.SkipWithError("the download failed");
            // break ends the loop early, but the byte count below still uses the iterations that
            // ran.
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDownloadSize));
    state.counters["peak_rss_MB"] = static_cast<double>(PeakResidentKilobytes()) / 1024;
    state.counters["peak_rss_growth_MB"] = static_cast<double>(PeakResidentKilobytes() - peakBefore) / 1024;
}

void CurlCommand200MB(benchmark::State& state, bool sync) {
    Setup& setup = GetSetup();
    const std::string target = (setup.directory / "curl.bin").string();
    for (auto _ : state) {
        if (!RunCurl(setup.server.Url("/large.bin"), target)) {
            state.SkipWithError("curl failed");
            break;
        }
        if (sync) {
            SyncFile(target);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDownloadSize));
}

void CurlOutputCommand200MB(benchmark::State& state) {
    CurlCommand200MB(state, false);
}

void CurlOutputCommandThenFsync200MB(benchmark::State& state) {
    CurlCommand200MB(state, true);
}

// Runs kSmallRequests small GETs, at most inFlight at a time, and reports the threads and
// descriptors the process has more afterwards than before.
void SmallRequests(benchmark::State& state, int inFlight) {
    Setup& setup = GetSetup();
    const std::string url = setup.server.Url("/small.xml");
    {
        // The process-wide client and the server's threads exist before counting starts.
        GetRequest warmUp;
        warmUp.Fetch(url);
        WaitUntilDone(warmUp);
    }
    // Threads left from the warm-up are joined, bounded by ten seconds, so they are not in the
    // before counts.
    quillan::HttpThreads::Get().WaitUntilAllJoined(std::chrono::seconds(10));
    const size_t threadsBefore = CountEntries("/proc/self/task");
    const size_t descriptorsBefore = CountEntries("/proc/self/fd");
    int failures = 0;
    for (auto _ : state) {
        // Each pass reaps finished slots and refills empty ones while fewer than 1,000 have
        // started; with one slot the requests run strictly one after another, and in the last
        // passes only reaping happens.
        std::vector<std::unique_ptr<GetRequest>> slots(static_cast<size_t>(inFlight));
        int started = 0;
        int finished = 0;
        while (finished < kSmallRequests) {
            for (auto& slot : slots) {
                if (slot && !slot->IsRunning()) {
                    failures += slot->Succeeded() && slot->GetResponse().size() == 2000 ? 0 : 1;
                    ++finished;
                    slot.reset();
                }
                if (!slot && started < kSmallRequests) {
                    slot = std::make_unique<GetRequest>();
                    slot->Fetch(url);
                    ++started;
                }
            }
            // Polls every 100 µs rather than blocking on any single request.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    quillan::HttpThreads::Get().WaitUntilAllJoined(std::chrono::seconds(10));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSmallRequests);
    state.counters["failures"] = failures;
    // Doubles so that a process holding fewer threads or descriptors than before shows a negative
    // count.
    state.counters["threads_left"] = static_cast<double>(CountEntries("/proc/self/task")) - threadsBefore;
    state.counters["descriptors_left"] =
        static_cast<double>(CountEntries("/proc/self/fd")) - descriptorsBefore;
}

void SequentialSmallRequests(benchmark::State& state) {
    SmallRequests(state, 1);
}

void ConcurrentSmallRequests(benchmark::State& state) {
    SmallRequests(state, kInFlight);
}

} // namespace

// Real time, because the work runs on the client's threads, the server's threads and curl's
// process, none of which the main thread's CPU time would include.
BENCHMARK(FileDownloadRequest200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlOutputCommand200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CurlOutputCommandThenFsync200MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(SequentialSmallRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ConcurrentSmallRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
