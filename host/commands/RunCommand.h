#pragma once

namespace host {

// The host's main job: `selftest-host run [options]`. It starts the app through its init
// entry on a simulated phone, drives its frames on the engine's clock (or the wall clock),
// lets a simulated user start the automatic test and answer the checks it can, and reports
// each screen and each check's verdict as it happens, a progress line while a check waits,
// then a summary. argv[0] is the command word. Returns 0 when a test ran to its end (or the app
// ended itself), 1 when the run cannot be set up, 2 for a command line it cannot use, 3 when no
// test started or it did not end within the time allowed, 128 + N when signal N stopped it.
// Mistakes go to standard error, each naming what is wrong. The folders it makes in the
// temporary folder are removed on every return. It works on the app's managers from their
// first state, so it runs once per process.
int runApp(int argc, char** argv);

}  // namespace host
