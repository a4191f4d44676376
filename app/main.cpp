/*
 * Passes the command line to nomzo::RunApp and exits with its status.
 */
#include "app/app_loop.h"

int main(int argc, char** argv) {
    return nomzo::RunApp(argc, argv);
}
