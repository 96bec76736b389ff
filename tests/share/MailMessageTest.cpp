/*
 * Tests the outgoing mail composer: headers, the local-time Date line, encoded words for non-ASCII
 * headers, folding, quoted-printable bodies, multipart attachments and message ids. PlainMail
 * gives an all-ASCII message that each test changes, and Compose wraps ComposeMessage and reports
 * its error text. DecodeBase64 and Lines are small helpers that let the tests read back encoded
 * words, attachment data and line lengths.
 */
#include "share/MailMessage.h"

#include "platform/Files.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// 13 December 2026, 06:29:58 UTC.
constexpr std::time_t kDate = 1797143398;

// Every field is fixed, including the date and message id, so the composed text is exactly
// predictable; the body uses bare newlines to show they become CRLF.
OutgoingMail PlainMail() {
    OutgoingMail mail;
    mail.from = "Quillan Reader <reader@example.org>";
    mail.to = {"ada@example.org", "bob@example.org"};
    mail.subject = u"A story";
    mail.body = u"http://example.org/story/1\n---\nSent by Quillan! for Windows Mobile\nGet your own";
    mail.date = kDate;
    mail.messageId = "<1797143398.0123456789abcdef@example.org>";
    return mail;
}

std::string Compose(const OutgoingMail& mail) {
    std::string message;
    std::string error;
    EXPECT_TRUE(ComposeMessage(mail, message, error)) << error;
    return message;
}

// Gathers six bits per alphabet character and emits a byte whenever eight are available, skipping
// anything else such as '=' padding and line breaks. Example: "QQ" gives 16, then 16<<6|16 = 1040
// holding 12 bits; 4 bits remain, and 1040>>4 & 0xFF = 65 is the byte.
std::string DecodeBase64(std::string_view text) {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (const char character : text) {
        const size_t value = kAlphabet.find(character);
        if (value == std::string_view::npos) {
            continue;
        }
        bits = bits << 6 | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>(bits >> count & 0xFF));
        }
    }
    return bytes;
}

// Splits on CRLF only; a trailing CRLF adds no empty last line, because the loop stops once start
// reaches the end.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(MailMessageTest, ComposesAPlainMessageByteForByte) {
    // The Date header shows the instant in the zone set here, an hour ahead of UTC, and since all
    // the text is ASCII the body goes as 7bit with CRLF line ends.
    test::ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(Compose(PlainMail()), "Date: Sun, 13 Dec 2026 07:29:58 +0100\r\n"
                                    "From: Quillan Reader <reader@example.org>\r\n"
                                    "To: ada@example.org, bob@example.org\r\n"
                                    "Subject: A story\r\n"
                                    "Message-ID: <1797143398.0123456789abcdef@example.org>\r\n"
                                    "MIME-Version: 1.0\r\n"
                                    "Content-Type: text/plain; charset=UTF-8\r\n"
                                    "Content-Transfer-Encoding: 7bit\r\n"
                                    "\r\n"
                                    "http://example.org/story/1\r\n"
                                    "---\r\n"
                                    "Sent by Quillan! for Windows Mobile\r\n"
                                    "Get your own\r\n");
}

TEST(MailMessageTest, DatesCarryTheLocalOffset) {
    test::ScopedTimeZone zone("America/New_York");
    // In this zone the same instant falls five hours behind UTC, written as -0500.
    EXPECT_EQ(FormatMailDate(kDate), "Sun, 13 Dec 2026 01:29:58 -0500");
}

TEST(MailMessageTest, ANonAsciiSubjectAndDisplayNameAreEncodedWords) {
    OutgoingMail mail = PlainMail();
    mail.from = "J\xC3\xBCrgen M\xC3\xBCller <juergen@example.de>";
    mail.subject = u"Gr\u00FC\u00DFe aus K\u00F6ln";
    // Only the non-ASCII display name is encoded; the address in angle brackets stays as it is.
    const std::string message = Compose(mail);
    EXPECT_NE(message.find("\r\nSubject: =?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=\r\n"), std::string::npos)
        << message;
    EXPECT_NE(message.find("\r\nFrom: =?UTF-8?B?SsO8cmdlbiBNw7xsbGVy?= <juergen@example.de>\r\n"),
              std::string::npos)
        << message;
}

TEST(MailMessageTest, ALongEncodedSubjectIsFoldedIntoWholeCharacterWords) {
    std::u16string subject;
    for (int index = 0; index < 40; ++index) {
        subject += u"\u00E9\u20AC"; // two and three bytes of UTF-8
    }
    // The fifty bytes passed in mix two- and three-byte characters, so a word ending at a byte
    // limit could split one. The loop checks that each encoded word starts with a character's
    // first byte, stays within 75 characters, and that together the words give back all fifty
    // bytes.
    const std::string encoded = EncodeHeaderText(
        "\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC"
        "\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82"
        "\xAC");
    std::string decoded;
    size_t start = 0;
    while ((start = encoded.find("=?UTF-8?B?", start)) != std::string::npos) {
        const size_t end = encoded.find("?=", start + 10);
        ASSERT_NE(end, std::string::npos);
        // end + 2 - start spans the whole word, its =? and ?= markers included.
        EXPECT_LE(end + 2 - start, 75u);
        const std::string word = DecodeBase64(encoded.substr(start + 10, end - start - 10));
        // Every word starts on a whole character.
        EXPECT_NE(static_cast<unsigned char>(word[0]) & 0xC0, 0x80);
        decoded += word;
        start = end + 2;
    }
    EXPECT_EQ(decoded.size(), 50u);

    OutgoingMail mail = PlainMail();
    mail.subject = subject;
    // A whole message with such a subject must fold so that no line exceeds 78 characters.
    for (const std::string& line : Lines(Compose(mail))) {
        EXPECT_LE(line.size(), 78u) << line;
    }
}

TEST(MailMessageTest, LineBreaksInTheSubjectCannotStartAHeader) {
    OutgoingMail mail = PlainMail();
    mail.subject = u"Title\r\nBcc: victim@example.org";
    const std::string message = Compose(mail);
    // The CR and the LF each become a space, so the Bcc text stays inside the Subject line.
    EXPECT_NE(message.find("\r\nSubject: Title  Bcc: victim@example.org\r\n"), std::string::npos) << message;
}

TEST(MailMessageTest, AnAddressThatIsNoneFailsTheMessage) {
    for (const char* address :
         {"ada@example.org\r\nBcc: victim@example.org", "no-at-sign", "a b@example.org", ""}) {
        OutgoingMail mail = PlainMail();
        mail.to = {address};
        std::string message;
        std::string error;
        EXPECT_FALSE(ComposeMessage(mail, message, error)) << address;
        EXPECT_NE(error.find("not an e-mail address"), std::string::npos);
    }
}

TEST(MailMessageTest, ANonAsciiBodyIsQuotedPrintable) {
    OutgoingMail mail = PlainMail();
    mail.body = u"Gr\u00FC\u00DFe = hello \n" + std::u16string(100, u'x');
    const std::string message = Compose(mail);
    // '=' becomes =3D, the space before the line break becomes =20, and the hundred x's split into
    // 75 plus a soft break '=' (76 characters) and the last 25.
    const std::string expectedBody = "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                                     "Gr=C3=BC=C3=9Fe =3D hello=20\r\n" +
                                     std::string(75, 'x') + "=\r\n" + std::string(25, 'x') + "\r\n";
    ASSERT_GE(message.size(), expectedBody.size());
    EXPECT_EQ(message.substr(message.size() - expectedBody.size()), expectedBody);
}

TEST(MailMessageTest, AttachmentsAreBase64PartsWithTheirNameAndSize) {
    test::TemporaryDirectory folder;
    std::string bytes;
    for (int index = 0; index < 1300; ++index) {
        // Multiplying by 7 modulo 256 runs through every byte value, so the base64 round trip
        // covers non-text bytes.
        bytes.push_back(static_cast<char>(index * 7 % 256));
    }
    ASSERT_TRUE(WriteFileAtomically(folder.Path() + "data.bin", bytes));
    ASSERT_TRUE(WriteFileAtomically(folder.Path() + "\xC3\xA4 notes.txt", "note"));
    OutgoingMail mail = PlainMail();
    mail.attachmentPaths = {folder.Path() + "data.bin", folder.Path() + "\xC3\xA4 notes.txt"};
    const std::string message = Compose(mail);

    const size_t typeAt = message.find("Content-Type: multipart/mixed; boundary=\"");
    ASSERT_NE(typeAt, std::string::npos);
    // 41 is the length of the searched prefix, its opening quote included, so the boundary starts
    // right after it.
    const size_t boundaryStart = typeAt + 41;
    const std::string boundary =
        message.substr(boundaryStart, message.find('"', boundaryStart) - boundaryStart);
    const std::string delimiter = "\r\n--" + boundary + "\r\n";
    EXPECT_TRUE(message.ends_with("\r\n--" + boundary + "--\r\n"));

    const std::string firstHeaders = "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
                                     "Content-Disposition: attachment; filename=\"data.bin\"; size=1300\r\n"
                                     "Content-Transfer-Encoding: base64\r\n\r\n";
    const size_t first = message.find(delimiter + firstHeaders);
    ASSERT_NE(first, std::string::npos) << message;
    const size_t dataStart = first + delimiter.size() + firstHeaders.size();
    // The first part's data runs up to the next CRLF followed by --, which starts the next
    // delimiter.
    const std::string encoded = message.substr(dataStart, message.find("\r\n--", dataStart) - dataStart);
    EXPECT_EQ(DecodeBase64(encoded), bytes);
    for (const std::string& line : Lines(encoded)) {
        EXPECT_LE(line.size(), 76u);
    }
    // A non-ASCII file name is given in the percent-encoded name*= and filename*= form instead of
    // a quoted name.
    EXPECT_NE(message.find(delimiter +
                           "Content-Type: application/octet-stream; name*=UTF-8''%C3%A4%20notes.txt\r\n"
                           "Content-Disposition: attachment; filename*=UTF-8''%C3%A4%20notes.txt; "
                           "size=4\r\nContent-Transfer-Encoding: base64\r\n\r\nbm90ZQ==\r\n"),
              std::string::npos)
        << message;
    // The text comes first, as its own part.
    EXPECT_NE(message.find(delimiter + "Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
}

TEST(MailMessageTest, AnAttachmentThatCannotBeReadFailsTheMessage) {
    OutgoingMail mail = PlainMail();
    mail.attachmentPaths = {"/nonexistent/quillan/file.txt"};
    std::string message;
    std::string error;
    // An unreadable attachment fails the whole message, names its path in the error and leaves the
    // output empty.
    EXPECT_FALSE(ComposeMessage(mail, message, error));
    EXPECT_NE(error.find("/nonexistent/quillan/file.txt"), std::string::npos);
    EXPECT_TRUE(message.empty());
}

TEST(MailMessageTest, MessageIdsNameTheSendersDomainAndDiffer) {
    const std::string first = MakeMessageId("Ada <ada@example.org>", kDate);
    const std::string second = MakeMessageId("Ada <ada@example.org>", kDate);
    // An id begins with the date's seconds and ends with the sender's domain, and two ids for the
    // same sender and second still differ; without an address the domain falls back to
    // quillan.localhost.
    EXPECT_TRUE(first.starts_with("<1797143398.")) << first;
    EXPECT_TRUE(first.ends_with("@example.org>")) << first;
    EXPECT_NE(first, second);
    EXPECT_TRUE(MakeMessageId("no address", kDate).ends_with("@quillan.localhost>"));
}

} // namespace
} // namespace quillan
