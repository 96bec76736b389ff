#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillan::test {

// One message as the loopback SMTP server received it.
struct ReceivedMail {
    std::string mailFrom;
    std::vector<std::string> recipients;
    // The bytes of the DATA command, CR LF line ends and all, without the closing dot.
    std::string content;
};

// A real SMTP server on 127.0.0.1 for the sharing tests: smtp_server.py (Debian's aiosmtpd) run by
// the test in a process of its own, keeping each message it takes in a temporary directory. The
// process is terminated and waited for when the object goes.
class SmtpTestServer {
public:
    // With `refuseSender`, every MAIL FROM is answered with 550.
    explicit SmtpTestServer(bool refuseSender = false);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // Whether the server runs; when not, GetFailure says why.
    bool IsRunning() const { return port_ > 0; }
    const std::string& GetFailure() const { return failure_; }
    // "smtp://127.0.0.1:<port>".
    std::string Url() const;

    // The message received as number `number` (from 1); nothing when there is none.
    std::optional<ReceivedMail> GetMail(int number) const;
    // How many messages arrived.
    int CountMails() const;

private:
    std::string directory_;
    int pid_ = -1;
    int port_ = 0;
    std::string failure_;
};

} // namespace quillan::test
