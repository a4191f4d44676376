#pragma once
// The program: command line, start-up, the frame loop and shutdown, shared by
// the window and the headless runner.
namespace nomzo {

// Exit codes: 0 a clean run, 1 an uncaught error, 2 bad arguments or content.
int RunApp(int argc, char** argv);

}  // namespace nomzo
