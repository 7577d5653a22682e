/*
 * Sets up hostile file names and runs code against them under limits. Canary records known bytes
 * and a mode, plant puts a link, FIFO or file at a chosen path, and runWithin forks so that a
 * blocked or crashed body costs only the child.
 */
#include "support/planted.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/filebytes.h"

namespace zandrel::testing {
namespace fs = std::filesystem;

const char* plantName(Plant plant) {
    switch (plant) {
        case Plant::Link: return "a link";
        case Plant::Fifo: return "a FIFO";
        case Plant::ForeignFile: return "a foreign file";
        case Plant::HardLink: return "a hard link";
    }
    return "";
}

// path_ is built from dir_, so dir_ must stay declared before it.
Canary::Canary() : path_(dir_.path() / "victim.txt"), bytes_{'m', 'i', 'n', 'e', '\n'} {
    writeFileBytes(path_, bytes_);
    ::chmod(path_.c_str(), 0640);
}

std::string Canary::changes() const {
    std::string changed;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return "the canary is gone";
    if ((st.st_mode & 07777) != 0640) changed += "its mode ";
    if (fileBytes(path_) != bytes_) changed += "its bytes ";
    return changed;
}

void plant(Plant plant, const fs::path& at, const Canary& canary) {
    // Removing a symbolic link deletes the link, not its target, so replanting leaves the canary
    // whole. The name must be free, as creating a link over an existing one throws.
    std::error_code ignored;
    fs::remove(at, ignored);
    switch (plant) {
        case Plant::Link: fs::create_symlink(canary.path(), at); break;
        case Plant::Fifo: ::mkfifo(at.c_str(), 0666); break;
        case Plant::ForeignFile:
            writeFileBytes(at, {'t', 'h', 'e', 'i', 'r', 's'});
            ::chmod(at.c_str(), 0666);
            break;
        case Plant::HardLink: fs::create_hard_link(canary.path(), at); break;
    }
}

// The limit must be at least one second, because alarm(0) sets no alarm. The text comes back
// through a pipe, and changes the body makes to memory stay in the child.
std::optional<std::string> runWithin(std::chrono::seconds limit, const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        ::alarm(static_cast<unsigned>(limit.count()));
        // Nothing thrown may reach the test runner, which would go on with
        // the other tests in the child.
        std::string text;
        try {
            text = body();
        } catch (...) {
            std::_Exit(1);
        }
        std::size_t done = 0;
        while (done < text.size()) {
            // A write to a pipe may take only part of the text, hence the loop.
            const ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
            if (n <= 0) std::_Exit(1);
            done += static_cast<std::size_t>(n);
        }
        // _Exit skips exit handlers and static destructors copied from the parent.
        std::_Exit(0);
    }
    ::close(out[1]);
    // Reading comes before waitpid, or a child with more text than the pipe holds would block for
    // good.
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return std::nullopt;
    // A child killed by SIGALRM has not exited normally, so its partial text is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

void limitMemoryGrowth(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)bytes;
#else
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) return;
    // The first statm figure is the address space in pages: 1000 pages of 4096 bytes give 4096000,
    // and `bytes` goes on top.
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const struct rlimit limit = {now + bytes, now + bytes};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

}  // namespace zandrel::testing
