/*
 * Writes the sink, sink input and statistics listings as text from what the server reports through
 * libpulse callbacks. A listing function owns a collector on its stack, passes its address to the
 * callbacks as data, and waits for one operation before it starts the next. That order matters:
 * the default sink's name and the names of sinks and clients must be collected before the blocks
 * that print them. The caller's out is assigned only once the requests have succeeded, so a failed
 * listing leaves it as it was.
 */
#include "standin/listings.h"

#include "standin/listing_text.h"

#include <pulse/introspect.h>
#include <pulse/sample.h>

#include <cstdint>
#include <map>

namespace sonavel::standin {
namespace {

// What the info callbacks collect during one listing.
struct Collected {
    // The blocks gather here while count grows, because the heading that states the count comes
    // first in the text but is known last.
    std::string body;
    uint32_t count = 0;
    std::string defaultSinkName;
    std::map<uint32_t, std::string> sinkNames, clientNames; // by index
    // Set by a list callback when the server reports an error; a callback has no other way to tell
    // finishList.
    bool failed = false;
};

std::string number(uint32_t n) {
    return std::to_string(n);
}

// The libpulse call returns the local buffer it filled; the conversion to a string copies it
// before the buffer goes away.
std::string sampleSpecText(const pa_sample_spec& spec) {
    char text[PA_SAMPLE_SPEC_SNPRINT_MAX];
    return pa_sample_spec_snprint(text, sizeof text, &spec);
}

std::string sinkStateText(pa_sink_state_t state) {
    switch (state) {
    case PA_SINK_RUNNING:
        return "RUNNING";
    case PA_SINK_IDLE:
        return "IDLE";
    case PA_SINK_SUSPENDED:
        return "SUSPENDED";
    case PA_SINK_INIT:
        return "INIT";
    case PA_SINK_UNLINKED:
        return "UNLINKED";
    default:
        return "INVALID";
    }
}

std::string sinkFlagsText(pa_sink_flags_t flags) {
    struct FlagName {
        pa_sink_flags_t flag;
        const char* name;
    };
    // The blanks between flags are part of the names, and the last name has none. A sink with just
    // the hardware and latency flags gives "HARDWARE LATENCY " with its blank at the end.
    static const FlagName names[] = {
        {PA_SINK_HARDWARE, "HARDWARE "},
        {PA_SINK_NETWORK, "NETWORK "},
        {PA_SINK_HW_MUTE_CTRL, "HW_MUTE_CTRL "},
        {PA_SINK_HW_VOLUME_CTRL, "HW_VOLUME_CTRL "},
        {PA_SINK_DECIBEL_VOLUME, "DECIBEL_VOLUME "},
        {PA_SINK_LATENCY, "LATENCY "},
        {PA_SINK_FLAT_VOLUME, "FLAT_VOLUME "},
        {PA_SINK_DYNAMIC_LATENCY, "DYNAMIC_LATENCY"},
    };
    std::string text;
    for (const FlagName& f : names) {
        if (flags & f.flag) text += f.name;
    }
    return text;
}

// libpulse counts in microseconds, so 1500 becomes "1.50".
std::string milliseconds(pa_usec_t usec) {
    return twoDecimals(static_cast<double>(usec) / 1000.0);
}

// If the server names no default sink, the name stays empty and takeSink marks no sink that has a
// name.
void takeServerInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* c = static_cast<Collected*>(data);
    if (info && info->default_sink_name) c->defaultSinkName = info->default_sink_name;
}

void takeSink(pa_context*, const pa_sink_info* sink, int eol, void* data) {
    auto* c = static_cast<Collected*>(data);
    // libpulse calls once per sink with eol 0, then once more without a sink: eol is positive at
    // the end of the list and negative on an error.
    if (eol < 0) c->failed = true;
    if (eol || !sink) return;
    ++c->count;
    // The null test comes first because a std::string must not be compared with a null pointer.
    bool isDefault = sink->name && c->defaultSinkName == sink->name;
    bool decibels = sink->flags & PA_SINK_DECIBEL_VOLUME;
    char base[PA_VOLUME_SNPRINT_VERBOSE_MAX];
    std::string& b = c->body;
    // Both beginnings are equally wide. loadSinkTable trims only blanks and tabs, so the star
    // survives there and tells it which sink is the default.
    b += (isDefault ? "  * index: " : "    index: ") + number(sink->index) + "\n";
    b += "\tname: <" + oneLine(sink->name) + ">\n";
    b += "\tdriver: <" + oneLine(sink->driver) + ">\n";
    b += "\tflags: " + sinkFlagsText(sink->flags) + "\n";
    b += "\tstate: " + sinkStateText(sink->state) + "\n";
    b += volumeLines(sink->volume, sink->channel_map, decibels);
    b += "\tbase volume: " +
         std::string(pa_volume_snprint_verbose(base, sizeof base, sink->base_volume, decibels)) +
         "\n";
    b += "\tvolume steps: " + number(sink->n_volume_steps) + "\n";
    b += std::string("\tmuted: ") + (sink->mute ? "yes" : "no") + "\n";
    b += "\tcurrent latency: " + milliseconds(sink->latency) + " ms\n";
    b += "\tmonitor source: " + number(sink->monitor_source) + "\n";
    b += "\tsample spec: " + sampleSpecText(sink->sample_spec) + "\n";
    b += channelMapLine(sink->channel_map);
    // A sink that no module owns carries the invalid index, which would print as 4294967295, so
    // the line is left out.
    if (sink->owner_module != PA_INVALID_INDEX) {
        b += "\tmodule: " + number(sink->owner_module) + "\n";
    }
    b += propertyBlock(sink->proplist);
    if (sink->active_port) b += "\tactive port: <" + oneLine(sink->active_port->name) + ">\n";
}

// Collects names without touching count or body, so that this pass over the sinks adds nothing to
// the sink input listing's total.
void takeSinkName(pa_context*, const pa_sink_info* sink, int eol, void* data) {
    auto* c = static_cast<Collected*>(data);
    if (eol < 0) c->failed = true;
    if (!eol && sink) c->sinkNames[sink->index] = oneLine(sink->name);
}

void takeClientName(pa_context*, const pa_client_info* client, int eol, void* data) {
    auto* c = static_cast<Collected*>(data);
    if (eol < 0) c->failed = true;
    if (eol || !client) return;
    // A client without an application name is stored as "(null)", the same text nameOf gives for
    // an index it does not find.
    c->clientNames[client->index] =
        oneLine(pa_proplist_gets(client->proplist, PA_PROP_APPLICATION_NAME));
}

// An index can be absent when the object appeared after its list was read. Using find keeps the
// map unchanged, where the index operator would add an empty name.
std::string nameOf(const std::map<uint32_t, std::string>& names, uint32_t index) {
    auto found = names.find(index);
    return found == names.end() ? "(null)" : found->second;
}

void takeSinkInput(pa_context*, const pa_sink_input_info* input, int eol, void* data) {
    auto* c = static_cast<Collected*>(data);
    if (eol < 0) c->failed = true;
    if (eol || !input) return;
    ++c->count;
    std::string& b = c->body;
    b += "    index: " + number(input->index) + "\n";
    b += "\tdriver: <" + oneLine(input->driver) + ">\n";
    b += std::string("\tstate: ") + (input->corked ? "CORKED" : "RUNNING") + "\n";
    b += "\tsink: " + number(input->sink) + " <" + nameOf(c->sinkNames, input->sink) + ">\n";
    // Some streams have no volume of their own; their volume field then means nothing and must not
    // be formatted.
    if (input->has_volume) {
        b += volumeLines(input->volume, input->channel_map, true);
    } else {
        b += "\tvolume: n/a\n\t        balance 0.00\n";
    }
    b += std::string("\tmuted: ") + (input->mute ? "yes" : "no") + "\n";
    b += "\tsample spec: " + sampleSpecText(input->sample_spec) + "\n";
    b += channelMapLine(input->channel_map);
    b += "\tresample method: " + oneLine(input->resample_method) + "\n";
    if (input->owner_module != PA_INVALID_INDEX) {
        b += "\tmodule: " + number(input->owner_module) + "\n";
    }
    // A stream need not belong to a client; one without gets no client line.
    if (input->client != PA_INVALID_INDEX) {
        b += "\tclient: " + number(input->client) + " <" + nameOf(c->clientNames, input->client) +
             ">\n";
    }
    b += propertyBlock(input->proplist);
}

// The operation must finish before c.failed is read, since its callbacks set that flag. c is a
// reference for the same reason: a copy made at the call would miss what they store.
bool finishList(ServerSession& session, pa_operation* operation, const Collected& c) {
    if (!finishOperation(session, operation, operationTimeoutMs)) return false;
    if (c.failed) session.error = "the server refused a listing";
    return !c.failed;
}

} // namespace

bool sinkListing(ServerSession& session, std::string& out) {
    Collected c;
    // The && starts the sink list only after the server information has arrived, so takeSink
    // already knows the default name when it compares.
    if (!finishOperation(session, pa_context_get_server_info(session.context, takeServerInfo, &c),
                         operationTimeoutMs) ||
        !finishList(session, pa_context_get_sink_info_list(session.context, takeSink, &c), c)) {
        return false;
    }
    out = number(c.count) + " sink(s) available.\n" + c.body;
    return true;
}

bool sinkInputListing(ServerSession& session, std::string& out) {
    Collected c;
    // Sinks and clients are read first because takeSinkInput looks their names up while it writes
    // a block. The three lists share one collector, and the first failure stops the chain.
    if (!finishList(session, pa_context_get_sink_info_list(session.context, takeSinkName, &c), c) ||
        !finishList(session, pa_context_get_client_info_list(session.context, takeClientName, &c),
                    c) ||
        !finishList(session,
                    pa_context_get_sink_input_info_list(session.context, takeSinkInput, &c), c)) {
        return false;
    }
    out = number(c.count) + " sink input(s) available.\n" + c.body;
    return true;
}

namespace {

struct StatCollected {
    pa_stat_info stat{};
    bool haveStat = false;
    // The two names start as "(null)", which is what the listing shows when the server has no
    // default sink or source.
    std::string sampleSpec, channelMap, defaultSink = "(null)", defaultSource = "(null)";
};

void takeStat(pa_context*, const pa_stat_info* info, void* data) {
    auto* c = static_cast<StatCollected*>(data);
    if (!info) return;
    // The structure belongs to libpulse and lasts only for the callback, so it is copied; it holds
    // plain numbers, so the copy is complete.
    c->stat = *info;
    c->haveStat = true;
}

void takeStatServerInfo(pa_context*, const pa_server_info* info, void* data) {
    auto* c = static_cast<StatCollected*>(data);
    if (!info) return;
    char map[PA_CHANNEL_MAP_SNPRINT_MAX];
    c->sampleSpec = sampleSpecText(info->sample_spec);
    c->channelMap = pa_channel_map_snprint(map, sizeof map, &info->channel_map);
    if (info->default_sink_name) c->defaultSink = oneLine(info->default_sink_name);
    if (info->default_source_name) c->defaultSource = oneLine(info->default_source_name);
}

std::string bytesText(uint32_t bytes) {
    char text[PA_BYTES_SNPRINT_MAX];
    return pa_bytes_snprint(text, sizeof text, bytes);
}

} // namespace

bool statListing(ServerSession& session, std::string& out) {
    StatCollected c;
    if (!finishOperation(session, pa_context_stat(session.context, takeStat, &c),
                         operationTimeoutMs) ||
        !finishOperation(session,
                         pa_context_get_server_info(session.context, takeStatServerInfo, &c),
                         operationTimeoutMs)) {
        return false;
    }
    // An operation can finish although its callback got no information; without this test the
    // listing would show zeros as if they were measured.
    if (!c.haveStat) {
        session.error = "the server gave no statistics";
        return false;
    }
    const pa_stat_info& s = c.stat;
    out = "Memory blocks currently allocated: " + number(s.memblock_total) +
          ", size: " + bytesText(s.memblock_total_size) + ".\n" +
          "Memory blocks allocated during the whole lifetime: " + number(s.memblock_allocated) +
          ", size: " + bytesText(s.memblock_allocated_size) + ".\n" +
          "Total sample cache size: " + bytesText(s.scache_size) + ".\n" +
          "Default sample spec: " + c.sampleSpec + "\n" + "Default channel map: " + c.channelMap +
          "\n" + "Default sink name: " + c.defaultSink + "\n" +
          "Default source name: " + c.defaultSource + "\n";
    return true;
}

} // namespace sonavel::standin
