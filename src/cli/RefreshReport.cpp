/*
 * Counts fetched and failed channels for the refresh command and shows progress on the error
 * stream: a bar redrawn in place on a terminal, otherwise one line per channel as its fetch ends.
 */
#include "cli/RefreshReport.h"

#include "cli/ChannelArgument.h"
#include "config/Locale.h"
#include "platform/Utf.h"

#include <ostream>
#include <string>

namespace quillan::cli {

namespace {

constexpr size_t kBarWidth = 30;

} // namespace

void RefreshReport::ChannelRefreshEnded(RssChannelObject& channel, bool fetched) {
    if (fetched) {
        ++fetched_;
    } else {
        failed_.push_back(&channel);
    }
    if (!terminal_) {
        err_ << (fetched ? "fetched " : "failed ") << DescribeChannel(channel) << '\n';
    }
}

void RefreshReport::ShowRefreshProgress(uint32_t position, uint32_t maximum) {
    // A zero maximum is ignored, keeping the previous position and maximum.
    if (maximum == 0) {
        return;
    }
    position_ = position;
    maximum_ = maximum;
    if (terminal_) {
        DrawBar();
    }
}

void RefreshReport::ShowConnectionError(uint32_t localeTextId) {
    // The bar is cleared first so the error stands on its own line, then redrawn on a terminal.
    ClearBar();
    err_ << "quillan-cli: " << ToUtf8(GetLocaleText(localeTextId, kGeneralDisplay, kLocaleMessages)) << '\n';
    if (terminal_) {
        DrawBar();
    }
}

void RefreshReport::Finish() {
    if (barShown_) {
        err_ << '\n';
        barShown_ = false;
    }
}

void RefreshReport::DrawBar() {
    // The position is clamped to the maximum so the bar never overflows; for example, 7 of 20
    // fills 30*7/20 = 10 of the 30 cells.
    const size_t filled = maximum_ == 0 ? 0 : kBarWidth * std::min(position_, maximum_) / maximum_;
    err_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] " << position_
         << '/' << maximum_ << " channels" << std::flush;
    barShown_ = true;
}

void RefreshReport::ClearBar() {
    if (barShown_) {
        // Spaces wider than the bar plus its counter text overwrite the line, and the cursor
        // returns to the line start.
        err_ << '\r' << std::string(kBarWidth + 32, ' ') << '\r';
        barShown_ = false;
    }
}

} // namespace quillan::cli
