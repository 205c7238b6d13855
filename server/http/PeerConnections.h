// SPDX-License-Identifier: Apache-2.0
#pragma once
// How many connections each peer address holds open, so that one peer cannot take every
// connection the server has. Safe from any thread.

#include <cstddef>
#include <mutex>
#include <unordered_map>

#include <boost/asio/ip/address.hpp>

class PeerConnections {
public:
    explicit PeerConnections(std::size_t mostPerPeer) : most_(mostPerPeer) {}

    // Counts one more connection of the peer; false, counting nothing, when it holds the most.
    bool open(const boost::asio::ip::address& peer);
    // Counts one connection of the peer fewer.
    void close(const boost::asio::ip::address& peer);

private:
    struct Hash {
        std::size_t operator()(const boost::asio::ip::address& address) const;
    };
    std::size_t most_;
    std::mutex mutex_;
    std::unordered_map<boost::asio::ip::address, std::size_t, Hash> open_;
};
