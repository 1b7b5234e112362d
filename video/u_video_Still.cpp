#include "video/u_video.h"

#include "common/u_Language.h"
#include "common/unitFileName.h"
#include "common/unitProcess.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/MakeFolder.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

// Small print on a document camera stays legible at this quality; the codec's default blurs it.
constexpr int StillJpegQuality = 95;

// The folder of a file name (everything up to the last separator), made with its parents; AWhy
// gets the system's reason when it cannot be made.
bool MakeFolderOf(const QString& AFileName, QString* AWhy = nullptr)
{
    return sys::MakeFolders(QFileInfo(AFileName).path(), AWhy);
}

}

QString TVideoForm::CaptureFileName(const QString& AFolder, const QDateTime& AWhen, const QString& AExt)
{
    const QString date = core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), AWhen);
    const QString pattern = Language ? Language->FileSaveFormatStr() : QStringLiteral("hh시nn분ss초");
    const QString time = FormatFileSaveTime(pattern, AWhen.time());
    return QStringLiteral("%1/%2/%3").arg(AFolder, date, time) + AExt;
}

bool TVideoForm::SavePicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity)
{
    const QByteArray format = gfx::formatForFileName(AFileName);
    QByteArray bytes = format.isEmpty() ? QByteArray() : gfx::encodeImage(APicture, format, StillJpegQuality);
    if (bytes.isEmpty()) {
        AError = QStringLiteral("The picture could not be encoded.");
        return false;
    }
    if (APrintDensity && QFileInfo(AFileName).suffix().compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0)
        SetJpegDpi(bytes, 300, 300);
    return sys::writeFileAtomically(AFileName, bytes, &AError);
}

void TVideoForm::StillShot(const QString& ASavePath, bool /*AMulti*/)
{
    FStillShotFileName = CaptureFileName(ASavePath, QDateTime::currentDateTime(), QStringLiteral(".JPG"));
    MakeFolderOf(FStillShotFileName);
    FDSVideo->QuerySnapShot([this](TDSVideo* s, const QImage& v) { StillShotReady(s, v); });
}

void TVideoForm::CancelStillShot()
{
    FDSVideo->CancelSnapShot();
}

void TVideoForm::StillShotReady(TDSVideo* Sender, const QImage& AValue)
{
    QString failure;
    QString why;
    try {
        // What the screen shows: the configured turn, or none while a recording is set up.
        const QImage picture = TurnedAsShown(AValue.copy());
        FStillShotFileName = ::UniqueFileName(FStillShotFileName);
        // Written whole or not at all: a full disk leaves no cut-off picture behind. A folder that
        // cannot be made is told with its own reason, not as a missing file.
        if (picture.isNull() || !MakeFolderOf(FStillShotFileName, &why) || !SavePicture(picture, FStillShotFileName, why, true))
            failure = FStillShotFileName;
    } catch (const std::exception& e) {
        failure = FStillShotFileName;
        why = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty()) {
        // The completion gets its own copy: a still asked for while it runs renames the field.
        const QString written = FStillShotFileName;
        if (OnStillShotCallBack)
            OnStillShotCallBack(this, written);
    } else {
        // Nothing was written: no completion, the camera back in its running format, and the
        // snapshot given back below so that the next still is served.
        Sender->FlushSnapShot();
        if (!FSavedVideoFormat.isEmpty() && !FStillSeries)
            RestoreVideoFormat();
        ui::MessageBox::error(QStringLiteral("The picture could not be saved as \"%1\". Check that the folder exists, "
                                             "can be written to and that the disk is not full.")
                                      .arg(failure)
                + (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
            caption());
        if (OnStillShotFailed)
            OnStillShotFailed(this);
    }
    Sender->FlushSnapShot();
}

void TVideoForm::ChangeFormatTo(TCaptureResolution AResolution, bool AForStill)
{
    // While recording, a still is taken from the running stream: a switch would cut the recording.
    // The format saved for the recording's end stays as it is.
    if (AForStill && FDSVideo->IsRecording())
        return;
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
    // Nothing was switched for a still during a recording, and a restart would cut it.
    if (FDSVideo->IsRecording())
        return;
    const QString format = FSavedVideoFormat.isEmpty() ? FDSVideo->CurrentVideoFormat() : FSavedVideoFormat;
    try {
        FDSVideo->ChangeVideoFormat(format, true);
    } catch (const std::exception& e) {
        ui::MessageBox::error(QString::fromUtf8(e.what()), caption());
        return;
    }
    FollowRunningFormat();
}

void TVideoForm::RecordStart()
{
    if (FDSVideo->IsRecording())
        return;
    ShowMoviePick(vxBtnMovieRecord);
    const QString folder = Config ? Config->DefaultConfig.SavePath : QString();
    const QString name = ::UniqueFileName(CaptureFileName(folder, QDateTime::currentDateTime(), QStringLiteral(".AVI")));
    MakeFolderOf(name);
    FDSVideo->SetRecordFile(name);
    try {
        ChangeFormatAsRecord();
        FDSVideo->RecordPlay(true);
    } catch (const std::exception& e) {
        ShowMoviePick(vxBtnMovieStop);
        FDSVideo->SetRecordFile(QString());
        FDSVideo->ClearRecordedFiles();
        // The camera goes on in the format it had before the recording's switch.
        if (!FDSVideo->IsPlaying()) {
            if (!FSavedVideoFormat.isEmpty())
                FDSVideo->SetCurrentVideoFormat(FSavedVideoFormat);
            try {
                FDSVideo->Play();
            } catch (const std::exception&) {
                // told below with the recording's own failure
            }
        }
        FollowRunningFormat();
        ReportError(QStringLiteral("The recording could not start.\n") + QString::fromUtf8(e.what()));
        return;
    }
    FollowRunningFormat();
}

void TVideoForm::RecordStop()
{
    if (!FDSVideo->IsRecording())
        return;
    ShowMoviePick(vxBtnMovieStop);
    FDSVideo->SetIsRecording(false);
    RestoreVideoFormat();
    ReportRecording(QString(), true);
}

void TVideoForm::ReportRecording(const QString& AError, bool ATell)
{
    QStringList finished, unfinished;
    for (const TRecordedFile& f : FDSVideo->RecordedFiles())
        (f.Finished ? finished : unfinished) << QStringLiteral("\"") + f.FileName + QStringLiteral("\"");
    FDSVideo->ClearRecordedFiles();
    FDSVideo->SetRecordFile(QString());
    if (Config && !finished.isEmpty()) {
        const QString& last = finished.last();
        Config->DefaultConfig.LastRecordFile = last.mid(1, last.size() - 2);
    }
    if (!ATell || (finished.isEmpty() && unfinished.isEmpty()))
        return;
    const QString saveAs = Language ? Language->u_VideoUI().SaveAs : QString();
    if (AError.isEmpty() && unfinished.isEmpty()) {
        ui::MessageBox::information(finished.join(QStringLiteral(", ")) + QStringLiteral(" ") + saveAs,
            Language ? Language->u_VideoUI().MsgCaptionSaveAS : QString());
        return;
    }
    // Only a file that got its index is called saved; after an error the message says what stands.
    QStringList lines;
    if (!AError.isEmpty()) {
        lines << QStringLiteral("The recording was stopped by an error: %1").arg(AError);
        if (!finished.isEmpty())
            lines << QStringLiteral("%1 holds what was recorded until then.").arg(finished.join(QStringLiteral(", ")));
    } else if (!finished.isEmpty()) {
        lines << finished.join(QStringLiteral(", ")) + QStringLiteral(" ") + saveAs;
    }
    if (!unfinished.isEmpty())
        lines << QStringLiteral("%1 could not be finished (is the disk full?) and may not play.").arg(unfinished.join(QStringLiteral(", ")));
    ReportError(lines.join(QStringLiteral("\n")));
}

void TVideoForm::GraphError(const QString& AError, bool ARecordingEnded, bool ARunning)
{
    // The engine started the picture again in the recording's size; the preview and every later
    // still go back to the format that ran before the recording, as after its stop button.
    if (ARecordingEnded && !FSavedVideoFormat.isEmpty() && FSavedVideoFormat != FDSVideo->CurrentVideoFormat()) {
        if (ARunning) {
            RestoreVideoFormat();
            ARunning = FDSVideo->IsPlaying();
        } else {
            FDSVideo->SetCurrentVideoFormat(FSavedVideoFormat);
        }
    }
    if (ARunning)
        FollowRunningFormat();
    if (ARecordingEnded) {
        ShowMoviePick(vxBtnMovieStop);
        ReportRecording(ARunning ? AError : AError + QStringLiteral("\nThe camera has stopped."), true);
    } else if (!ARunning) {
        ReportError(QStringLiteral("The camera has stopped: %1").arg(AError));
    }
    // A passing fault that the camera got over by starting again needs no word.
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
    if (FDSVideo->IsRecording())
        return;
    if (file.isEmpty()) {
        sys::ReportOpenFailure(QStringLiteral("There is no recording to play yet."));
        return;
    }
    if (!QFileInfo(file).isFile()) {
        sys::ReportOpenFailure(QStringLiteral("The last recording \"%1\" cannot be played: it is no longer there.").arg(file));
        return;
    }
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

void TVideoForm::BeginStillSeries(TCallback_StillShot ADone, TVideoFormEvent AFailed)
{
    FStillSeries = true;
    SetStillShotCompletion(std::move(ADone), std::move(AFailed));
}

void TVideoForm::SetStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed)
{
    OnStillShotCallBack = std::move(ADone);
    OnStillShotFailed = std::move(AFailed);
    if (OnStillShotCompletionTaken)
        OnStillShotCompletionTaken();
}

void TVideoForm::EndStillSeries()
{
    // A still asked for before the end would otherwise be written later, uncounted, perhaps at
    // the size the camera is switched back to.
    CancelStillShot();
    OnStillShotCallBack = nullptr;
    OnStillShotFailed = nullptr;
    FStillSeries = false;
}

bool TVideoForm::TakeStillShotCompletion(TCallback_StillShot ADone, TVideoFormEvent AFailed)
{
    // The completion may be the reader's, waiting for it right now.
    if (RefusedWhileReading())
        return false;
    if (FStillSeries) {
        if (OnStillRefused)
            OnStillRefused();
        return false;
    }
    SetStillShotCompletion(std::move(ADone), std::move(AFailed));
    return true;
}
