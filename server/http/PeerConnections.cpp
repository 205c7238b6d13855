// SPDX-License-Identifier: Apache-2.0
#include "server/http/PeerConnections.h"

#include <functional>
#include <string_view>

// Counts connections per peer address under one mutex: open raises a peer's count up to most_,
// close lowers it and erases the entry at zero, so the map holds just peers with connections. Each
// open that returned true needs one close.
std::size_t PeerConnections::Hash::operator()(const boost::asio::ip::address& address) const {
    if (address.is_v4()) {
        return std::hash<std::uint32_t>()(address.to_v4().to_uint());
    }
    const auto bytes = address.to_v6().to_bytes();
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool PeerConnections::open(const boost::asio::ip::address& peer) {
    const std::lock_guard lock(mutex_);
    std::size_t& count = open_[peer];
    if (count >= most_) {
        // With most_ at 0, operator[] has just made this entry; a refused peer must not leave it
        // behind.
        if (count == 0) {
            open_.erase(peer);
        }
        return false;
    }
    ++count;
    return true;
}

void PeerConnections::close(const boost::asio::ip::address& peer) {
    const std::lock_guard lock(mutex_);
    const auto found = open_.find(peer);
    if (found != open_.end() && --found->second == 0) {
        open_.erase(found);
    }
}
