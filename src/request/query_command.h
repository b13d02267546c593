#pragma once

#include "request/request_state.h"

namespace sonavel {

// Decodes QUERY_STRING: sets the view and selection and runs at most one pacmd action.
void applyQueryCommand(RequestState& state);

// pacmd's absolute volume for a percentage (65535 is 100 %), rounded toward minus infinity.
int64_t toolVolume(int32_t percent);

} // namespace sonavel
