#pragma once
// The outside OCR reader: one call shared by the live window, the board and the e-book, the text
// it writes, and the web-search address made of that text.
#include "common/ProgramCodes.h"

#include <QString>

enum class TOCRReaderStatus {
    Done,        // finished with exit code 0 and the document present
    NoReader,    // no executable reader installed: nothing was started
    StaleOutput, // an old document of that name could not be removed: nothing was started
    NotStarted,  // the reader could not be started
    Failed,      // finished with another exit code, or without writing the document
    TimedOut,    // did not finish in time and was ended
    Cancelled,   // the program was ending: the reader was ended with it
};

struct TOCRReaderResult {
    TOCRReaderStatus Status = TOCRReaderStatus::NoReader;
    QString ResultFile; // the document; empty unless Done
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
    // AImageFile with its extension replaced by that of the document type.
    static QString ResultFileName(const QString& AImageFile, TOCRType AMode);

    // Recognises the picture AImageFile into the document beside it. The reader runs from its
    // arguments (language code, type, input, output), in the picture's folder, while the windows
    // keep repainting; nothing else of the program's state changes. A document left from an
    // earlier run is removed first and never taken for a result; a failed run leaves none.
    TOCRReaderResult Execute(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage) const;

    // The one run every caller makes: AInput (a picture, or a folder and a "*.jpg" pattern) into
    // the document AOutput, from AWorkingFolder, waiting at most TimeoutMs. The same rules as
    // Execute: the old document goes first, only a finished run with exit code 0 that wrote its
    // document counts, anything else leaves no document behind.
    TOCRReaderResult Run(const QString& AInput, const QString& AOutput, TOCRType AMode, TOCRLanguage ALanguage,
        const QString& AWorkingFolder) const;

    // Whether the run's document is there: a file, and not empty unless it is plain text (a page
    // without text reads as an empty one).
    static bool DocumentWritten(const QString& AOutput, TOCRType AMode);

    // What to tell the user about a run that gave no document.
    static QString FailureText(const TOCRReaderResult& AResult);

    int TimeoutMs = kOCRReaderTimeoutMs;
};

// A text document as the reader writes it: UTF-8, or UTF-16/UTF-8 with a byte-order mark. Line
// breaks become "\n". Empty when the file cannot be read.
QString ReadOCRText(const QString& AFileName);

// The address of a web search for AText: its white space collapsed, percent-encoded as UTF-8 in
// place of every "<#KEYWORD#>" of ATemplate. Empty (nothing to open) when the text or the
// template is empty or the address is not an http or https page.
QString SearchAddress(const QString& ATemplate, const QString& AText);

// Opens the search for AText with ATemplate in the web browser; false when nothing was opened.
bool OpenSearch(const QString& ATemplate, const QString& AText);

// Opens the search with ATemplate for the text of the reader's text document, which is removed
// then. Empty when the page was handed to the browser (which tells its own failures), else what
// to tell the user.
QString SearchDocumentText(const QString& ATemplate, const QString& ATextFile);
