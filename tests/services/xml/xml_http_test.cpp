// The HTTP request object of the XML library, against a web site on this
// machine: what a synchronous GET sends and reads back, and what it refuses.
#include "runtime/exceptions.h"
#include "services/xml/loopback_http_server.h"
#include "services/xml/xml_http.h"

#include <gtest/gtest.h>

namespace kvc::services {
namespace {

using kvc::testing::LoopbackHttpServer;

// Send returns normally for 404 and 500 too, and Status holds the server's code. The non-ASCII
// body comes back byte for byte. The target is recorded exactly as given, so the escape and quotes
// are sent without re-encoding, and the mixed-case method "Get" is accepted.
TEST(XmlHttpRequestTest, AGetWaitsForTheAnswerOfAnyStatus) {
    for (const int status : {200, 404, 500}) {
        SCOPED_TRACE(status);
        LoopbackHttpServer site(status, "答复 body");
        TXmlHttpRequest request;
        request.Open("Get", site.Address() + "/Server/ReportView.aspx?UserID=D%20S&IsPageBreak='N'",
                     false);
        EXPECT_EQ(request.Status(), 0) << "nothing sent yet";
        request.Send();
        EXPECT_EQ(request.Status(), status);
        EXPECT_EQ(request.ResponseText(), "答复 body");
        EXPECT_EQ(site.Targets(),
                  std::vector<std::string>{"/Server/ReportView.aspx?UserID=D%20S&IsPageBreak='N'"});
    }
}

TEST(XmlHttpRequestTest, ASiteThatDoesNotAnswerRaisesWithTheReason) {
    std::string address;
    {
        LoopbackHttpServer gone;
        address = gone.Address();
    }
    TXmlHttpRequest request;
    request.Open("GET", address + "/Server/ReportView.aspx", false);
    try {
        request.Send();
        FAIL() << "sent to a closed port";
    } catch (const EOleError& e) {
        EXPECT_NE(e.Message().find(address), std::string::npos) << e.Message();
    }
    // A failed send leaves Status at 0, as before sending.
    EXPECT_EQ(request.Status(), 0);
}

TEST(XmlHttpRequestTest, OnlySynchronousGetsOfWebAddressesAreOpened) {
    struct Case {
        const char* method;
        const char* url;
        bool async;
    };
    // Refused cases: a method other than GET, an asynchronous request, a scheme other than http or
    // https, and no scheme. After a refused Open, Send also throws. The last line shows that
    // method and scheme are matched without regard to case.
    const Case refused[] = {
        {"POST", "http://127.0.0.1/", false}, {"GET", "http://127.0.0.1/", true},
        {"GET", "file:///etc/passwd", false}, {"GET", "ftp://127.0.0.1/x", false},
        {"GET", "127.0.0.1/x", false},
    };
    for (const Case& k : refused) {
        SCOPED_TRACE(std::string(k.method) + " " + k.url);
        TXmlHttpRequest request;
        EXPECT_THROW(request.Open(k.method, k.url, k.async), EOleError);
        EXPECT_THROW(request.Send(), EOleError) << "not opened";
    }
    TXmlHttpRequest request;
    EXPECT_NO_THROW(request.Open("get", "HTTPS://127.0.0.1/", false));
}

} // namespace
} // namespace kvc::services
