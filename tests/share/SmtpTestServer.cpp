/*
 * Runs the Python SMTP script as a child process and reads back the messages it stores. The
 * constructor makes a temporary directory, spawns the interpreter with the script and that
 * directory, and takes the port from the first line the child prints; a positive port means the
 * server is running. Message N is read from "N.envelope", which holds the sender and then one
 * recipient per line, and from "N.eml", which holds the content; numbering starts at 1. The
 * destructor terminates and reaps the child, then deletes the directory.
 */
#include "SmtpTestServer.h"

#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The test's own environment is handed to the child through posix_spawn.
extern char** environ;

namespace quillan::test {

namespace {

// The interpreter that has Debian's aiosmtpd: the system's, unless the test environment names one.
std::string PythonPath() {
    const char* path = std::getenv("QUILLAN_TEST_PYTHON");
    // An empty variable counts as unset.
    return path && *path ? path : "/usr/bin/python3";
}

std::string ScriptPath() {
    return TestDataPath("../share/smtp_server.py");
}

// Reads the first line of the descriptor, waiting at most 30 seconds in all.
std::string ReadFirstLine(int descriptor) {
    std::string line;
    char character = 0;
    for (;;) {
        pollfd ready{descriptor, POLLIN, 0};
        // Each poll waits up to 30000 ms for the next single byte; a timeout or a poll error
        // returns whatever has been read so far.
        if (poll(&ready, 1, 30000) <= 0) {
            return line;
        }
        const ssize_t count = read(descriptor, &character, 1);
        // A read interrupted by a signal is retried, not taken as the end.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // End of file or an error ends the line as well; the newline itself is never kept.
        if (count <= 0 || character == '\n') {
            return line;
        }
        line.push_back(character);
    }
}

} // namespace

SmtpTestServer::SmtpTestServer(bool refuseSender) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/quillan-smtp-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "no temporary directory";
        return;
    }
    directory_ = pattern;
    int output[2];
    if (pipe(output) != 0) {
        failure_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and both original descriptors are closed
    // there.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    const std::string python = PythonPath();
    const std::string script = ScriptPath();
    // posix_spawn takes non-const char pointers, hence the const_cast. The strings stay alive
    // until the call returns.
    std::vector<char*> arguments{const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                                 const_cast<char*>(directory_.c_str())};
    std::string refuse = "--refuse-sender";
    if (refuseSender) {
        arguments.push_back(refuse.data());
    }
    arguments.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, which is why strerror is given
    // `spawned`.
    const int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read sees end of file if the child exits without
    // printing a port.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        failure_ = "cannot start " + python + ": " + std::strerror(spawned);
        return;
    }
    pid_ = pid;
    const std::string line = ReadFirstLine(output[0]);
    close(output[0]);
    // atoi gives 0 for an empty or non-numeric line, and that counts as failure. pid_ is already
    // set, so the destructor still stops the child.
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
        failure_ = python + " " + script + " did not start (is python3-aiosmtpd installed?)";
    }
}

SmtpTestServer::~SmtpTestServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // The child is reaped, retrying while waitpid is interrupted by signals.
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!directory_.empty()) {
        DeleteTree(directory_ + "/");
    }
}

std::string SmtpTestServer::Url() const {
    return "smtp://127.0.0.1:" + std::to_string(port_);
}

std::optional<ReceivedMail> SmtpTestServer::GetMail(int number) const {
    const std::string base = directory_ + "/" + std::to_string(number);
    const std::optional<std::string> envelope = ReadWholeFile(base + ".envelope");
    const std::optional<std::string> content = ReadWholeFile(base + ".eml");
    if (!envelope || !content) {
        return std::nullopt;
    }
    ReceivedMail mail;
    mail.content = *content;
    size_t start = 0;
    // The first line is the sender and every later line a recipient. A trailing newline adds no
    // empty recipient: for "a\nb\n" the lines are read at 0 and 2, then start reaches 4, the size,
    // and the loop stops.
    while (start < envelope->size()) {
        size_t end = envelope->find('\n', start);
        if (end == std::string::npos) {
            end = envelope->size();
        }
        std::string line = envelope->substr(start, end - start);
        if (start == 0) {
            mail.mailFrom = std::move(line);
        } else {
            mail.recipients.push_back(std::move(line));
        }
        start = end + 1;
    }
    return mail;
}

int SmtpTestServer::CountMails() const {
    int count = 0;
    // Counts the consecutive files from "1.eml" upward and stops at the first number missing.
    while (PathExists(directory_ + "/" + std::to_string(count + 1) + ".eml")) {
        ++count;
    }
    return count;
}

} // namespace quillan::test
