#pragma once
#include <QString>
#include <functional>

namespace core {

// When the connection to the display breaks (the X server ended, as at a log-out), Qt's window
// system ends the process with exit(): static objects are destroyed under the capture engine's
// and the drawing threads, and the program's own shut-down never runs.
//
// With a handler set, the handler runs instead, on the GUI thread, where Qt noticed the loss; the
// process then ends at once, without destroying anything further: with code 0 when a termination
// signal had asked for the end, else 1. The handler stops what runs on other threads and writes
// what must be kept; it may be entered again from inside itself (something it calls notices the
// loss anew and ends the process with exit()) and must then go on with what is left. An empty function removes it.
void whenDisplayLost(std::function<void()> handler);

// Qt's warnings that come just before it ends the process for a broken display connection.
bool isDisplayLossMessage(const QString& message);

}
