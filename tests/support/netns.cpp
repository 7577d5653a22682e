/*
 * Picks the copy-th blank-separated name, counting from 0, out of ZANDREL_COPY_NETNS and switches
 * only the calling thread with setns; sockets opened earlier stay in their old namespace.
 */
#include "support/netns.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace zandrel::testing {

bool joinNetworkNamespace(int copy) {
    const char* names = std::getenv("ZANDREL_COPY_NETNS");
    if (!names || !*names) return true;
    std::istringstream in(names);
    std::string name;
    // With "a b", copy 1 reads twice and ends on b.
    for (int i = 0; i <= copy; ++i) in >> name;
    const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool joined = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return joined;
}

}  // namespace zandrel::testing
