/*
 * Prints a list of pictures as one job, one landscape page per picture, each stretched over the
 * printable area. It sends the job to a test PDF file when one is set, and otherwise to the
 * default printer. The test file name is shared state guarded by a mutex.
 */
#include "platform/ui/Printer.h"

#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

QMutex g_lock;
QString g_outputFile;

}

bool Printer::printStretched(const QList<QImage>& pictures)
{
    // An empty list, or any null picture, fails before a job is started.
    if (pictures.isEmpty())
        return false;
    for (const QImage& picture : pictures) {
        if (picture.isNull())
            return false;
    }

    // A non-empty test file sends the job to a PDF file, and the printer is never touched.
    const QString pdf = outputFileForTesting();
    QPrinter printer(QPrinter::HighResolution);
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        // Without a print system Qt would quietly fall back to a PDF in the current folder.
        if (QPrinterInfo::defaultPrinter().isNull())
            return false;
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    }
    // Set before the validity check and before the paint rectangle is read, so the page rectangle
    // is a landscape one.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!printer.isValid())
        return false;

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter coordinates start at the printable area's corner, so the target keeps only the
    // area's size and sits at 0,0.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect target(0, 0, page.width(), page.height());
    bool ok = true;
    // Stops at the first newPage that fails; the pictures after it are not drawn.
    for (qsizetype i = 0; i < pictures.size() && ok; ++i) {
        if (i > 0)
            ok = printer.newPage();
        if (ok)
            painter.drawImage(target, pictures[i]);
    }
    // end runs even after a failed page, so the job is always closed.
    return painter.end() && ok;
}

void Printer::setOutputFileForTesting(const QString& pdfFile)
{
    // Set and read under the same lock, so a test thread and the printing code do not race on the
    // name.
    QMutexLocker g(&g_lock);
    g_outputFile = pdfFile;
}

QString Printer::outputFileForTesting()
{
    QMutexLocker g(&g_lock);
    return g_outputFile;
}

}
