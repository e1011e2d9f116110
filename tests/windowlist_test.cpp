#include "Unit_prakt.h"
#include "Unit_prezent.h"
#include "Unit_prezentacja.h"
#include "Unit_slownik.h"
#include "fixture.h"
#include "pagebrowser.h"
#include "pagecontrol.h"
#include "programrun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineProfile>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

QMap<QString, QString> content()
{
    QMap<QString, QString> sources = smallContent();
    sources["praktyk.rec"] += R"(
@slide
id: 12
topic: 3
order: 1
type: HTML
name: Przerwa
---
<p>Co godzinę pięć minut przerwy.</p>
)";
    return sources;
}

QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class WindowListTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    QTemporaryDir m_private;
    std::unique_ptr<Run> m_run;

    TForm1 *form() { return m_run->form(); }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(content());
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        ::chmod(QFile::encodeName(m_private.path()).constData(), 0700);
    }

    void init()
    {
        m_run = std::make_unique<Run>(m_content->programFolder(), m_private.path());
        QVERIFY(m_run->waitForStartup());
    }

    void cleanup()
    {
        m_run->fakes.messages.answers = {true};
        form()->close();
        m_run.reset();
    }

    void openPresentation_sameCommandReusesTheWindow_numbersNeverGoBack()
    {
        TForm1 *f = form();
        f->RunLinkCommand("OR2_PR_2_0");
        f->RunLinkCommand("OR4_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 2);
        QCOMPARE(f->presentationWindows()[0]->windowTitle(), QStringLiteral("Oświetlenie stanowiska  [1]"));
        QCOMPARE(f->presentationWindows()[1]->windowTitle(), QStringLiteral("Oświetlenie stanowiska  [2]"));
        QVERIFY(f->presentationWindows()[0]->Panel1->isVisibleTo(f->presentationWindows()[0]));
        // The frame of a presentation window is 800 wide unless the work area limits it.
        const int available = QGuiApplication::primaryScreen()->availableGeometry().width();
        QCOMPARE(f->presentationWindows()[1]->Frame_Prezent1->width(), 800 > available + 50 ? available - 50 : 800);
        QVERIFY(!f->presentationWindows()[1]->Panel1->isVisibleTo(f->presentationWindows()[1]));

        // The same command again brings the first window back, at the linked slide.
        TForm_Prezentacja *first = f->presentationWindows()[0];
        first->Frame_Prezent1->aDalej->trigger();
        first->showMinimized();
        f->RunLinkCommand("OR2_PR_2_0");
        QCOMPARE(f->presentationWindows().size(), 2);
        QVERIFY(!first->isMinimized());
        QCOMPARE(first->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 10);
        f->RunLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 3);

        first->close();
        f->presentationWindows()[0]->close();
        QCOMPARE(f->presentationWindows().size(), 1);
        f->RunLinkCommand("OR2_PR_3_0");
        QCOMPARE(f->presentationWindows().last()->presentationNumber, 4);
        QCOMPARE(comboItems(f->cbOtwarteOkna), QStringList({"Oświetlenie stanowiska  [3]", "Przerwy w pracy  [4]"}));
    }

    void openPresentation_linksDifferingInTheSlide_openTwoWindows_eachComesBackAtItsSlide()
    {
        TForm1 *f = form();
        f->RunLinkCommand("OR2_PR_2_10");
        f->RunLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 2);
        TForm_Prezentacja *atFirst = f->presentationWindows()[0];
        TForm_Prezentacja *atSecond = f->presentationWindows()[1];
        QCOMPARE(atFirst->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 10);
        QCOMPARE(atSecond->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 11);
        QCOMPARE(atSecond->DBCtrlGrid1->columns(), 2);
        QVERIFY(atSecond->btnPrzewinWLewo2->isEnabled());
        QVERIFY(!atSecond->btnPrzewinWPrawo2->isEnabled());

        atSecond->btnPrzewinWLewo2->click();
        QCOMPARE(atSecond->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 10);
        atSecond->aMinimalizuj->trigger();
        QVERIFY(atSecond->isMinimized());
        f->RunLinkCommand("OR2_PR_2_11");
        QCOMPARE(f->presentationWindows().size(), 2);
        QVERIFY(!atSecond->isMinimized());
        QCOMPARE(atSecond->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 11);
        QVERIFY(!atSecond->btnPrzewinWPrawo2->isEnabled());
        QCOMPARE(atSecond->DBCtrlGrid1->currentPosition(), 1);
        QCOMPARE(atFirst->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 10);
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
    }

    void openPresentation_onATableWithoutSlides_reportsAndLeavesNoWindow()
    {
        form()->RunLinkCommand("OR2_DO_1_0");
        QCOMPARE(m_run->fakes.messages.messages.size(), 1);
        QVERIFY(m_run->fakes.messages.messages[0].startsWith("sqlPrezentacja: "));
        QVERIFY(form()->presentationWindows().isEmpty());
        QCOMPARE(form()->cbOtwarteOkna->count(), 0);
    }

    void windowActions_followTheList_andSpaceMinimisesOnlyWhileWindowsAreOpen()
    {
        TForm1 *f = form();
        QVERIFY(!f->aOknaMinimalizuj->isEnabled());
        QVERIFY(!f->cbOtwarteOkna->isEnabled());
        f->RunLinkCommand("OR4_PR_3_0");
        QVERIFY(f->aOknaMinimalizuj->isEnabled());
        QVERIFY(f->aOknaZamknij->isEnabled());
        QVERIFY(f->cbOtwarteOkna->isEnabled());
        TForm_Prezentacja *window = f->presentationWindows()[0];
        QVERIFY(!window->isMinimized());

        f->activateWindow();
        f->aPraktRozwiazania->trigger();
        QApplication::setActiveWindow(f);
        QTest::keyClick(
            f->PageControl1->currentWidget()->focusWidget() ? f->PageControl1->currentWidget()->focusWidget() : f,
            Qt::Key_Space);
        QTRY_VERIFY(window->isMinimized());

        f->aOknaZamknij->trigger();
        QVERIFY(f->presentationWindows().isEmpty());
        QVERIFY(!f->aOknaMinimalizuj->isEnabled());
        QVERIFY(f->cbOtwarteOkna->count() == 0);
    }

    void escape_minimisesThePresentationWindow()
    {
        form()->RunLinkCommand("OR4_PR_2_0");
        TForm_Prezentacja *window = form()->presentationWindows()[0];
        window->aMinimalizuj->trigger();
        QVERIFY(window->isMinimized());
        QCOMPARE(form()->presentationWindows().size(), 1);
    }

    void closeQuestion_closesThePresentationWindowsEvenOnNo()
    {
        form()->RunLinkCommand("OR4_PR_2_0");
        m_run->fakes.messages.answers = {false};
        QVERIFY(!form()->close());
        QVERIFY(form()->presentationWindows().isEmpty());
        QVERIFY(form()->isVisible());
    }

    void goToTopic_selectsTheTopicOnItsPage_orSaysItIsMissing()
    {
        TForm1 *f = form();
        f->RunLinkCommand("about:blankOR0_PR_2_0");
        QCOMPARE(f->PageControl1->currentWidget(), f->tsRozwiazania);
        QCOMPARE(m_run->program->forms().Form_PRAKT->TreeView1->currentItem()->text(0),
                 QStringLiteral("Oświetlenie stanowiska"));
        QCOMPARE(m_run->program->forms().Form_PRAKT->CurrentTopicLink(), QStringLiteral("OR0_PR_2_10"));
        f->RunLinkCommand("OR0_WR_99_0");
        QCOMPARE(m_run->fakes.messages.messages, QStringList({"Nie znaleziono 99:0 w tabeli 'RADY'."}));
        QCOMPARE(f->PageControl1->currentWidget(), f->tsRozwiazania);
        f->RunLinkCommand("SL_1");
        QCOMPARE(m_run->program->forms().Form_Slownik->currentId(), 1);
    }

    void stopFocusTimers_stopsTheGlossarysToo()
    {
        TForm_Slownik *glossary = m_run->program->forms().Form_Slownik;
        glossary->timer_FocusNaWB->start();
        form()->StopFocusTimers();
        QVERIFY(!glossary->timer_FocusNaWB->isActive());
    }

    void currentTopicLink_leadsBackToTheSameTopicAndSlide()
    {
        TForm1 *f = form();
        TForm_PRAKT *definitions = m_run->program->forms().Form_PRAKT;
        f->RunLinkCommand("OR0_PR_2_11");
        const QString back = definitions->CurrentTopicLink();
        QCOMPARE(back, QStringLiteral("OR0_PR_2_11"));
        f->aStronaGlowna->trigger();
        definitions->TreeView1->setCurrentItem(definitions->TreeView1->topLevelItem(0));
        QCOMPARE(f->CurrentViewLink(), QString());
        f->RunLinkCommand(back);
        QCOMPARE(f->PageControl1->currentWidget(), f->tsRozwiazania);
        QCOMPARE(definitions->Frame_Prezent1->sqlPrezentacja->asInteger("ID"), 11);
        QCOMPARE(f->CurrentViewLink(), back);
        QVERIFY(m_run->fakes.messages.messages.isEmpty());
    }

    void placePresentationWindow_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("placed");
        // Window 820 x 700 outside, frame 800 x 640 with a 44 px tool bar and a 96 px strip.
        QTest::newRow("room on the right")
            << QRect(10, 10, 600, 500) << QRect(0, 0, 1920, 1080) << QRect(610, 34, 820, 712);
        QTest::newRow("pushed back into the work area")
            << QRect(10, 10, 1500, 900) << QRect(0, 0, 1920, 1080) << QRect(1100, 34, 820, 712);
        QTest::newRow("small work area") << QRect(0, 0, 700, 500) << QRect(0, 0, 700, 600) << QRect(50, 24, 650, 550);
        QTest::newRow("kept below the top")
            << QRect(0, -30, 300, 500) << QRect(0, 0, 1920, 1080) << QRect(300, 20, 820, 712);
        // A desktop panel 200 wide on the left and 30 high at the top: the work area does not begin at 0, 0.
        QTest::newRow("work area with a left edge")
            << QRect(1000, 40, 600, 500) << QRect(200, 30, 1720, 1050) << QRect(1100, 64, 820, 712);
        QTest::newRow("work area with a top edge")
            << QRect(200, 0, 600, 500) << QRect(200, 30, 1720, 1050) << QRect(800, 50, 820, 712);
    }
    void placePresentationWindow()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QRect, workArea);
        QFETCH(QRect, placed);
        QCOMPARE(PlacePresentationWindow(QSize(820, 700), QSize(800, 640), 44, 96, mainWindow, workArea), placed);
    }

    void updateWindowActions_searchOnlyOnTheTopicPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("search");
        QTest::newRow("definitions") << 0 << true;
        QTest::newRow("tips") << 1 << true;
        QTest::newRow("documents") << 2 << false;
        QTest::newRow("tests") << 3 << false;
        QTest::newRow("home") << 4 << false;
    }
    void updateWindowActions_searchOnlyOnTheTopicPages()
    {
        QFETCH(int, page);
        QFETCH(bool, search);
        TForm1 *f = form();
        QAction *actions[] = {f->aPraktRozwiazania, f->aWskazowkiRady, f->aDokumenty, f->aTesty, f->aStronaGlowna};
        actions[page]->trigger();
        QCOMPARE(f->PageControl1->currentIndex(), page);
        QCOMPARE(f->aSzukaj->isEnabled(), search);
        QCOMPARE(!f->btnSzukaj->isHidden(), search);
    }
};

int main(int argc, char *argv[])
{
    registerContentScheme();
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WindowListTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "windowlist_test.moc"
