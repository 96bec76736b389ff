#pragma once

#include <cstdint>
#include <string>

namespace quillan {

// The numbers of the messages the update thread sends to the window.
namespace UpdateMessage {
inline constexpr uint32_t kUpdateOffer = 10024; // WM_UPDATE_OFFER, sent: wParam an UpdateOffer*, lParam 0
inline constexpr uint32_t kUpdateDone = 10025;  // WM_UPDATE_DONE, posted: wParam 1 downloaded, 0 failed
} // namespace UpdateMessage

// A newer version the maker offers, handed to the window with kUpdateOffer. It lives on the update
// thread's stack, so the message is sent and the window answers in `accept`.
struct UpdateOffer {
    std::u16string version;
    // Written by the window: whether the package should be downloaded.
    bool accept = false;
};

} // namespace quillan
