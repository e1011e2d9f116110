// kolva-bench-preview: the document preview on A4 pages scanned at 300 dpi (2480 x 3508 pixels): opening a preview,
// one zoom step (the stretched bitmap), the full-quality redraw, and the memory held after many previews.
//   kolva-bench-preview [runs]
#include "documentsmodule.h"
#include "contentmodel.h"
#include "documentpreview.h"
#include "panelhost.h"
#include "windowenvironment.h"
#include "benchstats.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

using namespace kolva;
using kolva::bench::maximum;
using kolva::bench::median;

namespace {

// What the process holds once freed memory has gone back to the system.
long residentKb()
{
    // Without this, glibc may keep freed blocks in its heap, and they would still count as
    // resident.
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   20480 kB" yields 20480: the label is cut off, the padding
        // trimmed and the unit dropped.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// A filled-in form: ruled lines, boxes and text over the whole page, as a scan of a real one compresses.
void writePage(const QString &path, int seed)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    // Gives 34 rows, from y = 300 to 3270, numbered 3 to 36 by y / 90. The seed goes into each
    // row's text, so pages with different seeds differ.
    for (int y = 300; y < 3300; y += 90) {
        painter.setPen(QPen(QColor(60, 60, 60), 3));
        painter.drawLine(200, y + 20, 2280, y + 20);
        painter.setPen(QColor(20, 40, 140));
        painter.drawText(
            220, y,
            QStringLiteral("Pozycja %1: stanowisko pracy biurowej, ocena ryzyka zawodowego %2").arg(y / 90).arg(seed));
    }
    painter.drawRect(150, 150, 2180, 3208);
    // The painter has to let go of the image before it is saved.
    painter.end();
    page.save(path);
}

} // namespace

// Builds a temporary program folder with two documents, opens them in turn through a real
// DocumentsModule, and times each stage separately. Every run adds one opening, 17 zoom steps and
// 5 redraws, so the default 9 runs give 9, 153 and 45 samples.
int main(int argc, char *argv[])
{
    // Must exist before writePage() is called, as Qt needs the application object to draw text.
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 9;

    QTemporaryDir sources;
    QTemporaryDir program;
    {
        // The enclosing block matters: at its end the stream is flushed and the file closed,
        // before buildContent() is given the folder.
        QFile records(sources.filePath(QStringLiteral("dokum.rec")));
        records.open(QIODevice::WriteOnly);
        QTextStream out(&records);
        out << "@node\nid: 1\nparent: 0\ntype: D\norder: 1\nname: Strony A4\n\n";
        for (int i = 1; i <= 2; ++i)
            out << "@document\nid: " << 100 + i << "\ngroup: 1\norder: " << i << "\nname: Strona " << i
                << "\nfile: strona" << i << ".png\npreview: strona" << i << ".png\nlink:\n\n";
    }
    contenttool::buildContent(sources.path(), program.path());
    const QString documentsFolder = program.filePath(QStringLiteral("dane/dokum/"));
    QDir().mkpath(documentsFolder);
    for (int i = 1; i <= 2; ++i) {
        writePage(documentsFolder + QStringLiteral("strona%1.png").arg(i), i);
        writePage(documentsFolder + QStringLiteral("strona%12.png").arg(i), i + 10);
    }

    testing::WindowEnvironment env(program.path());
    env.shell.saveAsHint = false;
    DocumentsModule module(env.context, &env.shell);
    auto host = testing::hostPanel(module.content);
    host->resize(1280, 860);
    // Handles the events pending after the resize now, so they do not fall into the first timing.
    QApplication::processEvents();
    module.start();
    DocumentPreview *preview = module.preview;

    QVector<double> opens, steps, redraws;
    // Taken with the module already started, so the later figures show what previews add to it.
    const long before = residentKb();
    long afterFirst = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        // Alternates between documents 101 and 102, so no run opens the one that the run before it
        // left open.
        if (!module.showDocument(1, 101 + run % 2, QString()))
            return std::fprintf(stderr, "no preview opened\n"), 1;
        // repaint() draws at once, whereas update() would only queue the drawing and leave it out
        // of the measured time.
        preview->image->repaint();
        opens.append(timer.nsecsElapsed() / 1e6);

        // Zoom steps as the wheel or a click makes them: the stretched bitmap is all that is drawn.
        for (int percent : {30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10}) {
            timer.start();
            preview->zoomSlider->setValue(percent);
            preview->image->repaint();
            steps.append(timer.nsecsElapsed() / 1e6);
        }
        // The full-quality redraw that follows a burst of steps.
        for (int percent : {10, 25, 50, 75, 100}) {
            preview->zoomSlider->setValue(percent);
            // Cancels a redraw the slider may have scheduled, so the direct call below is the one
            // that is timed.
            preview->renderTimer->stop();
            timer.start();
            preview->renderPreview();
            preview->image->repaint();
            redraws.append(timer.nsecsElapsed() / 1e6);
        }
        // Includes the first run's zoom steps and redraws. Comparing it with the final figure
        // shows growth: keeping one 33.2 MB page per run would add about 265 MB over the 8 runs
        // that follow.
        if (run == 0)
            afterFirst = residentKb();
    }
    QApplication::processEvents();
    const long after = residentKb();

    std::printf("A4 page 2480 x 3508, viewport %d x %d, %d runs\n", preview->viewportArea->width(), preview->viewportArea->height(),
                runs);
    std::printf("open preview (decode, fit, draw): median %.1f ms, max %.1f ms\n", median(opens), maximum(opens));
    std::printf("zoom step (stretched):            median %.2f ms, max %.2f ms\n", median(steps), maximum(steps));
    std::printf("full-quality redraw:              median %.1f ms, max %.1f ms\n", median(redraws), maximum(redraws));
    // The sizes are in kB and divided as integers, so they are rounded down to whole MB. The page
    // size is 2480 * 3508 pixels of 4 bytes, or 33.2 MB.
    std::printf("resident memory: %ld MB before, %ld MB after the first preview, %ld MB after %d previews "
                "(one decoded page is %.1f MB)\n",
                before / 1024, afterFirst / 1024, after / 1024, runs, 2480.0 * 3508 * 4 / 1048576);
    module.stop();
    // A Qt parent deletes its children. With the module as parent, the content lives until the
    // module is destroyed, which happens after host, declared later, has gone out of scope.
    module.content->setParent(&module);
    return 0;
}
