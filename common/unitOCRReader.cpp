#include "common/unitOCRReader.h"
#include "common/u_Language.h"
#include "common/unitFileName.h"
#include "common/unitFlashMsg.h"
#include "common/unitTools.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

QString TOCRReader::Folder()
{
    const QString programFiles = WorkTool ? WorkTool->GetProgramFiles() : TWorkTool().GetProgramFiles();
    return programFiles + QStringLiteral("Zerith/OCR/");
}

QString TOCRReader::ProgramPath()
{
    return Folder() + QStringLiteral("Reader");
}

bool TOCRReader::Installed()
{
    return sys::IsExecutableFile(ProgramPath());
}

QString TOCRReader::ResultFileName(const QString& AImageFile, TOCRType AMode)
{
    const QFileInfo info(AImageFile);
    const QString base = info.suffix().isEmpty() ? AImageFile : AImageFile.left(AImageFile.size() - info.suffix().size() - 1);
    return base + OCRFileExts[size_t(AMode)];
}

namespace {

int RunningCount = 0;

// Marks a run as under way for as long as it lives.
struct TRunningMark {
    TRunningMark() { ++RunningCount; }
    ~TRunningMark() { --RunningCount; }
    TRunningMark(const TRunningMark&) = delete;
    TRunningMark& operator=(const TRunningMark&) = delete;
};

// A name beside AOutput that nothing has, hidden, with the extension of the document type: where
// the reader writes, so that a document of AOutput's name is touched only once a new one is
// complete. The finished document waits there for its rename while another copy of the program
// may start a reader in the same folder, and a reader removes hidden ".partial-" names as what its
// killed runs left: so this name has no dot but the leading one and the extension's, whatever the
// document is called.
QString PartialName(const QString& AOutput, TOCRType AMode)
{
    const QFileInfo info(AOutput);
    QString base = info.completeBaseName().left(64);
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    for (;;) {
        const QString name = info.absolutePath() + QStringLiteral("/.~") + base + QStringLiteral("~ocr-")
            + QString::number(QRandomGenerator::global()->generate(), 36) + OCRFileExts[size_t(AMode)];
        const QFileInfo candidate(name);
        if (!candidate.exists() && !candidate.isSymLink())
            return name;
    }
}

// Whether the run's document is there: a file, and not empty unless it is plain text (a page
// without text reads as an empty one).
bool DocumentWritten(const QString& AOutput, TOCRType AMode)
{
    const QFileInfo info(AOutput);
    return info.isFile() && (AMode == ocrText || info.size() > 0);
}

// Whether an RTF document shows any text: control words, braces and the destinations that are
// never shown (font table, colours, styles, pictures, "\\*" groups) carry none.
bool RtfHasText(const QByteArray& ARtf)
{
    int depth = 0;
    int hiddenFrom = -1; // the depth of the hidden destination being skipped
    int fallback = 1;    // \\uc: how many characters follow a Unicode one for readers without it
    const qsizetype n = ARtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = ARtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (depth == hiddenFrom)
                hiddenFrom = -1;
            --depth;
            continue;
        }
        const bool hidden = hiddenFrom >= 0;
        if (c != '\\') {
            if (!hidden && !QChar::isSpace(uchar(c)))
                return true;
            continue;
        }
        if (i + 1 >= n)
            break;
        const char next = ARtf[i + 1];
        if (QChar::isLetter(uchar(next)) && uchar(next) < 0x80) {
            qsizetype j = i + 1;
            while (j < n && uchar(ARtf[j]) < 0x80 && QChar::isLetter(uchar(ARtf[j])))
                ++j;
            const QByteArray word = ARtf.mid(i + 1, j - i - 1);
            const bool negative = j < n && ARtf[j] == '-';
            qsizetype k = negative ? j + 1 : j;
            while (k < n && ARtf[k] >= '0' && ARtf[k] <= '9')
                ++k;
            const bool numbered = k > (negative ? j + 1 : j);
            if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "pict") {
                if (!hidden)
                    hiddenFrom = depth;
            } else if (word == "uc" && numbered) {
                fallback = std::max(0, ARtf.mid(j, k - j).toInt());
            } else if (word == "u" && numbered && !hidden) {
                const int code = ARtf.mid(j, k - j).toInt();
                if (!QChar::isSpace(char32_t(code < 0 ? code + 65536 : code)))
                    return true;
            }
            i = (k < n && ARtf[k] == ' ') ? k : k - 1;
            // The characters standing in for a Unicode one where it cannot be shown.
            for (int f = 0; word == "u" && numbered && f < fallback && i + 1 < n; ++f)
                i += ARtf[i + 1] == '\\' && i + 2 < n && ARtf[i + 2] == '\'' ? 4 : 1;
            continue;
        }
        if (next == '*') {
            if (!hidden)
                hiddenFrom = depth;
        } else if (!hidden && (next == '\'' || next == '\\' || next == '{' || next == '}')) {
            return true; // an escaped character of the text
        }
        ++i;
    }
    return false;
}

// Whether the finished document AFile holds any text; a PDF always counts, it carries the picture.
bool DocumentHasText(const QString& AFile, TOCRType AMode)
{
    if (AMode == ocrPDF)
        return true;
    if (AMode == ocrText)
        return !ReadOCRText(AFile).trimmed().isEmpty();
    QFile f(AFile);
    return f.open(QIODevice::ReadOnly) && RtfHasText(f.readAll());
}

const TUserMessage& Messages()
{
    return LanguageTexts().UserMessage();
}

}

TOCRReaderResult TOCRReader::Execute(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage) const
{
    return RunTo(AImageFile, ResultFileName(AImageFile, AMode), AMode, ALanguage, QFileInfo(AImageFile).absolutePath(), true);
}

TOCRReaderResult TOCRReader::ReadText(const QString& AImageFile, TOCRLanguage ALanguage) const
{
    TOCRReaderResult result;
    if (!sys::IsExecutableFile(ProgramPath()))
        return result;
    const QString partial = PartialName(ResultFileName(AImageFile, ocrText), ocrText);
    result = RunInto(AImageFile, partial, ocrText, ALanguage, QFileInfo(AImageFile).absolutePath());
    if (result.ok()) {
        result.Text = ReadOCRText(partial);
        if (result.Text.trimmed().isEmpty())
            result.Status = TOCRReaderStatus::NoText;
    }
    QFile::remove(partial);
    return result;
}

TOCRReaderResult TOCRReader::Run(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
    const QString& AWorkingFolder) const
{
    return RunTo(AInput, AOutput, AMode, ALanguage, AWorkingFolder, false);
}

TOCRReaderResult TOCRReader::RunTo(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
    const QString& AWorkingFolder, bool ANewFile) const
{
    TOCRReaderResult result;
    result.Output = AOutput;
    if (!sys::IsExecutableFile(ProgramPath()))
        return result;
    // A folder or the like of the document's name is never replaced.
    const QFileInfo target(AOutput);
    if (!ANewFile && (target.exists() || target.isSymLink()) && !target.isFile()) {
        result.Status = TOCRReaderStatus::CannotWrite;
        return result;
    }
    const QString partial = PartialName(AOutput, AMode);
    result = RunInto(AInput, partial, AMode, ALanguage, AWorkingFolder);
    result.Output = AOutput;
    // A page without text makes no empty document.
    if (result.ok() && !DocumentHasText(partial, AMode))
        result.Status = TOCRReaderStatus::NoText;
    if (result.ok()) {
        if (ANewFile)
            result.ResultFile = MoveToNewFile(partial, AOutput);
        else if (sys::replaceFile(partial, AOutput))
            result.ResultFile = AOutput;
        if (result.ResultFile.isEmpty())
            result.Status = TOCRReaderStatus::CannotWrite;
        else
            result.Output = result.ResultFile;
    }
    if (!result.ok())
        QFile::remove(partial); // half a document is no document
    return result;
}

TOCRReaderResult TOCRReader::RunInto(const QString& AInput, const QString& APartial, TOCRType AMode,
    TOCRLanguage ALanguage, const QString& AWorkingFolder) const
{
    const TRunningMark running;
    TOCRReaderResult result;
    const QStringList arguments {
        QString::number(OCRLanguageCodes[size_t(ALanguage)]),
        QString::number(int(AMode)),
        AInput,
        APartial,
    };
    // The windows keep painting meanwhile; callers keep the user's hands off what is running.
    const sys::ProcessOutcome run = sys::RunProgram({ ProgramPath(), arguments, true, AWorkingFolder }, sys::ProcessWait::PumpMessages, TimeoutMs);
    result.ExitCode = run.exitCode;
    if (!run.started)
        result.Status = TOCRReaderStatus::NotStarted;
    else if (run.cancelled) // the wait has ended it
        result.Status = TOCRReaderStatus::Cancelled;
    else if (run.timedOut)
        result.Status = TOCRReaderStatus::TimedOut;
    else if (!run.finished)
        result.Status = TOCRReaderStatus::Failed;
    else
        switch (run.exitCode) {
        case 0:
            result.Status = DocumentWritten(APartial, AMode) ? TOCRReaderStatus::Done : TOCRReaderStatus::Failed;
            break;
        case 1:
            result.Status = TOCRReaderStatus::BadArguments;
            break;
        case 2:
            result.Status = TOCRReaderStatus::NoPicture;
            break;
        case 3:
            result.Status = TOCRReaderStatus::CannotWrite;
            break;
        case 4:
            result.Status = TOCRReaderStatus::NoRecognitionData;
            break;
        case 126: // its engine is there but does not start
        case 127: // a shell's code for a program that is not there
            result.Status = TOCRReaderStatus::NotStarted;
            break;
        default:
            result.Status = TOCRReaderStatus::Failed;
            break;
        }
    return result;
}

bool TOCRReader::Running()
{
    return RunningCount > 0;
}

bool RefusedWhileReading()
{
    if (!TOCRReader::Running())
        return false;
    if (FlashMsgBox)
        FlashMsgBox->ShowMsg(Messages().OCRBusy, 1.5f);
    return true;
}

bool RefusedWithoutReader()
{
    if (TOCRReader::Installed())
        return false;
    TOCRReaderResult missing;
    missing.Status = TOCRReaderStatus::NoReader;
    ui::MessageBox::error(TOCRReader::FailureText(missing), QStringLiteral("OCR"));
    return true;
}

QString TOCRReader::FailureText(const TOCRReaderResult& AResult)
{
    const TUserMessage& m = Messages();
    switch (AResult.Status) {
    case TOCRReaderStatus::Done:
        return {};
    case TOCRReaderStatus::NoReader:
        return m.OCRNoReader + QLatin1Char('\n') + ProgramPath();
    case TOCRReaderStatus::NotStarted:
        return m.OCRNotStarted;
    case TOCRReaderStatus::BadArguments:
        return m.OCRBadArguments;
    case TOCRReaderStatus::NoPicture:
        return m.OCRNoPicture;
    case TOCRReaderStatus::CannotWrite:
        return AResult.Output.isEmpty() ? m.OCRCannotWrite : m.OCRCannotWrite + QLatin1Char('\n') + AResult.Output;
    case TOCRReaderStatus::NoRecognitionData:
        return m.OCRNoData;
    case TOCRReaderStatus::NoText:
        return m.OCRNoText;
    case TOCRReaderStatus::TimedOut:
        return m.OCRTimedOut;
    case TOCRReaderStatus::Cancelled:
        return m.OCRCancelled;
    case TOCRReaderStatus::Failed:
        break;
    }
    return m.OCRFailed;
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

QString SearchRecognisedText(const QString& ATemplate, const QString& AText)
{
    const QString address = SearchAddress(ATemplate, AText);
    if (address.isEmpty())
        return AText.simplified().isEmpty() ? Messages().OCRNoText
                                            : FormatLanguageText(Messages().BadSearchSite, { ATemplate });
    // The opener tells what keeps the page from opening.
    sys::ShellOpenPage(address);
    return {};
}
