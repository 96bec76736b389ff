#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillan {

struct MailStore;

// Hands a composed message to the store's SMTP server with libcurl and waits for the answer:
// MAIL FROM the envelope sender, one RCPT TO per recipient (every one must be accepted), then the
// message. smtps:// URLs speak TLS from the start; smtp:// ones use STARTTLS when the server
// offers it, and insist on it when the store has a user name, so that a password never goes out
// in the clear. The connection and stall limits and the trusted certificates are the HTTP
// client's defaults. False, with the server's or libcurl's reason in `error`, when the server did
// not take the message.
bool SubmitOverSmtp(const MailStore& store, std::string_view envelopeFrom,
                    const std::vector<std::string>& recipients, std::string_view message, std::string& error);

} // namespace quillan
