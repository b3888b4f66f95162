// The XML library's HTTP request object, as MSXML's XMLHTTP is used here:
// opened with a method, an address and whether it is asynchronous, then sent;
// a synchronous request waits for the answer.
//
//   TXmlHttpRequest request;
//   request.Open("Get", address, false);
//   request.Send();                 // raises EOleError when no answer came
//   int status = request.Status();
//
// Only what the web report needs is served: GET, synchronously, over http and
// https. Redirects are followed (to http and https only), as the browser's
// request object follows them. A request is bounded: the connection must be
// made within 15 seconds and the whole answer must arrive within 60, and an
// answer body beyond 16 MiB is refused, so that a site that hangs or floods
// cannot hold the user's window for ever.
#pragma once

#include <string>
#include <string_view>

namespace kvc::services {

class TXmlHttpRequest {
public:
    // Names the request. A method other than GET (any letter case), an
    // asynchronous request and an address that is neither http nor https
    // raise EOleError.
    void Open(std::string_view method, std::string_view url, bool async);
    // Sends the request opened last and waits for its answer. Raises EOleError
    // with the reason when it was not opened or when no answer came (no
    // connection, a timeout, a body too large); an answer of any HTTP status
    // is an answer.
    void Send();

    // The HTTP status of the last answer; 0 before one came.
    int Status() const { return status_; }
    const std::string& ResponseText() const { return responseText_; }

private:
    std::string url_;
    bool opened_ = false;
    int status_ = 0;
    std::string responseText_;
};

} // namespace kvc::services
