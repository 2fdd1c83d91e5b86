#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace mireholt {

// A web address read strictly, for deciding whether a link may be opened. Refused: anything but
// an absolute address, white space or control characters anywhere, backslashes, user
// information, percent-escapes in the host, and internationalised host names (every host we
// allow is ASCII). The host is kept lower case, without trailing dots.
struct WebLink {
    // Lower case ("https").
    std::string scheme;
    std::string host;

    static std::optional<WebLink> Parse(std::string_view address);
    // The host equals the domain or is a subdomain of it (both as Parse leaves hosts; the
    // domain's case and trailing dots do not matter).
    static bool HostMatches(std::string_view host, std::string_view domain);
};

} // namespace mireholt
