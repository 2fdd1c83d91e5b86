/*
 * Checks which web addresses the policy lets through, first as a request's own address and then as
 * a redirect target. The table shows https allowed to any host listed without user information,
 * and plain http only to numeric loopback addresses. The redirect tests add the state carried over
 * from the start: whether the request began on loopback http.
 */
#include "engine/net/WebAddressPolicy.h"
#include "support/TestNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

struct AddressCase {
    // A std::string, not a char pointer, so that a row can carry an embedded NUL.
    std::string url;
    bool allowed;
    bool loopbackHttp;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AddressCase. Failures then show the address.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class WebAddressPolicyTest : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressPolicyTest, Check) {
    const AddressCase& c = GetParam();
    WebAddressPolicy::Verdict v = WebAddressPolicy::Check(c.url);
    EXPECT_EQ(v.allowed, c.allowed) << c.url << ": " << v.reason;
    EXPECT_EQ(v.loopbackHttp, c.loopbackHttp) << c.url;
    // A reason is given exactly when the address is refused.
    EXPECT_EQ(v.reason.empty(), c.allowed) << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressPolicyTest,
    testing::Values(AddressCase{"https://feed.example.org/list.json", true, false},
                    AddressCase{"HTTPS://Feed.Example.org/", true, false},
                    AddressCase{"https://203.0.113.5:8443/x", true, false},
                    AddressCase{"http://127.0.0.1:8080/x", true, true},
                    AddressCase{"http://127.45.6.7/", true, true},
                    AddressCase{"http://[::1]:9000/x", true, true},
                    AddressCase{"http://localhost/x", false, false},
                    // Short and single-number forms are read the way the connection will be.
                    AddressCase{"http://127.1/", true, true},
                    AddressCase{"http://2130706433/", true, true},
                    AddressCase{"http://2130706432/", true, true},
                    AddressCase{"http://2147483648/", false, false},
                    AddressCase{"http://128.0.0.1/", false, false},
                    AddressCase{"http://0.0.0.0/", false, false},
                    AddressCase{"http://[::2]/", false, false},
                    AddressCase{"http://feed.example.org/", false, false},
                    AddressCase{"https://user@feed.example.org/", false, false},
                    AddressCase{"https://user:pw@feed.example.org/", false, false},
                    AddressCase{"http://user@127.0.0.1/", false, false},
                    AddressCase{"ftp://127.0.0.1/x", false, false},
                    AddressCase{"file:///etc/passwd", false, false},
                    AddressCase{"/relative/path", false, false},
                    AddressCase{"", false, false},
                    AddressCase{std::string("https://a.example\0.org/", 23), false, false}),
    [](const testing::TestParamInfo<AddressCase>& info) { return testsupport::ReadableName(info.param.url, info.index); });

TEST(WebAddressPolicyRedirect, HttpsStartsGoOnlyToHttps) {
    // The first argument tells whether the request started on loopback http; false stands for an
    // https start.
    EXPECT_TRUE(WebAddressPolicy::CheckRedirect(false, "https://other.example.org/").allowed);
    // Loopback is refused here too: after an https start, no plain http target passes.
    EXPECT_FALSE(WebAddressPolicy::CheckRedirect(false, "http://127.0.0.1/").allowed);
    EXPECT_FALSE(WebAddressPolicy::CheckRedirect(false, "http://other.example.org/").allowed);
}

TEST(WebAddressPolicyRedirect, LoopbackStartsMayStayOnLoopback) {
    // Another port on the same host is still loopback.
    EXPECT_TRUE(WebAddressPolicy::CheckRedirect(true, "http://127.0.0.1:81/").allowed);
    EXPECT_TRUE(WebAddressPolicy::CheckRedirect(true, "https://other.example.org/").allowed);
    WebAddressPolicy::Verdict away = WebAddressPolicy::CheckRedirect(true, "http://other.example.org/");
    EXPECT_FALSE(away.allowed);
    // Checking the text ties the refusal to the scheme rule, not to some other cause.
    EXPECT_NE(away.reason.find("plain http"), std::string::npos) << away.reason;
}

} // namespace
} // namespace engine
