#pragma once
// Ctrl+C (SIGINT) and SIGTERM end the game the way closing the window does:
// the loop sees the request at its next frame and quits, which saves. The
// handler only records the signal; everything else happens in the loop.

namespace plimo {

// Installs the handlers. A signal the program was started with ignored (a
// job a shell put in the background) stays ignored. After the first signal
// the default action is back, so a second Ctrl+C ends a game stuck quitting.
void InstallStopSignals();

// The signal that asked the game to stop, or 0.
int StopSignal();

// "SIGINT", "SIGTERM" (for the log line).
const char* StopSignalName(int sig);

}  // namespace plimo
