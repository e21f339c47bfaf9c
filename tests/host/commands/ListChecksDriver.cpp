/*
 * Passes the command line to `runListChecks` and exits with its result.
 */
#include "host/commands/ListChecksCommand.h"

int main(int argc, char** argv) {
    return host::runListChecks(argc, argv);
}
