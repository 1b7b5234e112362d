#include "video/u_video.h"

#include "common/u_Language.h"
#include "common/unitFileName.h"
#include "common/unitProcess.h"
#include "platform/core/Delphi.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTransform>
#include <exception>

namespace {

// The folder of a file name (everything up to the last separator), made with its parents.
bool MakeFolderOf(const QString& AFileName)
{
    const QString folder = QFileInfo(AFileName).path();
    return QDir().mkpath(folder);
}

}

QString TVideoForm::CaptureFileName(const QString& AFolder, const QDateTime& AWhen, const QString& AExt)
{
    const QString date = core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), AWhen);
    const QString pattern = Language ? Language->FileSaveFormatStr() : QStringLiteral("hh시nn분ss초");
    const QString time = FormatFileSaveTime(pattern, AWhen.time());
    return QStringLiteral("%1/%2/%3").arg(AFolder, date, time) + AExt;
}

QString TVideoForm::UniqueStillName(const QString& AName) const
{
    return UniqueFileName(AName);
}

void TVideoForm::StillShot(const QString& ASavePath, bool /*AMulti*/)
{
    FStillShotFileName = CaptureFileName(ASavePath, QDateTime::currentDateTime(), QStringLiteral(".JPG"));
    MakeFolderOf(FStillShotFileName);
    FDSVideo->QuerySnapShot([this](TDSVideo* s, const QImage& v) { StillShotReady(s, v); });
}

void TVideoForm::StillShotReady(TDSVideo* Sender, const QImage& AValue)
{
    QString failure;
    try {
        QImage picture = AValue.copy();
        const TRotateValue rotation = Config ? Config->DefaultConfig.DefaultRotation : rvRotate0;
        if (rotation != rvRotate0)
            picture = picture.transformed(QTransform().rotate(RotationAngles[rotation]));
        FStillShotFileName = UniqueStillName(FStillShotFileName);
        MakeFolderOf(FStillShotFileName);
        if (picture.isNull() || !picture.save(FStillShotFileName, "JPG"))
            failure = FStillShotFileName;
        else if (QFileInfo(FStillShotFileName).suffix().compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0)
            SetJpegDpi(FStillShotFileName, 300, 300);
    } catch (const std::exception&) {
        failure = FStillShotFileName;
    }
    if (failure.isEmpty()) {
        if (OnStillShotCallBack)
            OnStillShotCallBack(this, FStillShotFileName);
    } else {
        // Nothing was written: no completion, the camera back in its running format, and the
        // snapshot given back below so that the next still is served.
        Sender->FlushSnapShot();
        if (!FSavedVideoFormat.isEmpty())
            RestoreVideoFormat();
        ui::MessageBox::error(QStringLiteral("The picture could not be saved as \"%1\". Check that the folder exists, "
                                             "can be written to and that the disk is not full.")
                                  .arg(failure),
            caption());
    }
    Sender->FlushSnapShot();
}

void TVideoForm::ChangeFormatTo(TCaptureResolution AResolution, bool AForStill)
{
    const int32_t w = FDSVideo->VideoWidth();
    const int32_t h = FDSVideo->VideoHeight();
    int32_t tw = ResolutionWidths[AResolution];
    int32_t th = ResolutionHeights[AResolution];
    if (AForStill && AResolution == crNone) {
        tw = w;
        th = h;
    }
    if (tw != w && th != h) {
        FSavedVideoFormat = FDSVideo->CurrentVideoFormat();
        const QString format = FDSVideo->GetLFbySF(QString::asprintf("%dX%d", tw, th));
        FDSVideo->ChangeVideoFormat(format, AForStill);
    } else {
        FSavedVideoFormat.clear();
    }
}

void TVideoForm::ChangeFormatAsStillShot()
{
    try {
        ChangeFormatTo(Config ? Config->DefaultConfig.SaveResolution : crNone, true);
    } catch (const std::exception& e) {
        ui::MessageBox::error(QString::fromUtf8(e.what()), caption());
    }
}

void TVideoForm::ChangeFormatAsRecord()
{
    ChangeFormatTo(Config ? Config->DefaultConfig.RecordResolution : crNone, false);
}

void TVideoForm::RestoreVideoFormat()
{
    const QString format = FSavedVideoFormat.isEmpty() ? FDSVideo->CurrentVideoFormat() : FSavedVideoFormat;
    try {
        FDSVideo->ChangeVideoFormat(format, true);
    } catch (const std::exception& e) {
        ui::MessageBox::error(QString::fromUtf8(e.what()), caption());
        return;
    }
    ImgFrame->setSize(float(FDSVideo->VideoWidth()), float(FDSVideo->VideoHeight()));
}

void TVideoForm::RecordStart()
{
    if (FDSVideo->IsRecording())
        return;
    ShowMoviePick(vxBtnMovieRecord);
    const QString folder = Config ? Config->DefaultConfig.SavePath : QString();
    const QString name = CaptureFileName(folder, QDateTime::currentDateTime(), QStringLiteral(".AVI"));
    MakeFolderOf(name);
    FDSVideo->SetRecordFile(name);
    try {
        ChangeFormatAsRecord();
        FDSVideo->RecordPlay(true);
    } catch (const std::exception& e) {
        ShowMoviePick(vxBtnMovieStop);
        ui::MessageBox::error(QString::fromUtf8(e.what()), caption());
    }
    ImgFrame->setSize(float(FDSVideo->VideoWidth()), float(FDSVideo->VideoHeight()));
}

void TVideoForm::RecordStop()
{
    if (!FDSVideo->IsRecording())
        return;
    ShowMoviePick(vxBtnMovieStop);
    FDSVideo->SetIsRecording(false);
    RestoreVideoFormat();
    if (!FDSVideo->RecordFile().isEmpty()) {
        if (Config)
            Config->DefaultConfig.LastRecordFile = FDSVideo->RecordFile();
        const QString text = QStringLiteral("\"") + FDSVideo->RecordFile() + QStringLiteral("\" ")
            + (Language ? Language->u_VideoUI().SaveAs : QString());
        FDSVideo->SetRecordFile(QString());
        ui::MessageBox::information(text, Language ? Language->u_VideoUI().MsgCaptionSaveAS : QString());
    }
}

void TVideoForm::MovieEscape(ui::Object* Sender)
{
    RecordStop();
    if (CallParentCommand)
        CallParentCommand(Sender);
}

void TVideoForm::PlayLastMovie()
{
    const QString file = Config ? Config->DefaultConfig.LastRecordFile : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile() || FDSVideo->IsRecording())
        return;
    ShowMoviePick(vxBtnMoviePlay);
    // The file goes to the desktop's player as one argument: no quoting games with its name.
    ShellOpen(file);
}

void TVideoForm::ShowMoviePick(ui::Object* AButton)
{
    imgPickMovieRecord->setVisible(AButton != vxBtnMovieRecord);
    imgPickMoviePause->setVisible(AButton != vxBtnMoviePause);
    imgPickMoviePlay->setVisible(AButton != vxBtnMoviePlay);
    imgPickMovieStop->setVisible(AButton != vxBtnMovieStop);
}
