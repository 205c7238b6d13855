// SPDX-License-Identifier: Apache-2.0
#include "server/http/ProxyTrust.h"

#include <algorithm>

namespace ip = boost::asio::ip;

ip::address plainAddress(const ip::address& address) {
    // is_v6 has to be tested first, because to_v6 throws on an IPv4 address.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return ip::make_address_v4(ip::v4_mapped, address.to_v6());
    }
    return address;
}

ProxyTrust::ProxyTrust(const std::vector<std::string>& addresses) {
    for (const std::string& text : addresses) {
        boost::system::error_code error;
        const ip::address address = ip::make_address(text, error);
        if (!error) {
            // Stored in plain form, as trusts() also converts the peer, so a proxy matches whether
            // its connection arrives as IPv4 or as IPv4 mapped into IPv6.
            proxies_.push_back(plainAddress(address));
        }
    }
}

bool ProxyTrust::trusts(const ip::address& peer) const {
    return std::find(proxies_.begin(), proxies_.end(), plainAddress(peer)) != proxies_.end();
}

std::string ProxyTrust::callerOf(const ip::address& peer,
                                 std::optional<std::string_view> forwardedFor) const {
    // Any client can send this header, so it is read only when the connection itself comes from a
    // listed proxy.
    if (forwardedFor && trusts(peer)) {
        std::string_view last = *forwardedFor;
        // Of "a, b" this leaves " b", and the trimming below makes it "b"; without a comma the
        // whole header is taken. An empty rest fails to parse and falls through to the peer.
        if (const std::size_t comma = last.rfind(','); comma != std::string_view::npos) {
            last.remove_prefix(comma + 1);
        }
        while (!last.empty() && (last.front() == ' ' || last.front() == '\t'))
            last.remove_prefix(1);
        while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
        boost::system::error_code error;
        const ip::address named = ip::make_address(last, error);
        if (!error) {
            return plainAddress(named).to_string();
        }
    }
    return plainAddress(peer).to_string();
}
