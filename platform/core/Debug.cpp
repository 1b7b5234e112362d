/*
 * Sends trace lines to a replaceable sink, or else to stderr, behind an on/off switch. One mutex
 * guards both the switch and the sink, and it stays held while a line is delivered.
 */
#include "platform/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace core {

namespace {

std::mutex g_lock;
// An unset variable reads as empty, so output stays on unless the variable is exactly "0".
bool g_enabled = qEnvironmentVariable("VORNVIEW_DEBUG") != QLatin1String("0");
std::function<void(const QString&)> g_sink;

}

void OutputDebugString(const QString& text)
{
    std::lock_guard g(g_lock);
    if (!g_enabled)
        return;
    // The sink is called while the lock is held, so a sink that calls back into these functions
    // would deadlock on the non-recursive mutex.
    if (g_sink) {
        g_sink(text);
        return;
    }
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

void setDebugOutputEnabled(bool enabled)
{
    std::lock_guard g(g_lock);
    g_enabled = enabled;
}

bool debugOutputEnabled()
{
    std::lock_guard g(g_lock);
    return g_enabled;
}

void setDebugSink(std::function<void(const QString&)> sink)
{
    std::lock_guard g(g_lock);
    g_sink = std::move(sink);
}

}
