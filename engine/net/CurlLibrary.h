#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

// libcurl, opened when the first web request, web address or link needs it rather than linked: a
// process that never goes on the web then maps neither it nor the two dozen libraries only it
// pulls in (TLS, Kerberos, LDAP, SSH, ...). All code calls curl through this table; each member is
// typed from curl's own header, so a signature that does not match fails to compile.
struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_free) free;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_strerror) multi_strerror;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;

    // The table, opened and globally initialised on the first call (from any thread, once); null
    // when the library or one of its functions is missing. The cause is logged once.
    static const CurlLibrary* Get();
    // Why Get() is null, in words for a user, naming the library; empty otherwise.
    static const std::string& Error();
    // The library Get() opens: the soname of the one whose headers the program was built with.
    static const char* DefaultFileName();
    // Points the loader at another library; only before the first Get() (tests of a missing one).
    static void SetFileNameForTests(std::string fileName);
};

// Parsed addresses and the texts curl hands out, released through the table (only ever made
// once Get() succeeded).
struct CurlUrlDeleter {
    void operator()(CURLU* u) const { CurlLibrary::Get()->url_cleanup(u); }
};
struct CurlFreeDeleter {
    void operator()(char* p) const { CurlLibrary::Get()->free(p); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlText = std::unique_ptr<char, CurlFreeDeleter>;

// One part of a parsed address; null when it has none.
inline CurlText GetUrlPart(const CurlLibrary& curl, CURLU* u, CURLUPart what, unsigned int flags = 0) {
    char* out = nullptr;
    if (curl.url_get(u, what, &out, flags) != CURLUE_OK) return CurlText();
    return CurlText(out);
}

} // namespace engine
