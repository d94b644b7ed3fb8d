// Trace file of the virtual PC (VPC_TRACE): one line per service call.
#pragma once

namespace pc {

struct Machine;

void trace(Machine& m, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

} // namespace pc
