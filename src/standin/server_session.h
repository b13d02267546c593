#pragma once
// One connection to a PulseAudio-protocol server, driven by a plain main loop so that every
// wait has a deadline.

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <string>

namespace sonavel::standin {

// How long a run waits for the server at each step.
constexpr int connectTimeoutMs = 5000;
constexpr int operationTimeoutMs = 5000;
constexpr int readBackTimeoutMs = 3000;

struct ServerSession {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::string error; // why the last step failed
};

// Connects to the server that the environment names, never starting one.
bool connectSession(ServerSession& session);

// Runs the loop until the operation ends; false when it does not end within timeoutMs or the
// connection breaks. Takes over the operation's reference.
bool finishOperation(ServerSession& session, pa_operation* operation, int timeoutMs);

// Keeps the connection served for about ms milliseconds.
void pauseSession(ServerSession& session, int ms);

void closeSession(ServerSession& session);

} // namespace sonavel::standin
