#include "unitTools.h"

#include "platform/gfx/Resources.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QRegularExpression>
#include <set>
#include <stdexcept>

std::unique_ptr<TWorkTool> WorkTool;

namespace {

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
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot).toLower();
}

std::set<QString> extensionSet(const QString& exts)
{
    // ".jpg.bmp" and ".jpg;.bmp" alike; each piece is a whole extension.
    static const QRegularExpression separators(QStringLiteral("[.;,|*\\s]+"));
    std::set<QString> out;
    for (const QString& piece : exts.toLower().split(separators, Qt::SkipEmptyParts))
        out.insert(u'.' + piece);
    return out;
}

} // namespace

TWorkTool::TWorkTool() = default;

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

QString TWorkTool::GetProgramFiles() const
{
    const QString configured = qEnvironmentVariable("VORNVIEW_PROGRAM_FILES");
    // Installed and build trees alike keep the outside components beside the program.
    return configured.isEmpty() ? sys::AppPath() : sys::WithTrailingSeparator(configured);
}

namespace {

// The names in AFolder whose whole extension is one of AExts and that pass AKeep.
template <class Keep>
void listByExtension(QStringList& AList, const QString& AFolder, const QString& AExts, QDir::Filters AKinds, Keep AKeep)
{
    AList.clear();
    const std::set<QString> wanted = extensionSet(AExts);
    const QDir dir(AFolder);
    const QStringList names = dir.entryList(AKinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString ext = extensionOf(name);
        if (ext.size() > 1 && wanted.count(ext) && AKeep(name))
            AList.append(name);
    }
}

} // namespace

void TWorkTool::GetFileList(QStringList& AList, const QString& AFolder, const QString& AExts) const
{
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
    listByExtension(AList, AFolder, AExts, QDir::Files,
        [&](const QString& name) { return name.contains(ALike, Qt::CaseSensitive); });
}

QString TWorkTool::ByteToHex(uint8_t AValue) const
{
    return QStringLiteral("%1").arg(AValue, 2, 16, QChar(u'0')).toUpper();
}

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

uint8_t TWorkTool::AlphaOf(const QString& AColor) const
{
    return HexToByte(AColor.mid(1, 2));
}

QString TWorkTool::ColorWithAlpha(const QString& AColor, uint8_t AAlpha) const
{
    return u'#' + ByteToHex(AAlpha) + AColor.mid(3, 6);
}

void TWorkTool::LoadRes(const QString& AName, gfx::Bitmap& ABitmap) const
{
    if (!gfx::resourceExists(AName))
        throw gfx::ResourceError(QStringLiteral("Resource %1 not found").arg(AName).toStdString());
    if (!ABitmap.loadFromResource(AName))
        throw gfx::ResourceError(QStringLiteral("Resource %1 is not a picture").arg(AName).toStdString());
}

void unitTools_Initialization()
{
    WorkTool = std::make_unique<TWorkTool>();
    WorkTool->BinaryFolder = sys::AppPath();
    WorkTool->ShutterSound = WorkTool->BinaryFolder + QStringLiteral("Shutter.wav");
}

void unitTools_Finalization()
{
    WorkTool.reset();
}
