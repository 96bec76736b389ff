// Loading and saving the channel store file of a large subscription list: ChannelStoreLoader
// against a raw Expat pass over the same file whose handlers only count.
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "xml/ExpatParser.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <expat.h>
#include <memory>
#include <string>

namespace quillan {

namespace {

constexpr int kChannels = 16384;
// Each folder holds 256 channels, so the 16,384 channels fill 64 folders.
constexpr int kChannelsPerFolder = 256;
// Marks 0, 3, …, 198 are set, which is 67 of the 200 per channel.
constexpr uint32_t kReadMarks = 200;

// A store file of 16,384 channels in folders below the news folder, each with 200 read marks of
// which every third is set, written once per process.
class StoreFile {
public:
    // Builds the store in a fresh directory that mkdtemp names under /tmp, saves it there, and
    // records the file's size for the byte rates.
    StoreFile() {
        char pattern[] = "/tmp/quillan-bench-XXXXXX";
        directory_ = std::string(mkdtemp(pattern)) + "/";
        path_ = directory_ + "MyChannels.xml";
        RssChannelStore store;
        store.BuildDefaultSkeleton();
        RssTreeNode& news = *store.FindReservedFolder(u"~!NEWS");
        RssTreeNode* folder = nullptr;
        for (int index = 0; index < kChannels; ++index) {
            // Index 0 opens the first folder, so folder is set before any AddChannel. The letter
            // is index / 1024, so four folders in a row share a name: indices 0 to 1023 give 'A'
            // and 1024 gives 'B'.
            if (index % kChannelsPerFolder == 0) {
                auto object =
                    std::make_unique<RssObject>(u"Folder " + std::u16string(1, u'A' + index / 1024));
                folder = &news.AddChild(std::make_unique<RssTreeNode>(std::move(object)));
            }
            // The five digits repeat index % 10 (index 12 gives "Channel number 22222"), so names
            // repeat every ten channels. The '&' and '<' in the description make saving escape
            // them.
            auto channel = std::make_unique<RssChannelObject>(
                u"Channel number " + std::u16string(5, u'0' + index % 10),
                u"http://example.com/feeds/rss.xml", u"A channel & its <description>");
            // Ids run from 1 to 16,384.
            channel->SetId(static_cast<uint32_t>(index + 1));
            channel->SetFlags(0x20);
            channel->SetTimestampText(u"2008-05-01T10:20:30");
            channel->SetItemCount(kReadMarks);
            for (uint32_t item = 0; item < kReadMarks; item += 3) {
                channel->MarkItemRead(item);
            }
            store.AddChannel(*folder, std::move(channel));
        }
        store.SaveToFile(path_);
        // An unreadable file counts as 0 bytes, and then the byte rates read zero.
        size_ = ReadWholeFile(path_).value_or("").size();
    }
    // Removes the whole directory, along with the Saved.xml that SaveChannelStore writes.
    ~StoreFile() { DeleteTree(directory_); }

    const std::string& GetPath() const { return path_; }
    const std::string& GetDirectory() const { return directory_; }
    size_t GetSize() const { return size_; }

private:
    std::string directory_;
    std::string path_;
    size_t size_ = 0;
};

const StoreFile& GetStoreFile() {
    // Built on the first call, outside any timed loop, once per process, and shared by all three
    // benchmarks.
    static const StoreFile file;
    return file;
}

struct Counts {
    size_t elements = 0;
    size_t attributes = 0;
    size_t characters = 0;
};

void XMLCALL CountStart(void* data, const XML_Char*, const XML_Char** attributes) {
    auto& counts = *static_cast<Counts*>(data);
    ++counts.elements;
    // Expat passes a null-terminated array of name and value pairs, so stepping by 2 counts one
    // per attribute.
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        ++counts.attributes;
    }
}

void XMLCALL CountEnd(void* data, const XML_Char*) {
    // End tags count too, so elements ends at twice the number of elements.
    ++static_cast<Counts*>(data)->elements;
}

void XMLCALL CountCharacters(void* data, const XML_Char*, int length) {
    // Expat may split one run of text over several calls; adding lengths gives the total.
    static_cast<Counts*>(data)->characters += static_cast<size_t>(length);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Expat alone, reading the file in the same 4096-byte chunks the loader reads.
void RawExpatPass(benchmark::State& state) {
    const StoreFile& file = GetStoreFile();
    char buffer[4096];
    for (auto _ : state) {
        ExpatParser parser = ExpatParser::Create();
        Counts counts;
        XML_SetUserData(parser.Get(), &counts);
        XML_SetElementHandler(parser.Get(), CountStart, CountEnd);
        XML_SetCharacterDataHandler(parser.Get(), CountCharacters);
        const std::unique_ptr<std::FILE, FileCloser> input(std::fopen(file.GetPath().c_str(), "rb"));
        for (;;) {
            const size_t count = std::fread(buffer, 1, sizeof buffer, input.get());
            // A short read marks the last chunk. A file whose size is an exact multiple of 4096
            // ends with a read of zero bytes passed as final.
            const bool isFinal = count < sizeof buffer;
            if (XML_Parse(parser.Get(), buffer, static_cast<int>(count), isFinal) != XML_STATUS_OK) {
                state.SkipWithError("the store file does not parse");
                break;
            }
            if (isFinal) {
                break;
            }
        }
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.GetSize()));
}
BENCHMARK(RawExpatPass)->Unit(benchmark::kMillisecond);

void LoadChannelStore(benchmark::State& state) {
    const StoreFile& file = GetStoreFile();
    for (auto _ : state) {
        RssChannelStore store;
        // The count check makes a load that stops early count as a failure, not as a fast run.
        if (!store.LoadFromFile(file.GetPath()) || store.GetChannels().size() != kChannels) {
            state.SkipWithError("the store file does not load");
            break;
        }
        benchmark::DoNotOptimize(store.GetRoot());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.GetSize()));
}
BENCHMARK(LoadChannelStore)->Unit(benchmark::kMillisecond);

// Writing the whole file, flushed to the disk and renamed over the old one.
void SaveChannelStore(benchmark::State& state) {
    const StoreFile& file = GetStoreFile();
    RssChannelStore store;
    // Loaded once outside the loop, so only saving is timed. Each iteration writes Saved.xml over
    // the one before.
    store.LoadFromFile(file.GetPath());
    const std::string path = file.GetDirectory() + "Saved.xml";
    for (auto _ : state) {
        if (!store.SaveToFile(path)) {
            state.SkipWithError("the store file cannot be saved");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.GetSize()));
}
BENCHMARK(SaveChannelStore)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace quillan
