/*
 * Hands the command line to runStandin and exits with its result.
 */
#include "standin/standin_run.h"

int main(int argc, char** argv) {
    return sonavel::standin::runStandin(argc, argv);
}
