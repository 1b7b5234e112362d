#pragma once
#include <QString>
#include <functional>

namespace core {

// Short trace texts for a developer (the system has no log file). They go to stderr unless
// switched off; a test can catch them with a sink.
void OutputDebugString(const QString& text);

void setDebugOutputEnabled(bool enabled);
bool debugOutputEnabled();

// Replaces stderr as the destination; an empty function goes back to stderr.
void setDebugSink(std::function<void(const QString&)> sink);

}
