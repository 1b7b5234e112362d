#include "platform/sys/FolderOps.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sys {

namespace {

// Collects the first failure's reason; later ones are not worth more than the first.
struct Outcome {
    bool ok = true;
    QString why;
    void fail(const QString& reason)
    {
        if (ok)
            why = reason;
        ok = false;
    }
    void fail(const fs::path& at, const std::error_code& ec)
    {
        fail(QStringLiteral("%1: %2").arg(QFile::decodeName(at.c_str()), QString::fromLocal8Bit(ec.message())));
    }
    bool report(QString* out) const
    {
        if (!ok && out)
            *out = why;
        return ok;
    }
};

// The path without its trailing separators; empty for an empty text and for the root.
bool toPath(const QString& text, fs::path& out)
{
    QString s = text;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    if (s.isEmpty())
        return false;
    out = fs::path(QFile::encodeName(s).toStdString());
    return true;
}

bool present(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isRealFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// Lets the owner into a folder and change its entries, so that a read-only folder can be emptied.
void openForChanges(const fs::path& folder)
{
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
}

void removeTree(const fs::path& p, Outcome& out)
{
    std::error_code ec;
    if (isRealFolder(p)) {
        openForChanges(p);
        for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
            removeTree(it->path(), out);
        if (ec) {
            out.fail(p, ec);
            return;
        }
    }
    if (!fs::remove(p, ec) && ec)
        out.fail(p, ec);
}

void copyTree(const fs::path& from, const fs::path& to, Outcome& out)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(from, ec);
    if (ec) {
        out.fail(from, ec);
        return;
    }
    const fs::file_status there = fs::symlink_status(to, ec);
    const bool targetExists = fs::exists(there);
    if (fs::is_directory(st)) {
        if (targetExists && !fs::is_directory(there)) {
            out.fail(QStringLiteral("%1: a file is in the way of the folder").arg(QFile::decodeName(to.c_str())));
            return;
        }
        // Made open first, so that the contents of a read-only folder can go in; its own
        // permissions follow once it is filled.
        if (!targetExists && !fs::create_directory(to, ec)) {
            out.fail(to, ec);
            return;
        }
        openForChanges(to);
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
            copyTree(it->path(), to / it->path().filename(), out);
        if (ec)
            out.fail(from, ec);
        fs::permissions(to, st.permissions(), ec);
        return;
    }
    if (targetExists && fs::is_directory(there)) {
        out.fail(QStringLiteral("%1: a folder is in the way of the file").arg(QFile::decodeName(to.c_str())));
        return;
    }
    if (!fs::is_regular_file(st) && !fs::is_symlink(st)) {
        out.fail(QStringLiteral("%1: not a file or folder that can be copied").arg(QFile::decodeName(from.c_str())));
        return;
    }
    // A file of that name is replaced, also when it is read-only.
    if (targetExists && !fs::remove(to, ec)) {
        out.fail(to, ec);
        return;
    }
    if (fs::is_symlink(st))
        fs::copy_symlink(from, to, ec);
    else
        fs::copy_file(from, to, ec);
    if (ec)
        out.fail(to, ec);
}

// Whether `inner` is `outer` or lies somewhere inside it.
bool within(const fs::path& inner, const fs::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return true;
}

// Where `from` goes for a copy or a move to `to`, or false when it may not go there.
bool destinationOf(const fs::path& from, const fs::path& to, fs::path& dest, Outcome& out)
{
    std::error_code ec;
    dest = fs::is_directory(to, ec) ? to / from.filename() : to;
    // Into itself or onto itself: the copy would never end, the move would lose the source.
    const fs::path source = fs::weakly_canonical(from, ec);
    const fs::path target = fs::weakly_canonical(dest, ec);
    if (isRealFolder(from) ? within(target, source) : target == source) {
        out.fail(QStringLiteral("%1 cannot go into itself").arg(QFile::decodeName(from.c_str())));
        return false;
    }
    if (!dest.parent_path().empty() && !fs::exists(dest.parent_path(), ec) && !fs::create_directories(dest.parent_path(), ec)) {
        out.fail(dest.parent_path(), ec);
        return false;
    }
    return true;
}

bool prepare(const QString& fromText, const QString& toText, fs::path& from, fs::path& to, Outcome& out)
{
    if (!toPath(fromText, from) || !toPath(toText, to)) {
        out.fail(QStringLiteral("No path given"));
        return false;
    }
    if (!present(from)) {
        out.fail(QStringLiteral("%1 does not exist").arg(fromText));
        return false;
    }
    return true;
}

}

bool DeletePath(const QString& path, QString* why)
{
    Outcome out;
    fs::path p;
    if (!toPath(path, p))
        out.fail(QStringLiteral("No path given"));
    else if (!present(p))
        out.fail(QStringLiteral("%1 does not exist").arg(path));
    else
        removeTree(p, out);
    return out.report(why);
}

bool CopyPath(const QString& fromText, const QString& toText, QString* why)
{
    Outcome out;
    fs::path from, to, dest;
    if (prepare(fromText, toText, from, to, out) && destinationOf(from, to, dest, out))
        copyTree(from, dest, out);
    return out.report(why);
}

bool MovePath(const QString& fromText, const QString& toText, QString* why)
{
    Outcome out;
    fs::path from, to, dest;
    if (!prepare(fromText, toText, from, to, out) || !destinationOf(from, to, dest, out))
        return out.report(why);
    std::error_code ec;
    if (!present(dest)) {
        fs::rename(from, dest, ec);
        if (!ec)
            return true;
        if (ec != std::errc::cross_device_link) {
            out.fail(from, ec);
            return out.report(why);
        }
    }
    // Across file systems, or merging with what is there: copied, and the source goes only when
    // every part of it has arrived.
    copyTree(from, dest, out);
    if (out.ok)
        removeTree(from, out);
    return out.report(why);
}

bool RenamePath(const QString& fromText, const QString& toText, QString* why)
{
    Outcome out;
    fs::path from, to;
    if (!prepare(fromText, toText, from, to, out))
        return out.report(why);
    if (present(to)) {
        out.fail(QStringLiteral("%1 already exists").arg(toText));
        return out.report(why);
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        out.fail(from, ec);
    return out.report(why);
}

}
