/*
 * Talks to a PulseAudio server by turning the client library's main loop by hand, so that a wait
 * can end at a deadline. connectSession fills the session, finishOperation and pauseSession then
 * turn the same loop through step, and closeSession frees whatever was made. When connectSession
 * or finishOperation returns false, the reason is in session.error.
 */
#include "standin/server_session.h"

#include <pulse/error.h>

#include <chrono>

namespace sonavel::standin {
namespace {

using Clock = std::chrono::steady_clock;

// One round of the loop, waiting at most until the deadline; false once it has passed.
bool step(ServerSession& session, Clock::time_point deadline) {
    auto now = Clock::now();
    if (now >= deadline) return false;
    auto wait = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
    // The cast drops any part below a microsecond, so one is added: with half a microsecond left
    // the poll still waits 1 instead of spinning on 0. The timeout is never negative, which the
    // library would take as waiting forever.
    if (pa_mainloop_prepare(session.loop, static_cast<int>(wait) + 1) < 0) return false;
    if (pa_mainloop_poll(session.loop) < 0) return false;
    return pa_mainloop_dispatch(session.loop) >= 0;
}

// Counted on the steady clock, so setting the system time neither shortens nor stretches a wait.
Clock::time_point after(int ms) {
    return Clock::now() + std::chrono::milliseconds(ms);
}

std::string contextError(ServerSession& session) {
    return pa_strerror(pa_context_errno(session.context));
}

} // namespace

bool connectSession(ServerSession& session) {
    session.loop = pa_mainloop_new();
    if (!session.loop) {
        session.error = "cannot make a main loop";
        return false;
    }
    // A failure from here on leaves the loop, and later the context, in the session for
    // closeSession to free.
    session.context = pa_context_new(pa_mainloop_get_api(session.loop), "sonavel");
    if (!session.context) {
        session.error = "cannot make a connection context";
        return false;
    }
    // A panel request must never leave a sound server behind.
    if (pa_context_connect(session.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        session.error = contextError(session);
        return false;
    }
    // One deadline covers the whole handshake, not each round of it.
    auto deadline = after(connectTimeoutMs);
    for (;;) {
        pa_context_state_t state = pa_context_get_state(session.context);
        if (state == PA_CONTEXT_READY) return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            session.error = contextError(session);
            return false;
        }
        if (!step(session, deadline)) {
            session.error = "the server did not answer in time";
            return false;
        }
    }
}

bool finishOperation(ServerSession& session, pa_operation* operation, int timeoutMs) {
    // A request that could not be issued yields a null operation, and the context holds the
    // reason.
    if (!operation) {
        session.error = contextError(session);
        return false;
    }
    auto deadline = after(timeoutMs);
    bool done = true;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        // Looked at in each round, so that a broken connection is reported at once with its own
        // error.
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(session.context))) {
            session.error = contextError(session);
            done = false;
            break;
        }
        if (!step(session, deadline)) {
            session.error = "the server did not answer in time";
            done = false;
            break;
        }
    }
    // A cancelled operation also leaves the running state, and that counts as failure.
    if (done && pa_operation_get_state(operation) != PA_OPERATION_DONE) {
        session.error = contextError(session);
        done = false;
    }
    pa_operation_unref(operation);
    return done;
}

void pauseSession(ServerSession& session, int ms) {
    auto deadline = after(ms);
    while (step(session, deadline)) {
    }
}

void closeSession(ServerSession& session) {
    if (session.context) {
        // The context works through the loop's API, so it goes first. Clearing the pointers makes
        // a second call do nothing.
        pa_context_disconnect(session.context);
        pa_context_unref(session.context);
        session.context = nullptr;
    }
    if (session.loop) {
        pa_mainloop_free(session.loop);
        session.loop = nullptr;
    }
}

} // namespace sonavel::standin
