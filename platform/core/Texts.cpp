/*
 * Looks up user-facing sentences by Text id. When a TextSource is installed, it answers every
 * request. Otherwise the built-in English table, indexed in enum order, is filled with the
 * arguments by plain "%s" substitution. The source pointer is atomic, so a reader on another
 * thread sees either the old function or the new one whole.
 */
#include "platform/core/Texts.h"

#include <array>
#include <atomic>

namespace core {

namespace {

std::atomic<TextSource> g_source { nullptr };

// The entries must stay in the enum's order, because builtInText indexes this array with the id's
// numeric value.
constexpr std::array<const char*, TextCount> English = {
    "There is nothing to open: no page, folder or file is set.",
    "\"%s\" cannot be opened: %s",
    "it is not a web page or an e-mail address.",
    "the web address is incomplete.",
    "the e-mail address is not valid.",
    "only web pages, e-mail addresses, folders and files can be opened.",
    "no folder or file of that name exists.",
    "it was not found.",
    "no %s is set up on this computer.",
    "the %s set up for it could not open it.",
    "the desktop's opener ended with error %s.",
    "the desktop's opener (%s) is not installed or cannot be started.",
    "web browser",
    "e-mail program",
    "file manager",
    "program for this kind of file",
    "OK",
    "Cancel",
    "Yes",
    "No",
    "Open",
    "Save As",
    "Look in:",
    "File name:",
    "Files of type:",
    "Open",
    "Save",
    "There is no folder \"%s\".",
    "%s already exists.",
    "Do you want to replace it?",
    "The file type is not known.",
    "The picture could not be encoded.",
    "The video components are missing (GStreamer base and good plug-ins).",
    "The recording components are missing (GStreamer good plug-ins).",
    "The camera pipeline could not be connected.",
    "The camera could not be started.",
    "The camera sends no picture.",
    "The camera format %s is not MJPG.",
    "The camera format has no size.",
    "The camera \"%s\" has no device node.",
    "No file was given for the recording.",
    "The camera is not running.",
    "The camera could not be paused.",
    "The camera could not be resumed.",
    "unknown error",
    "The camera is no longer there.",
    "The camera does not offer this setting.",
    "The built-in camera has a fixed focus.",
    "The camera \"%s\" cannot be opened.",
    "The camera is no longer connected.",
    "The camera sets this itself just now.",
    "The camera refused the setting.",
    "Unknown exception",
};

// Only plain "%s" places in order: the built-in texts need no more.
QString fill(const QString& pattern, const QStringList& args)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A "%s" with no argument left is copied as it stands, and surplus arguments are ignored;
        // there is no "%%" escape.
        if (pattern.at(i) == u'%' && i + 1 < pattern.size() && pattern.at(i + 1) == u's' && next < args.size()) {
            // For the ShellCannotOpen pattern with the arguments "a.txt" and "it was not found.",
            // this produces: "a.txt" cannot be opened: it was not found.
            out += args.at(next++);
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

}

void setTextSource(TextSource source)
{
    g_source.store(source);
}

QString builtInText(Text id)
{
    const int i = static_cast<int>(id);
    // Ids outside 0..TextCount-1 give an empty QString instead of reading past the table.
    return i >= 0 && i < TextCount ? QString::fromUtf8(English[i]) : QString();
}

QString text(Text id, const QStringList& args)
{
    // An installed source gets the raw arguments and does its own filling; fill is used only for
    // the built-in English.
    if (const TextSource source = g_source.load())
        return source(id, args);
    return fill(builtInText(id), args);
}

}
