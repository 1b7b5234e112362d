/*
 * Gives the program one shared work-tool object, created by unitTools_Initialization and released
 * by unitTools_Finalization, for folder locations, folder listings filtered by extension, colour
 * alpha in hex, scrambled text, shutdown commands and bitmap helpers. Most methods are stateless
 * wrappers over the platform layer. The state they keep is the saved floating-point trap set,
 * which Disable8087 must fill before Enable8087 restores it, and the last desktop screenshot,
 * which each DesktopScreenShot call replaces.
 */
#include "unitTools.h"

#include "platform/core/FloatingPoint.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Resources.h"
#include "platform/sys/Autostart.h"
#include "platform/sys/FolderOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Object.h"
#include "platform/ui/Screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

std::unique_ptr<TWorkTool> WorkTool;

namespace {

// Only upper-case hex digits count, so callers upper-case first; anything else gives -1.
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The extension with its dot, lower-cased; empty when the name has none.
QString extensionOf(const QString& name)
{
    // The last dot decides: "a.tar.GZ" gives ".gz", ".hidden" gives ".hidden", and "name." gives
    // "." (which listByExtension rejects).
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot).toLower();
}


} // namespace

TWorkTool::TWorkTool() = default;

// GetWorkPath appends its folder name straight onto this result, so it throws too when there is no
// documents folder.
QString TWorkTool::GetMyDocuments() const
{
    const QString folder = sys::DocumentsFolder();
    if (folder.isEmpty())
        throw std::runtime_error("Could not find MyDocuments folder location.");
    return folder;
}

QString TWorkTool::GetWindowsDir() const
{
    return QStringLiteral("/usr/bin/");
}

// TOCRReader::Folder appends "Zerith/OCR/" to this, and the trailing separator is what lets that
// append work.
QString TWorkTool::GetProgramFiles() const
{
    const QString configured = qEnvironmentVariable("VORNVIEW_PROGRAM_FILES");
    // Installed and build trees alike keep the outside components beside the program.
    return configured.isEmpty() ? sys::AppPath() : sys::WithTrailingSeparator(configured);
}

namespace {

// The names in AFolder whose extension occurs in AExts and that pass AKeep.
template <class Keep>
void listByExtension(QStringList& AList, const QString& AFolder, const QString& AExts, QDir::Filters AKinds, Keep AKeep)
{
    // Both the wanted list and each extension are lower-cased, so "Photo.JPG" matches ".jpg".
    // Hidden and system entries are scanned too, in name order with case ignored.
    AList.clear();
    const QString wanted = AExts.toLower();
    const QDir dir(AFolder);
    const QStringList names = dir.entryList(AKinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // A name that ends in its dot has no extension either.
        const QString ext = extensionOf(name);
        if (ext.size() > 1 && wanted.contains(ext) && AKeep(name))
            AList.append(name);
    }
}

} // namespace

void TWorkTool::GetFileList(QStringList& AList, const QString& AFolder, const QString& AExts) const
{
    // AllEntries lets a folder whose name ends in a wanted extension be listed along with the
    // files.
    listByExtension(AList, AFolder, AExts, QDir::AllEntries, [](const QString&) { return true; });
}

void TWorkTool::GetFileListLike(QStringList& AList, const QString& AFolder, const QString& ALike, const QString& AExts) const
{
    // Every name contains the empty text: a scan for pages without a name part would take
    // whatever pictures lie in the folder for its own.
    if (ALike.isEmpty()) {
        AList.clear();
        return;
    }
    // Only regular files are kept here, and the ALike test keeps case while the extension test
    // ignores it.
    listByExtension(AList, AFolder, AExts, QDir::Files,
        [&](const QString& name) { return name.contains(ALike, Qt::CaseSensitive); });
}

// Always two digits, upper-case and zero-padded: 10 gives "0A".
QString TWorkTool::ByteToHex(uint8_t AValue) const
{
    return QStringLiteral("%1").arg(AValue, 2, 16, QChar(u'0')).toUpper();
}

// Only the first two characters are read. A shorter text or a non-hex digit gives 0, the same
// value as "00". For example, "7f" becomes "7F", which is 7*16+15 = 127.
uint8_t TWorkTool::HexToByte(const QString& AValue) const
{
    const QString text = AValue.toUpper();
    if (text.size() < 2)
        return 0;
    const int high = hexDigit(text[0]);
    const int low = hexDigit(text[1]);
    if (high < 0 || low < 0)
        return 0;
    return uint8_t(high * 16 + low);
}

// Colours are "#AARRGGBB": "#80FF0000" gives 0x80 = 128.
uint8_t TWorkTool::AlphaOf(const QString& AColor) const
{
    return HexToByte(AColor.mid(1, 2));
}

// Characters 3 to 8 are kept as the colour: "#80FF0000" with 255 gives "#FFFF0000".
QString TWorkTool::ColorWithAlpha(const QString& AColor, uint8_t AAlpha) const
{
    return u'#' + ByteToHex(AAlpha) + AColor.mid(3, 6);
}

void TWorkTool::LoadRes(const QString& AName, gfx::Bitmap& ABitmap) const
{
    // The two errors tell a missing resource apart from one that does not load as a picture.
    if (!gfx::resourceExists(AName))
        throw gfx::ResourceError(QStringLiteral("Resource %1 not found").arg(AName).toStdString());
    if (!ABitmap.loadFromResource(AName))
        throw gfx::ResourceError(QStringLiteral("Resource %1 is not a picture").arg(AName).toStdString());
}

void TWorkTool::vgMakeFontList(const gfx::Canvas*, ui::ComboBox& AComboBox) const
{
    QStringList names;
    for (const QString& family : ui::fontFamilies()) {
        // Names are cut to 32 characters before duplicates are dropped, so families alike in their
        // first 32 characters appear once.
        const QString name = family.left(32);
        if (!names.contains(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    AComboBox.clear();
    for (const QString& name : names)
        AComboBox.addItem(name);
}

QSize TWorkTool::GetMaxMonitorSize() const
{
    return MaxMonitorSize(ui::monitorSizes());
}

// Each dimension is taken on its own, so 1920x1080 and 1280x1440 give 1920x1440, and an empty list
// gives 0x0.
QSize TWorkTool::MaxMonitorSize(const QList<QSize>& AMonitors)
{
    QSize out(0, 0);
    for (const QSize& m : AMonitors)
        out = out.expandedTo(m);
    return out;
}

QString TWorkTool::GetWorkPath() const
{
    return GetMyDocuments() + QStringLiteral("VornView_AF/");
}

void TWorkTool::GetFolderList(QStringList& AList, const QString& AFolder) const
{
    AList.clear();
    const QDir dir(AFolder);
    // Hidden entries are asked for so that they can be told apart below, not listed.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        // Names starting with a dot, symbolic links and folders the owner cannot write to are all
        // left out.
        const bool hidden = e.fileName().startsWith(u'.');
        const bool readOnly = !(e.permissions() & QFileDevice::WriteOwner);
        if (e.isDir() && !e.isSymLink() && !hidden && !readOnly)
            AList.append(e.fileName());
    }
}

bool TWorkTool::DirDelete(const QString& APath) const
{
    return sys::DeletePath(APath);
}

bool TWorkTool::DirCopy(const QString& APathFrom, const QString& APathTo) const
{
    return sys::CopyPath(APathFrom, APathTo);
}

bool TWorkTool::DirMove(const QString& APathFrom, const QString& APathTo) const
{
    return sys::MovePath(APathFrom, APathTo);
}

bool TWorkTool::DirRename(const QString& APathFrom, const QString& APathTo) const
{
    return sys::RenamePath(APathFrom, APathTo);
}

std::vector<std::unique_ptr<ui::Object>> TWorkTool::vgRemoveChildren(ui::Object* AObject)
{
    std::vector<std::unique_ptr<ui::Object>> taken;
    // For a null object the result is an empty list.
    if (!AObject)
        return taken;
    // The loop ends only because clearing a child's parent takes it out of children(). The
    // returned pointers own the children, so they are deleted with the vector unless the caller
    // keeps them.
    while (!AObject->children().empty()) {
        ui::Object* child = AObject->children().front();
        child->setParent(nullptr);
        taken.emplace_back(child);
    }
    return taken;
}

namespace {

// The scrambler's key steps: each unit's code feeds the key of the next.
constexpr uint16_t ScrambleMul = 52845;
constexpr uint16_t ScrambleAdd = 22719;

// The sum is computed in 32 bits and cut to 16, that is, modulo 65536. The next key depends on the
// scrambled code, so decoding must start from the same key and go in the same order.
uint16_t nextKey(uint16_t AKey, uint16_t ACode)
{
    return uint16_t((uint32_t(ACode) + AKey) * ScrambleMul + ScrambleAdd);
}

}

// Each UTF-16 unit XOR the key gives four upper-case hex digits, so the output is four times as
// long: 'A' (0x41) with key 1 gives "0040".
QString TWorkTool::EncodeStr(const QString& AText, uint16_t AKey)
{
    QString out;
    out.reserve(AText.size() * 4);
    for (const QChar c : AText) {
        const uint16_t code = c.unicode() ^ AKey;
        out += QStringLiteral("%1").arg(code, 4, 16, QChar(u'0')).toUpper();
        AKey = nextKey(AKey, code);
    }
    return out;
}

// Returns empty when the length is not a multiple of four or any digit is not hex, which cannot be
// told apart from an empty input. Lower-case digits are accepted. As in EncodeStr, the key
// advances on the scrambled code, not on the restored character.
QString TWorkTool::DecodeStr(const QString& AText, uint16_t AKey)
{
    if (AText.size() % 4 != 0)
        return {};
    QString out;
    out.reserve(AText.size() / 4);
    for (qsizetype i = 0; i < AText.size(); i += 4) {
        uint16_t code = 0;
        for (qsizetype j = i; j < i + 4; ++j) {
            const int d = hexDigit(AText[j].toUpper());
            if (d < 0)
                return {};
            code = uint16_t(code * 16 + d);
        }
        out += QChar(char16_t(code ^ AKey));
        AKey = nextKey(AKey, code);
    }
    return out;
}

bool TWorkTool::RegisterToStartProgram() const
{
    return sys::RegisterAutostart(QStringLiteral("vornview"), QStringLiteral("My App"), QCoreApplication::applicationFilePath());
}

// A time-out of 0 shuts down at once, and only that form takes AForceClose.
QStringList TWorkTool::ShutdownCommand(uint32_t ATimeOut, bool AForceClose, bool AReboot)
{
    // Through the system's session manager, which asks the user's permission where it is needed.
    if (ATimeOut == 0) {
        QStringList command { QStringLiteral("systemctl"), AReboot ? QStringLiteral("reboot") : QStringLiteral("poweroff") };
        if (AForceClose)
            command << QStringLiteral("--ignore-inhibitors");
        return command;
    }
    // Seconds round up to whole minutes: 90 gives "+2", 60 gives "+1", 61 gives "+2".
    const uint32_t minutes = ATimeOut / 60 + (ATimeOut % 60 ? 1 : 0);
    return { QStringLiteral("/sbin/shutdown"), AReboot ? QStringLiteral("--reboot") : QStringLiteral("--poweroff"),
        QStringLiteral("--no-wall"), QStringLiteral("+%1").arg(minutes) };
}

bool TWorkTool::ShutdownComputer(uint32_t ATimeOut, bool AForceClose, bool AReboot) const
{
    const QStringList command = ShutdownCommand(ATimeOut, AForceClose, AReboot);
    constexpr int AskingMs = 30000; // the request returns at once; only a hung manager takes longer
    const sys::ProcessOutcome o = sys::RunProgram({ command.front(), command.mid(1), true }, sys::ProcessWait::Block, AskingMs);
    // Success means the command started, ended within AskingMs and exited with 0; a refusal or a
    // hang both give false.
    return o.started && o.finished && o.exitCode == 0;
}

void TWorkTool::ConvertDownBmp(ui::BitmapStateButton& AButton)
{
    const gfx::Bitmap hot = AButton.bitmapHot();
    gfx::Bitmap& down = AButton.bitmapDown();
    // The down bitmap is cleared first, so a hot bitmap under 2 pixels on a side leaves it blank.
    down.setSize(hot.width(), hot.height());
    down.canvas().clear(0);
    if (hot.width() < 2 || hot.height() < 2)
        return;
    const QRectF part(0, 0, hot.width() - 1, hot.height() - 1);
    // Shifting one pixel right and down makes the pressed look; the last row and column of the hot
    // bitmap drop off.
    down.canvas().drawBitmap(hot, part, part.translated(1, 1), 1.0f, false);
}

void TWorkTool::Disable8087()
{
    // Only the latest Disable is remembered: calling it twice saves the already emptied set, and
    // Enable then restores no traps.
    FSaved8087CW = core::TrappedFloatingPointExceptions();
    core::SetTrappedFloatingPointExceptions(0);
}

void TWorkTool::Enable8087()
{
    core::SetTrappedFloatingPointExceptions(FSaved8087CW);
}

const gfx::Bitmap& TWorkTool::DesktopScreenShot()
{
    // The member keeps the picture alive; the returned reference holds only until the next call
    // replaces it.
    FScreenShot = gfx::Bitmap(ui::grabDesktop());
    return FScreenShot;
}

void unitTools_Initialization()
{
    // Until this runs, TOCRReader::Folder builds a temporary TWorkTool instead of using this one.
    WorkTool = std::make_unique<TWorkTool>();
    WorkTool->BinaryFolder = sys::AppPath();
    WorkTool->ShutterSound = WorkTool->BinaryFolder + QStringLiteral("Shutter.wav");
}

void unitTools_Finalization()
{
    WorkTool.reset();
}
