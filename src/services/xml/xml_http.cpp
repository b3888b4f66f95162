/*
 * Serves a synchronous GET over libcurl. Open checks the method, the mode and the scheme, then
 * clears the previous answer. Send builds a fresh easy handle on each call, sets protocol,
 * redirect, time and size limits, and gathers the body through Collect. It stores the status and
 * text only when the transfer completed, so Open must come first: a failed Open leaves opened_
 * false and Send refuses.
 */
#include "services/xml/xml_http.h"

#include "runtime/exceptions.h"
#include "runtime/strings.h"

#include <curl/curl.h>
#include <memory>

namespace kvc::services {

namespace {

constexpr long kConnectSeconds = 15;
constexpr long kTotalSeconds = 60;
// 16 shifted left by 20 bits is 16 MiB; Send shifts back by 20 to print "16".
constexpr std::size_t kMaxBody = 16u << 20;
constexpr long kMaxRedirects = 10;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Body {
    std::string text;
    bool tooLarge = false;
};

// This is libcurl's write callback. Returning fewer bytes than offered makes the transfer fail,
// and tooLarge lets Send tell that failure from a network one.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto& body = *static_cast<Body*>(target);
    const std::size_t bytes = size * count;
    if (body.text.size() + bytes > kMaxBody) {
        body.tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    body.text.append(data, bytes);
    return bytes;
}

bool IsWebAddress(std::string_view url) {
    const std::string lower = LowerCase(std::string(url.substr(0, 8)));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK) {
        throw EOleError(std::string(what) + ": " + curl_easy_strerror(code));
    }
}

} // namespace

void TXmlHttpRequest::Open(std::string_view method, std::string_view url, bool async) {
    // Cleared first so that any throw below leaves the request unopened.
    opened_ = false;
    if (!SameText(std::string(method), "GET")) {
        throw EOleError("The request method " + std::string(method) + " is not supported");
    }
    if (async) {
        throw EOleError("Asynchronous requests are not supported");
    }
    if (!IsWebAddress(url)) {
        throw EOleError("The address " + std::string(url) + " is neither http nor https");
    }
    url_ = std::string(url);
    status_ = 0;
    responseText_.clear();
    opened_ = true;
}

void TXmlHttpRequest::Send() {
    if (!opened_) {
        throw EOleError("The request was not opened");
    }
    // The unique_ptr frees the handle on every exit from Send, including the throws.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        throw EOleError("The HTTP request cannot be made");
    }
    CURL* handle = curl.get();
    Body body;
    // The buffer must outlive curl_easy_perform. It is zero-filled so that an empty message can be
    // told apart after a failure.
    char error[CURL_ERROR_SIZE] = {};
    Check(curl_easy_setopt(handle, CURLOPT_URL, url_.c_str()), "The address");
    // The first option limits the first request and the second limits where redirects may lead.
    Check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"), "The protocols");
    Check(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "The protocols");
    Check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L), "The redirects");
    Check(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects), "The redirects");
    Check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds), "The timeout");
    Check(curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTotalSeconds), "The timeout");
    Check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L), "The signals");
    Check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error), "The error buffer");
    Check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect), "The answer");
    Check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body), "The answer");
    const CURLcode sent = curl_easy_perform(handle);
    // Tested before sent, because an oversize body also makes the transfer fail; this gives the
    // size as the reason.
    if (body.tooLarge) {
        throw EOleError(url_ + ": the answer is larger than " + std::to_string(kMaxBody >> 20) +
                        " MiB");
    }
    if (sent != CURLE_OK) {
        throw EOleError(url_ + ": " + (error[0] != '\0' ? error : curl_easy_strerror(sent)));
    }
    long status = 0;
    Check(curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status), "The status");
    // Any HTTP status, 404 included, is stored as an answer; only failures of the transfer throw.
    status_ = int(status);
    responseText_ = std::move(body.text);
}

} // namespace kvc::services
