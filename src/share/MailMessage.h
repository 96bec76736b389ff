#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// What a message is made of, before it is composed. Addresses are "address" or
// "Display Name <address>" in UTF-8; the address itself must be ASCII.
struct OutgoingMail {
    std::string from;
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::u16string subject;
    // Lines end with a line feed (a CR LF or a lone CR counts as one).
    std::u16string body;
    // Files sent along, each as one part named after its file name.
    std::vector<std::string> attachmentPaths;
    std::time_t date = 0;
    // With its angle brackets.
    std::string messageId;
};

// Composes the message as RFC 5322 and MIME have it, lines ending in CR LF: Date (local time with
// its offset), From, To, Cc, Subject, Message-ID, MIME-Version, then the body as UTF-8 text (7bit
// when it is ASCII with short lines, else quoted-printable). Attachments make it multipart/mixed,
// each file a base64 part read in blocks of 512 bytes. Header texts that are not ASCII are written
// as RFC 2047 encoded words. False, with the reason in `error`, when an address is not one or an
// attachment cannot be read.
bool ComposeMessage(const OutgoingMail& mail, std::string& message, std::string& error);

// The address of an address text: what is between '<' and '>', else the whole text trimmed.
std::string GetAddressPart(std::string_view addressText);

// Whether the address (without display name or brackets) can stand in a header and an SMTP
// command: printable ASCII without blanks, brackets or separators, with an '@' in it.
bool IsSendableAddress(std::string_view address);

// "Sun, 13 Dec 2026 07:29:58 +0100": the time in the local time zone.
std::string FormatMailDate(std::time_t time);

// A new message identifier "<seconds.random@domain>", the domain taken from the From address.
std::string MakeMessageId(std::string_view fromAddress, std::time_t date);

// The header text as it stands when it is ASCII, else as RFC 2047 "B" encoded words of UTF-8
// (each at most 75 characters, whole characters only), separated by blanks.
std::string EncodeHeaderText(std::string_view utf8);

// Quoted-printable (RFC 2045) of text whose lines end in CR LF, lines at most 76 characters.
std::string EncodeQuotedPrintable(std::string_view text);

} // namespace quillan
