// Runs on a real X display (the test starts under xvfb-run): what only a real windowing system shows.
#include "mainwindow.h"
#include "fixture.h"
#include "pagebrowser.h"
#include "programrun.h"

#include <QPlatformSurfaceEvent>
#include <QTest>
#include <QWebEngineProfile>
#include <QWindow>

#include <memory>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Counts the native windows made for a widget.
class SurfaceCounter : public QObject
{
public:
    int created = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            ++created;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class DesktopWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), "xcb");
        m_content = std::make_unique<ContentFixture>(smallContent());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    // A window made again once it is on screen loses the state it was mapped with (a maximised start comes up
    // normal) and flickers: the main window, web pages and all, is made once.
    void start_mainWindow_isCreatedOnce()
    {
        QFile ini(m_content->programFolder() + "kolva.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Okno]\nStan=2\nOdLewej=30\nOdGory=40\nSzer=820\nWys=510\n");
        ini.close();
        QTemporaryDir privateFolder;
        Run run(m_content->programFolder(), privateFolder.path(), false);
        SurfaceCounter counter;
        run.form()->installEventFilter(&counter);
        run.form()->show();
        // Every page of the main window has been loaded once start-up is done.
        QVERIFY(run.waitForStartup());
        QCOMPARE(counter.created, 1);
        QVERIFY(run.form()->windowHandle()->windowStates() & Qt::WindowMaximized);
        run.fakes.messages.answers = {true};
        run.form()->close();
    }
};

QTEST_MAIN(DesktopWindowTest)
#include "desktopwindow_test.moc"
