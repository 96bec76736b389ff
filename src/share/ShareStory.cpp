/*
 * Turns a news entry into an e-mail and sends it. ComposeSharedStory picks the subject and body.
 * ShareByEmail asks the chooser for a recipient, opens the selected store and sends the message
 * there. It maps each outcome to a ShareResult, which GetShareMessageNumber turns into a locale
 * message number.
 */
#include "share/ShareStory.h"

#include "config/DeploymentSettings.h"
#include "config/HeadlineText.h"
#include "config/Locale.h"
#include "model/RssChannelObject.h"
#include "model/WeatherObject.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"
#include "share/AddressBook.h"
#include "share/MessageStore.h"

namespace quillan {

namespace {

// Locale texts of a shared story.
constexpr unsigned kTextSentBy = 56;
constexpr unsigned kTextGetYourOwn = 57;
constexpr unsigned kWeatherDisplay = 257;

bool IsWeatherChannel(const RssChannelObject& channel) {
    const std::string base = DeploymentSettings::Current().GetWeatherBaseUrl();
    // An empty configured weather base URL means no channel counts as weather. Otherwise the
    // channel's link has to start with that URL, ignoring ASCII case.
    return !base.empty() && StartsWithIgnoringAsciiCase(channel.GetLink(), ToUtf16(base));
}

// For example, day name "Monday", temperatures "20" and "12" in Celsius and prediction "Rain" give
// "Monday - 20/12(°C) - Rain".
std::u16string ForecastBody(const WeatherObject& forecast) {
    std::u16string body = GetForecastDayName(forecast.GetDayNumber());
    body += u" - ";
    body += forecast.GetTemperature(0);
    body += u"/";
    body += forecast.GetTemperature(1);
    body += u"(\u00B0";
    body += forecast.GetFahrenheit() ? u"F" : u"C";
    body += u") - ";
    body += forecast.GetShortPrediction(0);
    return body;
}

} // namespace

unsigned GetShareMessageNumber(ShareResult result) {
    switch (result) {
    case ShareResult::kNoContactAddress:
        return kTextContactNotFound;
    case ShareResult::kStoreFailed:
        return kTextMessageStoreFailed;
    case ShareResult::kSent:
    case ShareResult::kCancelled:
        break;
    }
    return 0;
}

SharedStoryText ComposeSharedStory(const RssNewsObject& story, const RssChannelObject& channel) {
    SharedStoryText text;
    const auto* forecast = dynamic_cast<const WeatherObject*>(&story);
    // Both tests must hold: a weather entry on any other channel is shared as an ordinary story.
    if (forecast && IsWeatherChannel(channel)) {
        text.subject = channel.GetName() + u" " + GetLocaleText(0, kWeatherDisplay);
        text.body = ForecastBody(*forecast);
    } else {
        text.subject = story.GetName();
        text.body = story.GetLink();
    }
    text.body += u"\n---\n";
    text.body += GetLocaleText(kTextSentBy);
    text.body += u"\n";
    text.body += GetLocaleText(kTextGetYourOwn);
    return text;
}

ShareResult ShareByEmail(ContactChooser& chooser, const MailStores& stores, uint32_t emailIndex,
                         const RssNewsObject& story, const RssChannelObject& channel, std::string* detail) {
    std::u16string address;
    switch (chooser.ChooseContact(address)) {
    case kContactCancelled:
        return ShareResult::kCancelled;
    case kContactWithoutEmail:
        return ShareResult::kNoContactAddress;
    case kContactChosen:
        break;
    }
    MessageStore store;
    const SharedStoryText text = ComposeSharedStory(story, channel);
    // A failed Open skips SendMail, and either failure gives kStoreFailed with the store's last
    // error as detail. Cc, Bcc and attachments stay empty, and submission is requested.
    if (!store.Open(stores, emailIndex) ||
        !store.SendMail(address, u"", u"", text.subject, text.body, u"", true)) {
        if (detail) {
            *detail = store.GetLastError();
        }
        return ShareResult::kStoreFailed;
    }
    return ShareResult::kSent;
}

} // namespace quillan
