#include "AtomicOutput.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace reader {

namespace {

// What a signal handler removes: fixed buffers, since it may not allocate. The reserved name, and
// the name with the writer's own extension.
constexpr size_t kPathMax = 4096;
char g_reserved[kPathMax];
char g_written[kPathMax + 16];
volatile sig_atomic_t g_armed = 0;

extern "C" void onTermination(int sig)
{
    if (g_armed) {
        ::unlink(g_written);
        ::unlink(g_reserved);
    }
    ::_exit(128 + sig);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}

AtomicOutput::AtomicOutput(std::string target)
    : m_target(std::move(target))
{
}

AtomicOutput::~AtomicOutput()
{
    if (!m_committed)
        discard();
}

bool AtomicOutput::reserve(const std::string& suffix)
{
    // Hidden and marked as partial, in the target's folder so that the rename is atomic.
    std::string templ = folderOf(m_target) + "/." + nameOf(m_target) + ".partial-XXXXXX";
    if (templ.size() + suffix.size() + 1 >= kPathMax || suffix.size() >= 16)
        return false;
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; the document gets the mode any new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    m_reserved = buf.data();
    m_suffix = suffix;
    std::snprintf(g_reserved, sizeof g_reserved, "%s", m_reserved.c_str());
    std::snprintf(g_written, sizeof g_written, "%s%s", m_reserved.c_str(), suffix.c_str());
    g_armed = 1;
    return true;
}

bool AtomicOutput::commit()
{
    if (m_reserved.empty())
        return false;
    const std::string written = m_reserved + m_suffix;
    if (::rename(written.c_str(), m_target.c_str()) != 0)
        return false;
    m_committed = true;
    if (!m_suffix.empty())
        ::unlink(m_reserved.c_str());
    g_armed = 0;
    return true;
}

void AtomicOutput::discard()
{
    if (m_reserved.empty())
        return;
    g_armed = 0;
    if (!m_suffix.empty())
        ::unlink((m_reserved + m_suffix).c_str());
    ::unlink(m_reserved.c_str());
}

void removeOutputOnTermination()
{
    struct sigaction sa {};
    sa.sa_handler = onTermination;
    sigemptyset(&sa.sa_mask);
    for (int sig : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(sig, &sa, nullptr);
}

}
