// SPDX-License-Identifier: Apache-2.0
#pragma once
// The proxies whose word is taken for the address of the client they forward (nginx in front of
// the servers): from one of them, the caller is the last address of X-Forwarded-For, the one the
// proxy added itself; from anyone else, the peer of the connection. None is trusted by default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/ip/address.hpp>

class ProxyTrust {
public:
    ProxyTrust() = default;
    // Each text an IPv4 or IPv6 address; one that is not is left out.
    explicit ProxyTrust(const std::vector<std::string>& addresses);

    bool trusts(const boost::asio::ip::address& peer) const;

    // The caller's address as text. A header from a trusted proxy that names no address leaves
    // the proxy as the caller.
    std::string callerOf(const boost::asio::ip::address& peer,
                         std::optional<std::string_view> forwardedFor) const;

private:
    std::vector<boost::asio::ip::address> proxies_;
};

// The address with an IPv4 address mapped into IPv6 written as the IPv4 one.
boost::asio::ip::address plainAddress(const boost::asio::ip::address& address);
