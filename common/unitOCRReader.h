#pragma once
// The outside OCR reader: one call shared by the live window, the board and the e-book, the text
// it writes, and the web-search address made of that text.
#include "common/ProgramCodes.h"

#include <QString>

enum class TOCRReaderStatus {
    Done,              // finished with exit code 0; the document is in place (or its text taken)
    NoReader,          // no executable reader installed: nothing was started
    NotStarted,        // the reader could not be started, or it could not start its engine (126, 127)
    BadArguments,      // exit code 1: the reader refused its arguments
    NoPicture,         // exit code 2: no picture to read
    CannotWrite,       // exit code 3, or the finished document could not take its name
    NoRecognitionData, // exit code 4: the language's recognition data is missing
    NoText,            // a text run found no text: no document was made
    Failed,            // another exit code, or exit code 0 without a document
    TimedOut,          // did not finish in time and was ended
    Cancelled,         // the program was ending: the reader was ended with it
};

struct TOCRReaderResult {
    TOCRReaderStatus Status = TOCRReaderStatus::NoReader;
    QString Output;     // the document asked for
    QString ResultFile; // the document; empty unless Done and a document was kept
    QString Text;       // the text of a text run taken with ReadText
    int ExitCode = -1;
    bool ok() const { return Status == TOCRReaderStatus::Done; }
};

// Recognition of one page rarely takes more than a few seconds; a reader silent for this long hangs.
constexpr int kOCRReaderTimeoutMs = 60000;

class TOCRReader {
public:
    // Where the OCR component is installed, trailing "/".
    static QString Folder();
    static QString ProgramPath();
    // Whether the reader is there to be run.
    static bool Installed();
    // AImageFile with its extension replaced by that of the document type.
    static QString ResultFileName(const QString& AImageFile, TOCRType AMode);

    // Recognises the picture AImageFile into the document beside it: the picture's name with the
    // type's extension, or the first free name of its series ("<base>_2.pdf") when a file has
    // that name; never over another file. The reader runs from its arguments (language code,
    // type, input, output), in the picture's folder, while the windows keep repainting; nothing
    // else of the program's state changes.
    TOCRReaderResult Execute(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage) const;

    // The text of the picture AImageFile, in the result's Text; no file is left behind and none
    // of another is touched.
    TOCRReaderResult ReadText(const QString& AImageFile, TOCRLanguage ALanguage) const;

    // The one run every caller makes: AInput (a picture, or a folder and a "*.jpg" pattern) into
    // the document AOutput, from AWorkingFolder, waiting at most TimeoutMs. The reader writes a
    // new hidden file beside AOutput, which takes AOutput's name only when the run is complete:
    // a document already there stays as it was after any failure. A text or RTF run that finds
    // no text makes no document (a PDF holds the picture as well).
    TOCRReaderResult Run(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
        const QString& AWorkingFolder) const;

    // Whether a run is under way: the windows pump messages meanwhile, and take no commands.
    static bool Running();

    // What to tell the user about a run that gave no document.
    static QString FailureText(const TOCRReaderResult& AResult);

    int TimeoutMs = kOCRReaderTimeoutMs;

private:
    // Run, with the finished document over AOutput, or with ANewFile under a new name.
    TOCRReaderResult RunTo(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
        const QString& AWorkingFolder, bool ANewFile) const;
    // Runs the reader into the unused name APartial; the result's Status and ExitCode.
    TOCRReaderResult RunInto(const QString& AInput, const QString& APartial, TOCRType AMode, TOCRLanguage ALanguage,
        const QString& AWorkingFolder) const;
};

// True, with the busy note shown, when a reader's run is under way: a command given meanwhile is
// refused rather than run inside the wait.
bool RefusedWhileReading();

// True, with the user told, when no reader is installed: a command then writes no picture that
// only the reader would have read.
bool RefusedWithoutReader();

// A text document as the reader writes it: UTF-8, or UTF-16/UTF-8 with a byte-order mark. Line
// breaks become "\n". Empty when the file cannot be read.
QString ReadOCRText(const QString& AFileName);

// The address of a web search for AText: its white space collapsed, percent-encoded as UTF-8 in
// place of every "<#KEYWORD#>" of ATemplate. Empty (nothing to open) when the text or the
// template is empty or the address is not an http or https page.
QString SearchAddress(const QString& ATemplate, const QString& AText);

// Opens the search for AText with ATemplate in the web browser; false when nothing was opened.
bool OpenSearch(const QString& ATemplate, const QString& AText);

// Opens the search with ATemplate for the recognised AText. Empty when the page was handed to the
// browser (the opener tells its own failures), else what to tell the user.
QString SearchRecognisedText(const QString& ATemplate, const QString& AText);
