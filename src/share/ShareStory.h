#pragma once

#include <cstdint>
#include <string>

namespace quillan {

class ContactChooser;
class MailStores;
class RssChannelObject;
class RssNewsObject;

// How a share by e-mail ended. The GUI shows the locale message GetShareMessageNumber names in an
// error box titled with the program's name; a cancelled choice shows nothing.
enum class ShareResult {
    kSent,             // composed, and submitted when the account has a server
    kCancelled,        // nobody was chosen
    kNoContactAddress, // message 54: the chosen contact has no e-mail address
    kStoreFailed,      // message 55: no such account, or the message could not be composed or sent
};

inline constexpr unsigned kTextContactNotFound = 54;    // "Unable to find and select contact!"
inline constexpr unsigned kTextMessageStoreFailed = 55; // "Unable to open message store!"

// The locale message for the result; 0 for none.
unsigned GetShareMessageNumber(ShareResult result);

// The subject and body of a shared story.
struct SharedStoryText {
    std::u16string subject;
    std::u16string body;
};

// What a shared story says. An ordinary story: its title, and its link as the body. A forecast
// (a weather entry of the weather channel): the channel's title and the weather display's title as
// the subject, and the day, the high and low temperatures with their unit and the day's short
// prediction as the body. Both bodies end with a line feed, "---", a line feed, locale text 56, a
// line feed and locale text 57.
SharedStoryText ComposeSharedStory(const RssNewsObject& story, const RssChannelObject& channel);

// Shares the story by e-mail: the chooser picks the recipient, the account of `emailIndex` is
// opened, and the story's message is composed there and submitted. The reason of a failure goes
// to `detail` when given.
ShareResult ShareByEmail(ContactChooser& chooser, const MailStores& stores, uint32_t emailIndex,
                         const RssNewsObject& story, const RssChannelObject& channel,
                         std::string* detail = nullptr);

} // namespace quillan
