/*
 * Judges an address by the parts that curl's own URL parser finds in it. Check refuses what it can
 * without parsing, then looks at host, user information and scheme in turn; CheckRedirect puts a
 * target through the same Check and adds the rule about where the request started. A Verdict
 * begins as refused, so an address passes only where a branch sets allowed.
 */
#include "engine/net/WebAddressPolicy.h"

#include <arpa/inet.h>

#include <cstring>
#include <memory>

#include "engine/net/CurlLibrary.h"

namespace engine {
namespace {

WebAddressPolicy::Verdict Refuse(std::string reason) {
    WebAddressPolicy::Verdict v;
    v.reason = std::move(reason);
    return v;
}

} // namespace

bool WebAddressPolicy::IsLoopbackHost(std::string_view host) {
    std::string h(host);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') {
        // inet_pton takes IPv6 without brackets, so "[::1]" is tested as "::1".
        in6_addr a6{};
        std::string inner = h.substr(1, h.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &a6) == 1 && IN6_IS_ADDR_LOOPBACK(&a6);
    }
    in_addr a4{};
    // Check() passes the host as curl normalised it ("127.1" is already "127.0.0.1"); anything
    // not in dotted form here is a name.
    if (inet_pton(AF_INET, h.c_str(), &a4) != 1) return false;
    return (ntohl(a4.s_addr) >> 24) == 127;
}

WebAddressPolicy::Verdict WebAddressPolicy::Check(const std::string& url) {
    if (url.empty()) return Refuse("the address is empty");
    // c_str() ends at the first NUL, so curl would otherwise judge a shorter address than the
    // string holds.
    if (url.find('\0') != std::string::npos) return Refuse("the address contains a NUL character");
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) return Refuse("web addresses cannot be read: " + CurlLibrary::Error());
    CurlUrl u(curl->url());
    if (!u) return Refuse("out of memory");
    auto GetPart = [&](CURLUPart what) { return GetUrlPart(*curl, u.get(), what); };
    if (curl->url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return Refuse("the address is not an absolute web address");
    CurlText scheme = GetPart(CURLUPART_SCHEME);
    CurlText host = GetPart(CURLUPART_HOST);
    if (!scheme || !host || !*host) return Refuse("the address has no host");
    if (GetPart(CURLUPART_USER) || GetPart(CURLUPART_PASSWORD) ||
        GetPart(CURLUPART_OPTIONS))
        return Refuse("the address carries user information");
    // curl gives the scheme in lower case.
    if (std::strcmp(scheme.get(), "https") == 0) {
        Verdict v;
        v.allowed = true;
        return v;
    }
    if (std::strcmp(scheme.get(), "http") == 0) {
        if (GetPart(CURLUPART_ZONEID) || !IsLoopbackHost(host.get()))
            return Refuse("plain http is allowed only to a loopback address");
        Verdict v;
        v.allowed = true;
        v.loopbackHttp = true;
        return v;
    }
    return Refuse(std::string("the scheme ") + scheme.get() + " is not allowed");
}

WebAddressPolicy::Verdict WebAddressPolicy::CheckRedirect(bool startedOnLoopbackHttp, const std::string& target) {
    Verdict v = Check(target);
    if (v.allowed && v.loopbackHttp && !startedOnLoopbackHttp) return Refuse("a redirect from https to http is not followed");
    // Recognises Check's refusal by its opening words; if that text changes there, the target
    // stays refused but with the general reason.
    if (!v.allowed && v.reason.starts_with("plain http")) return Refuse("a redirect to plain http is not followed");
    return v;
}

} // namespace engine
