/*
 * Reports a connection only when the system query succeeds and its flags differ from the offline
 * value.
 */
#include "playback/internet_connection.h"

#include "platform/connectivity.h"

bool IsConnectedState(bool queried, std::uint32_t flags) {
    return queried && flags != kConnectionOffline;
}

bool IsInternetConnected() {
    std::uint32_t flags = 0;
    const bool queried = CConnectivity().GetConnectedState(&flags);
    return IsConnectedState(queried, flags);
}
