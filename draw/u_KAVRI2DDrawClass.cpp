/*
 * Deletes folders while refusing the file-system root, the home folder and the folders above it,
 * and sets up and paints the canvas's selection band and busy box. DeleteFolder turns the given
 * path into a clean absolute one before any check, so relative paths and ".." steps are judged by
 * where they land.
 */
#include "draw/u_KAVRI2DDrawClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QStandardPaths>

namespace {

// True for the home folder and every folder above it.
bool isHomeOrAbove(const QString& cleanAbs)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (cleanAbs == home)
        return true;
    // The added slash stops a partial name from matching: for /ho the prefix is /ho/, which a home
    // of /home/u does not start with, while /home gives /home/ and matches.
    const QString prefix = cleanAbs.endsWith(QLatin1Char('/')) ? cleanAbs : cleanAbs + QLatin1Char('/');
    return home.startsWith(prefix);
}

} // namespace

bool DeleteFolder(const QString& APath, bool AAllowUndo)
{
    try {
        QString path = APath;
        // Trailing slashes are dropped, but one character is always kept, so "/" stays "/" and is
        // then refused as the root.
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.isEmpty())
            return false;
        const QString abs = QDir::cleanPath(QDir(path).absolutePath());
        if (abs.isEmpty() || QDir(abs).isRoot() || isHomeOrAbove(abs))
            return false;

        const QFileInfo info(abs);
        // This is tested before isDir, which follows links, so only the link entry itself is
        // removed.
        if (info.isSymLink())
            return QFile::remove(abs);
        if (!info.isDir())
            return false;
        // With undo allowed the folder goes to the trash; without it the folder and everything in
        // it are removed for good.
        if (AAllowUndo) {
            // Without the data folder the trash would be made in the current folder.
            const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            if (data.isEmpty() || !QDir().mkpath(data))
                return false;
            return QFile::moveToTrash(abs);
        }
        return QDir(abs).removeRecursively();
    } catch (...) {
        return false;
    }
}

TKAVRISelection::TKAVRISelection(ui::Object* AParent)
    : ui::Object(AParent)
{
}

void TKAVRISelection::SetHideSelection(bool AValue)
{
    // Setting the value it already has does nothing, so no repaint is made.
    if (AValue == FHideSelection)
        return;
    FHideSelection = AValue;
    repaint();
}

void TKAVRISelection::paint(QPainter& APainter)
{
    if (FHideSelection)
        return;
    APainter.setPen(QPen(QColor::fromRgba(0xFF1072C5), 3, Qt::DashLine));
    APainter.setBrush(Qt::NoBrush);
    // The outline is drawn half a unit inside the object's local rectangle on every side.
    APainter.drawRect(localRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

TKAVRI2DMsg::TKAVRI2DMsg(ui::Object* AParent)
    : ui::Rectangle(AParent)
    , FText(new ui::Text(this))
{
    // The text child fills the box and starts out empty; its fill is set once here and not changed
    // later.
    setRadius(5, 5);
    FText->setAlign(ui::Align::Client);
    FText->setText(QString());
    FText->setFill(ui::Brush::solid(QColor::fromRgba(0xFF000000)));
}
