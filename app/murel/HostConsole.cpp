/*
 * Drains a file descriptor without blocking and hands over its lines, either to the callback given
 * at construction or as host messages for AutoAdSettings. Bytes after the last line break wait in
 * pending_ until a later Poll completes the line or the input ends.
 */
#include "app/murel/HostConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "engine/host/JavaHost.h"

namespace murel {

namespace {

void PostToHost(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return;
    engine::PostHostMessage({"AutoAdSettings", "Receiver", std::move(line)});
}

}  // namespace

void HostConsole::Post(std::string line) {
    if (post_)
        post_(std::move(line));
    else
        PostToHost(std::move(line));
}

int HostConsole::Poll() {
    int posted = 0;
    while (!ended_) {
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        // A hang-up without data is let through too, so that read can return 0 and mark the end.
        if (ready <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            if (!pending_.empty()) Post(std::move(pending_)), ++posted;
            pending_.clear();
            break;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            // Blank lines are not counted, though a callback still receives them.
            if (!line.empty() && line != "\r") ++posted;
            Post(std::move(line));
        }
    }
    return posted;
}

}  // namespace murel
