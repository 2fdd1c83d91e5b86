#include "engine/net/CurlLibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/net/WebAddressPolicy.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

bool CurlMapped() {
    std::ifstream maps("/proc/self/maps");
    const std::string name = std::string("/") + CurlLibrary::DefaultFileName();
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// Each check runs in a freshly started copy of this program ("threadsafe" death tests re-execute
// it), so whatever other tests loaded before cannot show, whatever their order.
void ExpectInFreshProcess(void (*check)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            check();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

TEST(CurlLibrary, IsMappedOnlyOnceTheWebIsFirstUsed) {
    ExpectInFreshProcess([] {
        if (CurlMapped()) Fail("libcurl is mapped at start");
        // Making a request and asking about requests is no use of the web yet.
        auto request = WebRequest::Get("https://example.org/");
        if (WebRequest::activeCount() != 0 || CurlMapped()) Fail("an unsent request mapped libcurl");
        if (!WebAddressPolicy::Check("https://example.org/").allowed) Fail("an https address was refused");
        if (!CurlMapped()) Fail("libcurl is not mapped after reading an address");
        if (!CurlLibrary::Get() || !CurlLibrary::Error().empty()) Fail("libcurl did not load: " + CurlLibrary::Error());
    });
}

// A library that is not there, and one that is there but is not curl.
void CheckUnavailable(const char* library, const char* expected) {
    CurlLibrary::SetFileNameForTests(library);
    LogCapture capture;
    for (int i = 0; i < 2; ++i) {
        auto request = WebRequest::Get("https://example.org/");
        auto op = request->SendWebRequest();
        if (!op->isDone() || request->result() != WebRequest::Result::ConnectionError)
            Fail("the request did not end at once as a connection error");
        if (request->error().find(library) == std::string::npos || request->error().find(expected) == std::string::npos)
            Fail("the request's error does not say why: " + request->error());
        if (WebRequest::activeCount() != 0) Fail("a request stayed active");
        WebRequest::PollAll();
    }
    WebAddressPolicy::Verdict verdict = WebAddressPolicy::Check("https://example.org/");
    if (verdict.allowed || verdict.reason.find(library) == std::string::npos)
        Fail("the address policy did not refuse naming the library: " + verdict.reason);
    if (capture.Count(LogType::Error) != 1 || capture.Count(LogType::Error, library) != 1)
        Fail("the cause was not logged exactly once");
}

TEST(CurlLibrary, MissingLibraryOrFunctionEndsEveryRequestWithAReadableError) {
    ExpectInFreshProcess([] { CheckUnavailable("libmireholt-no-such-web-library.so.9", "is missing"); });
    ExpectInFreshProcess([] { CheckUnavailable("libz.so.1", "lacks curl_global_init"); });
}

} // namespace
} // namespace engine
