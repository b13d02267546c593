#pragma once
// The three listings, in the line shapes of pacmd.

#include "standin/server_session.h"

#include <string>

namespace sonavel::standin {

// Each fills out with the whole listing; false (session.error set) when the server fails.
bool sinkListing(ServerSession& session, std::string& out);
bool sinkInputListing(ServerSession& session, std::string& out);
bool statListing(ServerSession& session, std::string& out);

} // namespace sonavel::standin
