/*
 * Carries one command from its arguments to an exit status: parse, connect, answer, close, then
 * print. Listings and actions share one session, and a listing is gathered in a string first, so a
 * failed run puts nothing on standard output.
 */
#include "standin/standin_run.h"

#include "standin/actions.h"
#include "standin/listings.h"
#include "standin/server_session.h"
#include "standin/standin_command.h"
#include "text/descriptor_write.h"

#include <csignal>
#include <string>

namespace sonavel::standin {
namespace {

void sayError(const std::string& message) {
    std::string line = "pacmd: " + message + "\n";
    writeAll(2, line);
}

bool answer(ServerSession& session, const StandinCommand& command, std::string& out) {
    switch (command.kind) {
    case CommandKind::listSinks:
        return sinkListing(session, out);
    case CommandKind::listSinkInputs:
        return sinkInputListing(session, out);
    case CommandKind::stat:
        return statListing(session, out);
    // The invalid kind never gets here, since runStandin turns it away before connecting.
    default:
        return runAction(session, command);
    }
}

} // namespace

int runStandin(int argc, const char* const* argv) {
    StandinCommand command = parseCommand(argc, argv);
    if (command.kind == CommandKind::invalid) {
        writeAll(2, std::string(usageLine) + "\n");
        return 2;
    }
    // A reader that goes away must not kill the run before it has closed the connection.
    std::signal(SIGPIPE, SIG_IGN);
    ServerSession session;
    // Stays empty for an action, so the final write then sends nothing.
    std::string out;
    bool done = connectSession(session);
    if (!done) {
        sayError("cannot reach a PulseAudio server: " + session.error);
    } else if (!(done = answer(session, command, out))) {
        sayError(session.error);
    }
    // Also needed after a failed connect, which may leave a loop and a context behind.
    closeSession(session);
    // A listing is written whole or not at all.
    if (done) writeAll(1, out);
    return done ? 0 : 1;
}

} // namespace sonavel::standin
