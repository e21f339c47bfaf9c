#pragma once

namespace host {

// The host command "checks": runs the app's request intake on the simulated device, exactly as
// the main screen does at its first entry, and prints the check list it makes, as JSON or as a
// table. argv[0] is the command word and the rest its arguments (the usage text lists them).
// Returns 0 when the list holds checks; 1 when the request yields none, after printing the
// empty list and the reason on standard error; 2 for a command line or a file that it cannot
// use, with nothing on standard output. It works on the app's managers from their first state,
// as the app does at its start, so it runs once per process.
int runListChecks(int argc, char** argv);

}  // namespace host
