#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A port bound on the loopback address where nothing listens, so connecting is refused.
// Holding it keeps any other program from taking the port meanwhile.
class RefusingPort {
public:
    RefusingPort() {
        descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (descriptor >= 0 &&
            bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port = 0;

private:
    int descriptor = -1;
};
