#include "request/query_command.h"

#include "request/query_format.h"
#include "text/environment.h"
#include "text/numbers.h"
#include "text/text_ops.h"

namespace sonavel {
namespace {

struct QueryFields {
    int32_t objectIndex; // positions 4 to 6, or the "&id=" suffix
    int32_t secondField; // positions 7 to 9: percent or target sink
    int32_t muteFlag;    // position 9
};

QueryFields readFields(const std::string& query) {
    QueryFields f{queryField(query, 4, 3), queryField(query, 7, 3), queryField(query, 9, 1)};
    suffixNumber(query, "&id=", f.objectIndex);
    return f;
}

// A page elsewhere can embed an action link as an image; browsers mark such requests.
bool crossSiteRequest() {
    return environmentText("HTTP_SEC_FETCH_SITE") == "cross-site";
}

void runAction(RequestState& state, const std::string& command) {
    if (!crossSiteRequest()) runAndDrain(state.requestPipe, command);
}

} // namespace

int64_t toolVolume(int32_t percent) {
    int64_t product = int64_t{percent} * 65535;
    int64_t quotient = product / 100;
    if (product % 100 != 0 && product < 0) --quotient;
    return quotient;
}

void applyQueryCommand(RequestState& state) {
    const std::string query = environmentText("QUERY_STRING");
    const std::string code = leftText(upperText(query), 3);
    const QueryFields f = readFields(query);
    const std::string muteValue = f.muteFlag != 0 ? " 1" : " 0";

    if (code == "MUT") {
        state.viewTab = 1;
        runAction(state, "pacmd set-sink-input-mute " + decimalText(f.objectIndex) + muteValue);
    } else if (code == "VOL") {
        state.viewTab = 1;
        runAction(state, "pacmd set-sink-input-volume " + decimalText(f.objectIndex) + " " +
                             decimalText(toolVolume(f.secondField)));
    } else if (code == "SMT") {
        state.viewTab = 2;
        runAction(state, "pacmd set-sink-mute " + decimalText(f.objectIndex) + muteValue);
    } else if (code == "SVL") {
        state.viewTab = 2;
        runAction(state, "pacmd set-sink-volume " + decimalText(f.objectIndex) + " " +
                             decimalText(toolVolume(f.secondField)));
    } else if (code == "MOV") {
        state.viewTab = 1;
        int32_t target = f.secondField;
        suffixNumber(query, "&to=", target);
        runAction(state, "pacmd move-sink-input " + decimalText(f.objectIndex) + " " +
                             decimalText(target));
    } else if (code == "TAB") {
        int32_t view = queryField(query, 4, 3);
        if (view >= 1 && view <= 3) state.viewTab = view;
    } else if (code == "SDS") {
        state.viewTab = 2;
        runAction(state, "pacmd set-default-sink " + decimalText(f.objectIndex));
    } else if (code == "CFG") {
        state.viewTab = 1;
        state.selectedClient = queryField(query, 4, 6);
        suffixNumber(query, "&id=", state.selectedClient);
    }
}

} // namespace sonavel
