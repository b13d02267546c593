#pragma once
// The six actions. Each returns only once the server shows its effect, read back on the same
// connection, so the listing that follows in a new process sees it.

#include "standin/server_session.h"
#include "standin/standin_command.h"

namespace sonavel::standin {

// Carries out an action command; false (session.error set) when it failed or did not show.
bool runAction(ServerSession& session, const StandinCommand& command);

} // namespace sonavel::standin
