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
#include <QFile>
#include <QFileInfo>
#include <exception>

namespace {

// Small print on a document camera stays legible at this quality; the codec's default blurs it.
constexpr int StillJpegQuality = 95;

void RemoveIfEmpty(const QString& AFileName)
{
    const QFileInfo info(AFileName);
    if (info.isFile() && info.size() == 0)
        QFile::remove(AFileName);
}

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

namespace {

QByteArray EncodePicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity)
{
    const QByteArray format = gfx::formatForFileName(AFileName);
    QByteArray bytes = format.isEmpty() ? QByteArray() : gfx::encodeImage(APicture, format, StillJpegQuality);
    if (bytes.isEmpty()) {
        AError = LanguageTexts().UserMessage().PictureNotEncoded;
        return {};
    }
    if (APrintDensity && QFileInfo(AFileName).suffix().compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0)
        SetJpegDpi(bytes, 300, 300);
    return bytes;
}

}

bool TVideoForm::SavePicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity)
{
    const QByteArray bytes = EncodePicture(APicture, AFileName, AError, APrintDensity);
    return !bytes.isEmpty() && sys::writeFileAtomically(AFileName, bytes, &AError);
}

QString TVideoForm::SaveNewPicture(const QImage& APicture, const QString& AFileName, QString& AError, bool APrintDensity)
{
    const QByteArray bytes = EncodePicture(APicture, AFileName, AError, APrintDensity);
    return bytes.isEmpty() ? QString() : ::WriteNewFile(AFileName, bytes, &AError);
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
        // Written whole or not at all, under a name no other writer has: a full disk leaves no
        // cut-off picture behind, and a second copy of the program saving into this folder in the
        // same second never meets it. A folder that cannot be made is told with its own reason.
        QString written;
        if (!picture.isNull() && MakeFolderOf(FStillShotFileName, &why))
            written = SaveNewPicture(picture, FStillShotFileName, why, true);
        if (written.isEmpty())
            failure = FStillShotFileName;
        else
            FStillShotFileName = written;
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
        ui::MessageBox::error(FormatLanguageText(LanguageTexts().UserMessage().StillNotSaved, { failure })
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
    // The recording's name is taken now, as an empty file that the recording fills: another copy
    // of the program starting one in this second goes beside it.
    const QString wanted = CaptureFileName(folder, QDateTime::currentDateTime(), QStringLiteral(".AVI"));
    QString why;
    const QString name = MakeFolderOf(wanted, &why) ? ::CreateNewFile(wanted, &why) : QString();
    if (name.isEmpty()) {
        ShowMoviePick(vxBtnMovieStop);
        ReportError(LanguageTexts().u_VideoUI().MsgRecordNotStarted + QLatin1Char('\n') + why);
        return;
    }
    FDSVideo->SetRecordFile(name);
    try {
        ChangeFormatAsRecord();
        FDSVideo->RecordPlay(true);
    } catch (const std::exception& e) {
        ShowMoviePick(vxBtnMovieStop);
        RemoveIfEmpty(name); // the name was taken for a recording that never began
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
        ReportError(LanguageTexts().u_VideoUI().MsgRecordNotStarted + QLatin1Char('\n') + QString::fromUtf8(e.what()));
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
    const Tu_VideoUI& texts = LanguageTexts().u_VideoUI();
    if (!AError.isEmpty()) {
        lines << FormatLanguageText(texts.MsgRecordStoppedByError, { AError });
        if (!finished.isEmpty())
            lines << FormatLanguageText(texts.MsgRecordKeptUntilError, { finished.join(QStringLiteral(", ")) });
    } else if (!finished.isEmpty()) {
        lines << finished.join(QStringLiteral(", ")) + QStringLiteral(" ") + saveAs;
    }
    if (!unfinished.isEmpty())
        lines << FormatLanguageText(texts.MsgRecordNotFinished, { unfinished.join(QStringLiteral(", ")) });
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
        ReportRecording(ARunning ? AError : AError + QLatin1Char('\n') + LanguageTexts().u_VideoUI().MsgCameraStopped, true);
    } else if (!ARunning) {
        ReportError(LanguageTexts().u_VideoUI().MsgCameraStopped + QLatin1Char('\n') + AError);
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
        sys::ReportOpenFailure(LanguageTexts().u_VideoUI().MsgNoRecording);
        return;
    }
    if (!QFileInfo(file).isFile()) {
        sys::ReportOpenFailure(FormatLanguageText(LanguageTexts().u_VideoUI().MsgRecordingGone, { file }));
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
