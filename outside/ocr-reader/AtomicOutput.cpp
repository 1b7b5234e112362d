#include "AtomicOutput.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

constexpr const char* kPartialMark = ".partial-";
constexpr size_t kUniqueLength = 6; // mkstemp's XXXXXX
constexpr size_t kSuffixMax = 16;

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name of ours: "." name ".partial-" six characters, and perhaps a writer's suffix. The length
// of the reserved name without the suffix, or 0 when the name is none of ours.
size_t partialBaseLength(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t mark = name.rfind(kPartialMark);
    if (mark == std::string::npos || mark < 2)
        return 0;
    const size_t base = mark + std::strlen(kPartialMark) + kUniqueLength;
    if (base > name.size() || name.size() - base > kSuffixMax)
        return 0;
    for (size_t i = mark + std::strlen(kPartialMark); i < base; ++i)
        if (name[i] == '/' || name[i] == '.')
            return 0;
    return base;
}

bool isRegular(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> documentPath(const std::string& output)
{
    struct stat st {};
    if (::lstat(output.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<std::string>(output) : std::nullopt;
    if (S_ISREG(st.st_mode))
        return output;
    if (!S_ISLNK(st.st_mode) || !isRegular(output))
        return std::nullopt;
    // Written through: the link stays and names the new document.
    char resolved[PATH_MAX];
    if (!::realpath(output.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

void removeAbandonedPartials(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> bases, suffixed;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const size_t base = partialBaseLength(name);
        if (base == name.size())
            bases.push_back(name);
        else if (base > 0)
            suffixed.push_back(name);
    }
    ::closedir(dir);
    auto at = [&folder](const std::string& name) { return folder + "/" + name; };
    for (const std::string& name : bases) {
        const int fd = ::open(at(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        // A run that lives holds its lock; one that was killed released it with its last breath.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            for (const std::string& other : suffixed)
                if (other.compare(0, name.size(), name) == 0)
                    ::unlink(at(other).c_str());
            ::unlink(at(name).c_str());
        }
        ::close(fd);
    }
    // A writer's file whose reserved name is gone has no run left to finish it.
    for (const std::string& name : suffixed) {
        struct stat st {};
        const std::string base = at(name.substr(0, partialBaseLength(name)));
        if (::lstat(base.c_str(), &st) != 0 && errno == ENOENT)
            ::unlink(at(name).c_str());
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
    const std::string templ = folderOf(m_target) + "/." + nameOf(m_target) + kPartialMark + "XXXXXX";
    if (templ.size() + suffix.size() + 1 >= kPathMax || suffix.size() >= kSuffixMax)
        return false;
    // Another run may take a file for abandoned in the instant between its making and its lock;
    // then it is gone from its name, and another is made.
    for (int attempt = 0; attempt < 8 && m_lock < 0; ++attempt) {
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat mine {}, named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0 || ::stat(buf.data(), &named) != 0
            || mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        // mkstemp makes the file private; the document gets the mode any new file would.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        m_lock = fd;
        m_reserved = buf.data();
    }
    if (m_lock < 0)
        return false;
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
    // What the target is may have changed while the pages were read.
    if (documentPath(m_target) != m_target)
        return false;
    if (::rename(written.c_str(), m_target.c_str()) != 0)
        return false;
    m_committed = true;
    if (!m_suffix.empty())
        ::unlink(m_reserved.c_str());
    g_armed = 0;
    ::close(m_lock);
    m_lock = -1;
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
    ::close(m_lock);
    m_lock = -1;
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
