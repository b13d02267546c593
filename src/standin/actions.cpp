#include "standin/actions.h"

#include <pulse/introspect.h>

#include <string>

namespace sonavel::standin {
namespace {

// The state of one sink or sink input as the server reports it.
struct ObjectState {
    bool found = false;
    uint32_t index = PA_INVALID_INDEX;
    std::string name;
    pa_cvolume volume{};
    int mute = 0;
    uint32_t sink = PA_INVALID_INDEX;
};

void takeSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    if (eol || !info) return;
    auto* state = static_cast<ObjectState*>(data);
    state->found = true;
    state->index = info->index;
    state->name = info->name ? info->name : "";
    state->volume = info->volume;
    state->mute = info->mute;
}

void takeSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* data) {
    if (eol || !info) return;
    auto* state = static_cast<ObjectState*>(data);
    state->found = true;
    state->index = info->index;
    state->volume = info->volume;
    state->mute = info->mute;
    state->sink = info->sink;
}

void takeServerInfo(pa_context*, const pa_server_info* info, void* data) {
    if (!info) return;
    auto* state = static_cast<ObjectState*>(data);
    state->found = true;
    state->name = info->default_sink_name ? info->default_sink_name : "";
}

void takeSuccess(pa_context*, int success, void* data) {
    *static_cast<int*>(data) = success;
}

bool isInputCommand(CommandKind kind) {
    return kind == CommandKind::setSinkInputMute || kind == CommandKind::setSinkInputVolume ||
           kind == CommandKind::moveSinkInput;
}

// The object's state; a sink looked up by an index the server does not hold is not found,
// also where the server answers index 0 with its default sink.
bool readState(ServerSession& session, bool input, uint32_t index, ObjectState& state) {
    state = ObjectState{};
    pa_operation* operation =
        input ? pa_context_get_sink_input_info(session.context, index, takeSinkInput, &state)
              : pa_context_get_sink_info_by_index(session.context, index, takeSink, &state);
    if (!finishOperation(session, operation, operationTimeoutMs)) return false;
    if (state.index != index) state.found = false;
    return true;
}

bool lookUp(ServerSession& session, bool input, uint32_t index, ObjectState& state) {
    if (!readState(session, input, index, state)) return false;
    if (!state.found) {
        session.error =
            input ? "No sink input found with this index." : "No sink found with this index.";
    }
    return state.found;
}

// Scales the volume so that its loudest channel becomes the value, keeping the balance.
pa_cvolume scaledVolume(pa_cvolume volume, uint32_t value) {
    pa_cvolume_scale(&volume, value);
    return volume;
}

bool sameVolume(const pa_cvolume& a, const pa_cvolume& b) {
    return pa_cvolume_equal(&a, &b) != 0;
}

// What the action asks of the server; want holds the volume to set.
struct Request {
    ObjectState target; // the sink or sink input acted on
    ObjectState sink;   // the sink a move or a default change names
    pa_cvolume wanted{};
};

pa_operation* sendAction(ServerSession& session, const StandinCommand& command,
                         const Request& request, int* success) {
    pa_context* c = session.context;
    int flag = static_cast<int>(command.value);
    switch (command.kind) {
    case CommandKind::setSinkInputMute:
        return pa_context_set_sink_input_mute(c, command.index, flag, takeSuccess, success);
    case CommandKind::setSinkInputVolume:
        return pa_context_set_sink_input_volume(c, command.index, &request.wanted, takeSuccess,
                                                success);
    case CommandKind::setSinkMute:
        return pa_context_set_sink_mute_by_index(c, command.index, flag, takeSuccess, success);
    case CommandKind::setSinkVolume:
        return pa_context_set_sink_volume_by_index(c, command.index, &request.wanted, takeSuccess,
                                                   success);
    case CommandKind::moveSinkInput:
        return pa_context_move_sink_input_by_index(c, command.index, command.value, takeSuccess,
                                                   success);
    case CommandKind::setDefaultSink:
        return pa_context_set_default_sink(c, request.target.name.c_str(), takeSuccess, success);
    default:
        return nullptr;
    }
}

bool shows(const StandinCommand& command, const Request& request, const ObjectState& now) {
    switch (command.kind) {
    case CommandKind::setSinkInputMute:
    case CommandKind::setSinkMute:
        return now.found && now.mute == static_cast<int>(command.value);
    case CommandKind::setSinkInputVolume:
    case CommandKind::setSinkVolume:
        return now.found && sameVolume(now.volume, request.wanted);
    case CommandKind::moveSinkInput:
        return now.found && now.sink == command.value;
    case CommandKind::setDefaultSink:
        return now.found && now.name == request.target.name;
    default:
        return false;
    }
}

// pipewire-pulse shows a move or a default change at once but passes it on to PipeWire a little
// later, and drops it when the client leaves before that (measured: 13 of 100 moves lost with
// an immediate exit, none after a 20 ms pause). The pause costs a PulseAudio daemon nothing
// more than the time.
constexpr int settlingTimeMs = 50;

bool needsSettling(CommandKind kind) {
    return kind == CommandKind::moveSinkInput || kind == CommandKind::setDefaultSink;
}

bool readBack(ServerSession& session, const StandinCommand& command, ObjectState& now) {
    if (command.kind != CommandKind::setDefaultSink) {
        return readState(session, isInputCommand(command.kind), command.index, now);
    }
    now = ObjectState{};
    return finishOperation(session,
                           pa_context_get_server_info(session.context, takeServerInfo, &now),
                           operationTimeoutMs);
}

} // namespace

bool runAction(ServerSession& session, const StandinCommand& command) {
    Request request;
    if (!lookUp(session, isInputCommand(command.kind), command.index, request.target)) {
        return false;
    }
    if (command.kind == CommandKind::moveSinkInput &&
        !lookUp(session, false, command.value, request.sink)) {
        return false;
    }
    request.wanted = scaledVolume(request.target.volume, command.value);

    int success = 0;
    if (!finishOperation(session, sendAction(session, command, request, &success),
                         operationTimeoutMs)) {
        return false;
    }
    if (!success) {
        session.error = "the server refused the command";
        return false;
    }
    // The server may acknowledge before it acts (pipewire-pulse does with moves, and drops a
    // move whose client leaves at once): wait until the effect shows.
    for (int waited = 0; waited <= readBackTimeoutMs; waited += 10) {
        ObjectState now;
        if (!readBack(session, command, now)) return false;
        if (shows(command, request, now)) {
            if (needsSettling(command.kind)) pauseSession(session, settlingTimeMs);
            return true;
        }
        pauseSession(session, 10);
    }
    session.error = "the server did not carry out the command in time";
    return false;
}

} // namespace sonavel::standin
