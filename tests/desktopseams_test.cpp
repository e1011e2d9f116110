#include "desktopseams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kolva;

namespace {

// Answers the first message box that comes up with the button of the given role, after looking at it.
void answerNextBox(QMessageBox::StandardButton button, std::function<void(QMessageBox *)> look)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, button, look] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        look(box);
        box->button(button)->click();
    });
    timer->start();
}

} // namespace

class DesktopSeamsTest : public QObject
{
    Q_OBJECT

private slots:
    // The splash during start-up and the glossary stay on top: a message opened under them could be neither read
    // nor answered, and the program would seem to hang.
    void messages_whileAWindowStaysOnTop_openAboveIt_data()
    {
        QTest::addColumn<bool>("windowOnTop");
        QTest::addColumn<bool>("ask");
        QTest::newRow("message, splash up") << true << false;
        QTest::newRow("question, splash up") << true << true;
        QTest::newRow("message, nothing on top") << false << false;
    }
    void messages_whileAWindowStaysOnTop_openAboveIt()
    {
        QFETCH(bool, windowOnTop);
        QFETCH(bool, ask);
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        splash.resize(200, 100);
        if (windowOnTop)
            splash.show();
        QWidget owner;
        owner.show();
        DesktopMessages messages;
        messages.setOwner(&owner);
        bool boxOnTop = !windowOnTop;
        answerNextBox(ask ? QMessageBox::Yes : QMessageBox::Ok, [&](QMessageBox *box) {
            boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        if (ask)
            QVERIFY(messages.ask("Czy chcesz?", "Pytanie"));
        else
            messages.showMessage("Błąd otwarcia bazy danych:\nbrak pliku");
        QCOMPARE(boxOnTop, windowOnTop);
    }

    // A file dialog asked for by a presentation window (which stays on top) belongs to it, so that it opens above it
    // rather than under it; with no window of the program active it belongs to the main window.
    void fileDialog_belongsToTheActiveWindow_orTheOwner_data()
    {
        QTest::addColumn<bool>("presentationActive");
        QTest::newRow("a presentation window active") << true;
        QTest::newRow("none active") << false;
    }
    void fileDialog_belongsToTheActiveWindow_orTheOwner()
    {
        QFETCH(bool, presentationActive);
        QWidget owner;
        owner.show();
        QWidget presentation(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        presentation.show();
        QVERIFY(QTest::qWaitForWindowExposed(&presentation));
        QApplication::setActiveWindow(presentationActive ? &presentation : nullptr);
        DesktopFileDialog files;
        files.setOwner(&owner);
        QWidget *parent = nullptr;
        QTimer::singleShot(0, [&parent] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                parent = dialog->parentWidget();
                dialog->reject();
            }
        });
        QVERIFY(files.saveFileName(QDir::tempPath(), "wynik.pdf", "Dokument PDF|*.pdf", "pdf").isEmpty());
        QCOMPARE(parent, presentationActive ? &presentation : &owner);
    }

    // Messages and questions have a title and a close box only, as the program's other dialogs.
    void messages_haveACloseBoxOnly_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::newRow("message") << false;
        QTest::newRow("question") << true;
    }
    void messages_haveACloseBoxOnly()
    {
        QFETCH(bool, ask);
        DesktopMessages messages;
        Qt::WindowFlags flags;
        answerNextBox(ask ? QMessageBox::No : QMessageBox::Ok, [&](QMessageBox *box) { flags = box->windowFlags(); });
        if (ask)
            QVERIFY(!messages.ask("Czy chcesz?", "Pytanie"));
        else
            messages.showMessage("Uwaga");
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }
};

QTEST_MAIN(DesktopSeamsTest)
#include "desktopseams_test.moc"
