#include "shell/WebLink.h"

#include <algorithm>
#include <memory>

#include "engine/net/CurlLibrary.h"

namespace mireholt {
namespace {

std::string CanonicalHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    while (!h.empty() && h.back() == '.') h.pop_back();
    return h;
}

} // namespace

std::optional<WebLink> WebLink::Parse(std::string_view address) {
    if (address.empty()) return std::nullopt;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '\\') return std::nullopt;
    // curl decodes escapes in the host, so they are looked for in the address as written.
    const size_t authority = address.find("://");
    if (authority != std::string_view::npos) {
        const std::string_view rest = address.substr(authority + 3);
        if (rest.substr(0, rest.find_first_of("/?#")).find('%') != std::string_view::npos) return std::nullopt;
    }
    // Without curl no address can be read, so every link is refused (the cause is logged once).
    const engine::CurlLibrary* curl = engine::CurlLibrary::Get();
    if (!curl) return std::nullopt;
    engine::CurlUrl u(curl->url());
    if (!u) return std::nullopt;
    auto GetPart = [&](CURLUPart what) { return engine::GetUrlPart(*curl, u.get(), what); };
    const std::string text(address);
    if (curl->url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    if (GetPart(CURLUPART_USER) || GetPart(CURLUPART_PASSWORD) ||
        GetPart(CURLUPART_OPTIONS))
        return std::nullopt;
    engine::CurlText scheme = GetPart(CURLUPART_SCHEME);
    engine::CurlText raw = GetPart(CURLUPART_HOST);
    if (!scheme || !raw || !*raw) return std::nullopt;
    if (std::string_view(raw.get()).find('%') != std::string_view::npos) return std::nullopt;
    // An internationalised name is refused rather than converted: every host we allow is plain
    // ASCII, so its ASCII form could never match, and this curl leaks the converted copy.
    const std::string_view host(raw.get());
    if (std::any_of(host.begin(), host.end(), [](unsigned char c) { return c >= 0x80; })) return std::nullopt;
    WebLink link;
    link.scheme = CanonicalHost(scheme.get());
    link.host = CanonicalHost(host);
    if (link.host.empty()) return std::nullopt;
    return link;
}

bool WebLink::HostMatches(std::string_view host, std::string_view domain) {
    const std::string h = CanonicalHost(host);
    const std::string d = CanonicalHost(domain);
    if (d.empty()) return false;
    if (h == d) return true;
    return h.size() > d.size() && h.compare(h.size() - d.size(), d.size(), d) == 0 && h[h.size() - d.size() - 1] == '.';
}

} // namespace mireholt
