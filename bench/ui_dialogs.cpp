// The time from a menu command to its dialog on screen: each settings page and creation dialog made
// (settings read, lists filled, texts looked up) and drawn once, offscreen.
#include "UiBenchmarkSupport.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/AboutDialog.h"
#include "ui/AddChannelDialog.h"
#include "ui/AddFolderDialog.h"
#include "ui/EmailPage.h"
#include "ui/FiltersPage.h"
#include "ui/GeneralPage.h"
#include "ui/LanguagePage.h"
#include "ui/PodcastPage.h"
#include "ui/StoragePage.h"
#include "ui/SystemFonts.h"
#include "ui/WeatherChannelDialog.h"
#include "ui/WeatherPage.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using quillan::DialogFrame;

// The application, the locale and a home with its settings, made once for every benchmark.
struct Environment {
    // Builds the shared setup in an order that matters: the application and locale come first so
    // that pages can look up texts, then a private temporary home, then the settings kept in it,
    // and finally the tree and deployment that the creation dialogs read.
    Environment() {
        quillan::bench::EnsureApplication<QApplication>("bench_ui_dialogs");
        quillan::LoadLocale(quillan::GetDataFilePath("Locale.xml"));
        // mkdtemp overwrites the trailing XXXXXX of this writable array in place with a unique
        // directory name and creates that directory.
        char pattern[] = "/tmp/quillan-bench-dialogs-XXXXXX";
        // The trailing slash lets paths be formed by plain appending, so the content path becomes
        // home + "Content/".
        home = std::string(mkdtemp(pattern)) + "/";
        settings = std::make_unique<quillan::Settings>(home);
        quillan::SetContentPath(*settings, home + "Content/");
        store.BuildDefaultSkeleton();
        // A guide of 100 folders in the news folder, the lists the creation dialogs fill.
        quillan::RssTreeNode* news = store.FindReservedFolder(quillan::ReservedFolders::kNews);
        // Folder names repeat every 26 entries. Index 27 gives 27 % 26 = 1, so its name is "Folder
        // B". Letters A to V each appear four times and W to Z three times, so the lists get
        // duplicate names.
        for (int index = 0; index < 100; ++index) {
            news->AddChild(std::make_unique<quillan::RssTreeNode>(std::make_unique<quillan::RssObject>(
                u"Folder " + std::u16string(1, char16_t(u'A' + index % 26)))));
        }
        // The host sits under .invalid, a top-level name reserved so that it never resolves, and
        // the weather dialog only ever sees this setting.
        deployment.SetWeatherHost("weather.example.invalid");
    }
    // Runs at static destruction, after every benchmark has finished, and deletes the temporary
    // home together with whatever the pages wrote into it.
    ~Environment() { std::filesystem::remove_all(home); }

    std::string home;
    // Held by pointer because it can only be built once home is known, inside the constructor
    // body.
    std::unique_ptr<quillan::Settings> settings;
    quillan::RssChannelStore store;
    quillan::DeploymentSettings deployment;
};

// The function-local static is built on its first call. OpenPage makes that call before its timed
// loop, so the setup cost is never measured.
Environment& GetEnvironment() {
    static Environment environment;
    return environment;
}

// Makes the page and draws it as it would first show; the page goes when the iteration ends.
void OpenPage(benchmark::State& state,
              const std::function<std::unique_ptr<DialogFrame>(Environment&)>& make) {
    Environment& environment = GetEnvironment();
    for (auto _ : state) {
        // The page is destroyed when each iteration ends, so its teardown counts in the timing
        // along with its construction.
        const std::unique_ptr<DialogFrame> page = make(environment);
        // grab paints the widget into a pixmap without showing it on screen, which is the first
        // draw this benchmark measures.
        const QPixmap drawn = page->grab();
        // Using the pixmap's cache key keeps the compiler from discarding the grab.
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
}

void BM_OpenAbout(benchmark::State& state) {
    // The About dialog is the only page here that reads nothing from the environment.
    OpenPage(state, [](Environment&) { return std::make_unique<quillan::AboutDialog>(nullptr); });
}
void BM_OpenGeneral(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::GeneralPage>(*environment.settings, nullptr, nullptr);
    });
}
void BM_OpenPodcast(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::PodcastPage>(*environment.settings, nullptr, nullptr);
    });
}
void BM_OpenFilters(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::FiltersPage>(*environment.settings, nullptr);
    });
}
void BM_OpenWeather(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::WeatherPage>(*environment.settings, nullptr);
    });
}
void BM_OpenEmail(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        // The mail account names are looked up in the home on every iteration, so that lookup is
        // part of the measured opening cost.
        return std::make_unique<quillan::EmailPage>(*environment.settings,
                                                    quillan::GetMailAccountNames(environment.home), nullptr);
    });
}
void BM_OpenLanguage(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        // The language list is also fetched afresh on each iteration.
        return std::make_unique<quillan::LanguagePage>(*environment.settings, quillan::GetLanguages(),
                                                       nullptr);
    });
}
void BM_OpenStorage(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        // Empty hooks, so the page is built with none of its callbacks set.
        return std::make_unique<quillan::StoragePage>(*environment.settings, environment.store,
                                                      quillan::GetContentLocations(),
                                                      quillan::StoragePage::Hooks{}, nullptr);
    });
}
void BM_OpenAddFolder(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::AddFolderDialog>(environment.store, nullptr, nullptr);
    });
}
void BM_OpenAddChannel(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        return std::make_unique<quillan::AddChannelDialog>(environment.store, nullptr, nullptr);
    });
}
void BM_OpenAddWeather(benchmark::State& state) {
    OpenPage(state, [](Environment& environment) {
        // The dialog receives both the folder tree and the deployment that carries the weather
        // host set above.
        return std::make_unique<quillan::WeatherChannelDialog>(environment.store, environment.deployment,
                                                               nullptr, nullptr);
    });
}

} // namespace

// Results are given in milliseconds, because each iteration builds and paints a whole page.
BENCHMARK(BM_OpenAbout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPodcast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWeather)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEmail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLanguage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStorage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAddFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAddChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAddWeather)->Unit(benchmark::kMillisecond);
