#pragma once
// Whether a request's Referer names the request's own origin, so that it came from a page of
// the panel itself.

#include <string>

namespace sonavel {

// True when referer is an http (https when https is set) URL whose host and port equal host,
// the request's Host header: host names without regard to case, a default port written or
// not. Anything odd about either side gives false.
bool sameOriginReferer(const std::string& referer, const std::string& host, bool https);

} // namespace sonavel
