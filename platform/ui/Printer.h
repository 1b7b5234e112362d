#pragma once
#include <QImage>
#include <QList>
#include <QString>

namespace ui {

// Printing pictures on the default printer: landscape, each picture stretched over the whole
// printable area of a page of its own, aspect not kept.
class Printer {
public:
    // One job, one page per picture. False when there is no printer, the job cannot be begun
    // or a picture is empty.
    static bool printStretched(const QList<QImage>& pictures);

    // Tests send every job to this PDF file instead of the default printer (empty: the printer).
    static void setOutputFileForTesting(const QString& pdfFile);
    static QString outputFileForTesting();
};

}
