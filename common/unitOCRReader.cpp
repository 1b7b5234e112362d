#include "common/unitOCRReader.h"
#include "common/unitTools.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

QString TOCRReader::Folder()
{
    const QString programFiles = WorkTool ? WorkTool->GetProgramFiles() : TWorkTool().GetProgramFiles();
    return programFiles + QStringLiteral("Zerith/OCR/");
}

QString TOCRReader::ProgramPath()
{
    return Folder() + QStringLiteral("Reader");
}

QString TOCRReader::ResultFileName(const QString& AImageFile, TOCRType AMode)
{
    const QFileInfo info(AImageFile);
    const QString base = info.suffix().isEmpty() ? AImageFile : AImageFile.left(AImageFile.size() - info.suffix().size() - 1);
    return base + OCRFileExts[size_t(AMode)];
}

TOCRReaderResult TOCRReader::Execute(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage) const
{
    return Run(AImageFile, ResultFileName(AImageFile, AMode), AMode, ALanguage, QFileInfo(AImageFile).absolutePath());
}

bool TOCRReader::DocumentWritten(const QString& AOutput, TOCRType AMode)
{
    const QFileInfo info(AOutput);
    return info.isFile() && (AMode == ocrText || info.size() > 0);
}

TOCRReaderResult TOCRReader::Run(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
    const QString& AWorkingFolder) const
{
    TOCRReaderResult result;
    const QString reader = ProgramPath();
    if (!sys::IsExecutableFile(reader))
        return result;
    if (QFileInfo::exists(AOutput) && !QFile::remove(AOutput)) {
        result.Status = TOCRReaderStatus::StaleOutput;
        return result;
    }
    const QStringList arguments {
        QString::number(OCRLanguageCodes[size_t(ALanguage)]),
        QString::number(int(AMode)),
        AInput,
        AOutput,
    };
    // The windows keep painting meanwhile; callers keep the user's hands off what is running.
    const sys::ProcessOutcome run = sys::RunProgram({ reader, arguments, true, AWorkingFolder }, sys::ProcessWait::PumpMessages, TimeoutMs);
    result.ExitCode = run.exitCode;
    if (!run.started)
        result.Status = TOCRReaderStatus::NotStarted;
    else if (run.cancelled) // the wait has ended it
        result.Status = TOCRReaderStatus::Cancelled;
    else if (run.timedOut)
        result.Status = TOCRReaderStatus::TimedOut;
    else if (run.finished && run.exitCode == 0 && DocumentWritten(AOutput, AMode))
        result.Status = TOCRReaderStatus::Done;
    else
        result.Status = TOCRReaderStatus::Failed;
    if (result.ok())
        result.ResultFile = AOutput;
    else
        QFile::remove(AOutput); // half a document is no document
    return result;
}

QString TOCRReader::FailureText(const TOCRReaderResult& AResult)
{
    switch (AResult.Status) {
    case TOCRReaderStatus::Done:
        return {};
    case TOCRReaderStatus::NoReader:
        return QStringLiteral("The text recognition program is not installed (%1).").arg(ProgramPath());
    case TOCRReaderStatus::StaleOutput:
        return QStringLiteral("An earlier document of the same name could not be replaced.");
    case TOCRReaderStatus::NotStarted:
        return QStringLiteral("The text recognition program could not be started.");
    case TOCRReaderStatus::TimedOut:
        return QStringLiteral("The text recognition did not finish in time and was stopped.");
    case TOCRReaderStatus::Cancelled:
        return QStringLiteral("The text recognition was stopped because the program is ending.");
    case TOCRReaderStatus::Failed:
        break;
    }
    return QStringLiteral("The text recognition failed; no document was made.");
}

QString ReadOCRText(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Without a byte-order mark the reader writes UTF-8.
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding); // drops the byte-order mark
    QString text = decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString SearchAddress(const QString& ATemplate, const QString& AText)
{
    const QString keyword = AText.simplified();
    if (keyword.isEmpty() || ATemplate.trimmed().isEmpty())
        return {};
    QString address = ATemplate.trimmed();
    address.replace(QStringLiteral("<#KEYWORD#>"), QString::fromLatin1(QUrl::toPercentEncoding(keyword)));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return address;
}

bool OpenSearch(const QString& ATemplate, const QString& AText)
{
    const QString address = SearchAddress(ATemplate, AText);
    return !address.isEmpty() && sys::ShellOpenPage(address);
}

QString SearchDocumentText(const QString& ATemplate, const QString& ATextFile)
{
    const QString text = ReadOCRText(ATextFile);
    QFile::remove(ATextFile);
    const QString address = SearchAddress(ATemplate, text);
    if (address.isEmpty())
        return text.simplified().isEmpty() ? QStringLiteral("No text was recognised in the area.")
                                           : QStringLiteral("The search site is not a web address: %1").arg(ATemplate);
    // The opener tells what keeps the page from opening.
    sys::ShellOpenPage(address);
    return {};
}
