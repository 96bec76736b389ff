#pragma once

#include "FakeHost.h"
#include "ui/CategoryView.h"
#include "ui/MainFrame.h"
#include "ui/SearchBox.h"
#include "ui/SearchableView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillan::test {

// A plain view that fills itself with one colour, holds a query and records the categories given
// to it.
class StubView : public Widget, public SearchableView, public CategoryView {
public:
    explicit StubView(Color color) : color_(color) {}

    void Paint(Canvas& canvas, const Rect&) override { canvas.Clear(color_); }
    bool Tick() override { return false; }
    void SetQuery(const std::u16string& text, bool descending, uint32_t) override {
        queryText = text;
        queryDescending = descending;
        ++queries;
    }
    bool HasQuery(const std::u16string& text, bool descending) const override {
        return text == queryText && descending == queryDescending;
    }
    void ShowCategory(RssTreeNode* folder) override { category = folder; }

    std::u16string queryText;
    bool queryDescending = false;
    int queries = 0;
    RssTreeNode* category = nullptr;

private:
    Color color_;
};

// What the frame told the window, in order: {message, first, second}; commands as {id, 0, 0}.
class RecordingListener : public MainFrameListener {
public:
    struct Note {
        uint32_t message;
        int first;
        int second;
        friend bool operator==(const Note&, const Note&) = default;
    };

    void OnSoftKeyChange(uint32_t first, uint32_t second) override {
        notes.push_back({6024, int(first), int(second)});
    }
    void OnViewChange(int newIndex, int oldIndex) override { notes.push_back({6025, newIndex, oldIndex}); }
    void OnCommand(uint32_t command) override { notes.push_back({command, 0, 0}); }

    std::vector<Note> notes;
};

class FakeSearchBox : public SearchBox {
public:
    void Show(const Rect& where) override {
        rect = where;
        shown = true;
    }
    void Hide() override { shown = false; }
    bool IsShown() const override { return shown; }
    void Move(const Rect& where) override { rect = where; }

    bool shown = false;
    Rect rect;
};

// A created frame with the five views registered and the Home view shown.
struct FrameFixture {
    // The views' colours, one per view, so that pixels tell which view shows where.
    static constexpr std::array<uint32_t, 5> kViewColors = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};

    explicit FrameFixture(int width = 240, int height = 320) {
        for (uint32_t color : kViewColors) {
            views.push_back(std::make_unique<StubView>(Color(color)));
        }
        created = frame.Create(&host, nullptr, width, height);
        if (!created) {
            return;
        }
        frame.SetActive(true);
        const Size size = frame.GetViewSize();
        for (const auto& view : views) {
            created = view->Create(&host, &frame, size.width, size.height) && created;
        }
        frame.SetListener(&listener);
        frame.SetSearchBox(&searchBox);
        frame.AddStandardViews(*views[0], *views[1], *views[2], *views[3], *views[4]);
        frame.ShowView(MainFrame::kHomeView, false);
        listener.notes.clear();
    }

    // Ticks as the animation timer does while something moves, 25 ms apart, until the slide ends;
    // returns the number of ticks (at most `limit`).
    int SlideToEnd(int limit = 1000) {
        int ticks = 0;
        while (frame.IsSliding() && ticks < limit) {
            host.now += 25;
            frame.Tick();
            ++ticks;
        }
        return ticks;
    }

    FakeHost host;
    MainFrame frame;
    std::vector<std::unique_ptr<StubView>> views;
    RecordingListener listener;
    FakeSearchBox searchBox;
    bool created = false;
};

} // namespace quillan::test
