#pragma once
#include <string>
#include <string_view>

namespace engine {

// Which addresses a web request may reach. TLS-secured web addresses anywhere; plain http only to
// a loopback address (127.0.0.0/8 or ::1, written as a number), which is what the tests' local
// servers use. An address carrying user information is always refused: requests send no
// credentials.
class WebAddressPolicy {
public:
    struct Verdict {
        bool allowed = false;
        // The address is plain http to a loopback address.
        bool loopbackHttp = false;
        // Why it was refused; empty when allowed.
        std::string reason;
    };

    static Verdict Check(const std::string& url);
    // A redirect target. From an https start only https is followed; only a loopback http start
    // may also go on to another loopback http address.
    static Verdict CheckRedirect(bool startedOnLoopbackHttp, const std::string& target);
    // A host in normalised form: "127.0.0.1" or "[::1]"; names (even "localhost") never count.
    static bool IsLoopbackHost(std::string_view host);
};

} // namespace engine
