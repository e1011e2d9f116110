/*
 * Drives real presentation windows against a made-up content folder and fake dialogs, then reads
 * back widgets, queries, painted pixels and a saved PDF. The generated records are written once
 * for the run, while the environment with its shell and fakes is built anew for each test and data
 * row, so counters and message lists start empty. A test opens windows through one helper that
 * keeps them alive until cleanup, which stops the frames, destroys the windows and then drops the
 * environment they point into. Tests of window behaviour come first, followed by tables for the
 * strip's plain arithmetic. main() must prepare the scheme, the screen and the graphics settings
 * before the application object exists.
 */
#include "presentationframe.h"
#include "presentationwindow.h"
#include "fbdatabase.h"
#include "fixture.h"
#include "focusmark.h"
#include "pagebrowser.h"
#include "pagepdfwriter.h"
#include "pagerest.h"
#include "windowenvironment.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineProfile>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Five slides (the third a red picture), twelve slides (the last a red picture) and a presentation without slides.
QMap<QString, QString> presentations()
{
    // Slides are appended to this text below and find their presentation by its id in their topic
    // field. Presentation 3 gets none, which is what the tests of an empty presentation rely on.
    QString definitions = R"(@node
id: 1
parent: 0
type: P
order: 1
name: Pięć slajdów

@node
id: 2
parent: 0
type: P
order: 2
name: Dwanaście slajdów

@node
id: 3
parent: 0
type: P
order: 3
name: Pusta

@node
id: 4
parent: 0
type: P
order: 4
name: Trzy slajdy
)";
    const QStringList five = {"Wstęp", "Krzesło", "Czerwień", "Monitor", "Podsumowanie"};
    // Slide ids run from 101 to 105 and orders from 1 to 5, so id 103 is the third slide and the
    // picture. Tests name slides by id and check them by order.
    for (int i = 0; i < five.size(); ++i) {
        const bool picture = i == 2;
        // The two single calls of arg() fill %1 and %2, then the last one fills %3, %4 and %5 in
        // one pass. The file line brings its own line end, so the separator after it starts a new
        // line whether or not there is a picture.
        definitions += QString("\n@slide\nid: %1\ntopic: 1\norder: %2\ntype: %3\nname: %4\n%5---\n<p>%4</p>\n")
                       .arg(101 + i)
                       .arg(i + 1)
                       .arg(picture ? "PNG" : "HTML", five[i], picture ? "file: czerwony.png\n" : "");
    }
    // Ids 201 to 212 for orders 1 to 12. Twelve slides are more than the eight the strip shows, so
    // this presentation is the one that makes it scroll.
    for (int i = 1; i <= 12; ++i) {
        const bool picture = i == 12;
        // %2 stands in the order, the name and the body, and a single arg() replaces all three;
        // slide 205 is therefore called Slajd 5, which the hint test expects.
        definitions += QString("\n@slide\nid: %1\ntopic: 2\norder: %2\ntype: %3\nname: Slajd %2\n%4---\n<p>%2</p>\n")
                       .arg(200 + i)
                       .arg(i)
                       .arg(picture ? "PNG" : "HTML", picture ? "file: czerwony.png\n" : "");
    }
    // Three slides for the PDF: a short page, a picture, and a page far longer than a sheet.
    QString longPage;
    // The paragraphs are numbered so that the PDF test can look for the first and the last one and
    // notice a page that was cut off.
    for (int i = 1; i <= 80; ++i)
        longPage += QString("<p>Akapit %1 bardzo długiego slajdu o ergonomii.</p>\n").arg(i);
    definitions += "\n@slide\nid: 401\ntopic: 4\norder: 1\ntype: HTML\nname: Pierwszy\n---\n<p>Pierwszy slajd</p>\n";
    definitions += "\n@slide\nid: 402\ntopic: 4\norder: 2\ntype: PNG\nname: Obraz\nfile: czerwony.png\n---\n";
    definitions += "\n@slide\nid: 403\ntopic: 4\norder: 3\ntype: HTML\nname: Długi\n---\n" + longPage;
    // File paths within the content folder mapped to their contents. The picture is one flat red
    // area, so a single pixel from its middle is enough to recognise it at whatever size it is
    // drawn.
    return {
        {"praktyk.rec", definitions},
        {"pictures/praktyk/czerwony.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="150"><rect width="200" height="150" fill="#ff0000"/></svg>)"},
    };
}

// Looks at the centre pixel alone, which keeps a frame or margin around the picture out of the
// result. A null image counts as not red, so callers that care about a missing thumbnail check for
// that separately.
bool isRed(const QImage &thumbnail)
{
    return !thumbnail.isNull() && thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2) == Qt::red;
}

// Delivers the event straight to the widget, so its handler has run when this returns and the hint
// and cursor can be compared at once. No button is held, and the real pointer stays where it is.
void moveMouse(QWidget *widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class PresentationWindowTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    // Owns the context and the shell that each window is given by address, so it has to outlive
    // the windows.
    std::unique_ptr<WindowEnvironment> m_env;
    // Windows are held by pointer, so one returned earlier stays valid when the vector grows with
    // the next open().
    std::vector<std::unique_ptr<PresentationWindow>> m_windows;

    // Returns a window owned by m_windows, valid until cleanup(). Slide 0 names no particular
    // slide and the window starts at the first one; the number is the one shown in brackets in the
    // caption and reported when the window is closed.
    PresentationWindow *open(int topic, int slide, bool withStrip, int number = 1)
    {
        auto window = std::make_unique<PresentationWindow>(m_env->context, &m_env->shell);
        window->presentationNumber = number;
        window->open("PRAKTYK", topic, slide, withStrip);
        m_windows.push_back(std::move(window));
        return m_windows.back().get();
    }

    // Reads the order from the row the slides query stands on, so tests see which slide is current
    // without asking the widgets. In the test data the order is the slide's position counted from
    // 1.
    static int slideOrder(PresentationWindow *window) { return window->frame->slidesQuery->asInteger("KOLEJ"); }

    // The window active with nothing pending that would move the focus by itself.
    static bool activate(PresentationWindow *window)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        // Stopped after the window has become active, because activation itself can start this
        // timer on an HTML slide; stopping it any earlier would let a later tick move the focus in
        // the middle of a test.
        window->focusTimer->stop();
        return true;
    }

    // The control a name in the tables stands for: the page inside the web view, the picture of a picture slide, the
    // strip, or a button by its object name.
    static QWidget *control(PresentationWindow *window, const QString &name)
    {
        // Null until the web view has created the widget that takes its input, which is why
        // focus() asks repeatedly.
        if (name == "page")
            return window->frame->browser->focusProxy();
        if (name == "picture")
            return window->frame->picturePanel;
        if (name == "strip")
            return window->strip;
        // Null when no child has this object name; focus() then runs into its time limit and
        // returns false.
        return window->findChild<QWidget *>(name);
    }

    // Waits for the control to exist, gives it the focus and waits until it really has it. False
    // means that one of the two waits timed out, so callers wrap it in QVERIFY.
    static bool focus(PresentationWindow *window, const QString &name)
    {
        QWidget *target = nullptr;
        if (!QTest::qWaitFor([&] { return (target = control(window, name)) != nullptr; }))
            return false;
        // The reason matters: the window leaves a control reached with Tab alone, but passes the
        // keyboard on to the page after a mouse click.
        target->setFocus(Qt::TabFocusReason);
        window->focusTimer->stop();
        return QTest::qWaitFor([&] { return target->hasFocus(); });
    }

private slots:
    void initTestCase()
    {
        m_content = std::make_unique<ContentFixture>(presentations());
        // The scheme handler has to be in place before the first window loads a page from the
        // content folder.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
        // The screen set up in main(): large enough for a presentation window of full size.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 1024));
    }

    // Runs before each test and each data row, so what one row leaves in the fakes cannot reach
    // the next.
    void init() { m_env = std::make_unique<WindowEnvironment>(m_content->programFolder()); }

    // Runs after a failed test too, so windows left open by an early return are taken down here.
    // The order is fixed: frames stopped, windows destroyed, and the environment they refer to
    // last.
    void cleanup()
    {
        for (auto &window : m_windows)
            window->frame->stop();
        m_windows.clear();
        m_env.reset();
    }

    void openInWindow_captionIsTheNameAndTheNumber()
    {
        QCOMPARE(open(1, 0, true, 3)->windowTitle(), QStringLiteral("Pięć slajdów  [3]"));
        QCOMPARE(open(2, 0, false, 12)->windowTitle(), QStringLiteral("Dwanaście slajdów  [12]"));
        // A slide the presentation does not have: reported, the first slide shown, no name.
        PresentationWindow *missing = open(1, 999, true, 13);
        // The caption is the name, two spaces and the number in brackets. With no slide found the
        // name is empty and the two spaces remain.
        QCOMPARE(missing->windowTitle(), QStringLiteral("  [13]"));
        QCOMPARE(slideOrder(missing), 1);
        // Compares the whole list, so the two windows opened before must not have reported
        // anything.
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nie odnaleziono slajdu ID=999"}));
    }

    void placeWindow_frameIs800By600WithOrWithoutTheStrip()
    {
        // The same slide is opened with and without the strip, so any difference between the two
        // windows comes from the strip alone.
        PresentationWindow *withStrip = open(1, 0, true);
        PresentationWindow *without = open(1, 0, false, 2);
        for (PresentationWindow *window : {withStrip, without}) {
            PresentationFrame *frame = window->frame;
            QCOMPARE(frame->width(), 800);
            QCOMPARE(frame->height(), 600 + window->stripPanel->height() - frame->toolBar->height());
            // Right of the main window (10, 10, 600 x 500) would pass the work area's edge: pushed back to 1280 - 800;
            // 24 pixels lower than the main window. Not resizable.
            QCOMPARE(window->frameGeometry().topLeft(), QPoint(480, 34));
            // Equal minimum and maximum sizes are what keep the user from resizing the window.
            QCOMPARE(window->minimumSize(), window->maximumSize());
        }
        // The strip adds 96 pixels to the window. The mouse tests aim at y 48, half of that.
        QCOMPARE(withStrip->height() - without->height(), 96);
        QVERIFY(withStrip->stripPanel->isVisible());
        QVERIFY(!without->stripPanel->isVisible());
        // The query of slide names is opened for a window with the strip and stays closed without
        // it.
        QVERIFY(withStrip->slideNamesQuery->isOpen());
        QVERIFY(!without->slideNamesQuery->isOpen());
    }

    // Worked example for five slides: 5 x 94 = 470 for the thumbnails, 58 for the buttons, and the
    // remaining 272 pixels are split into two spacers of 136. The first row is an index from 0,
    // and redAt is a position among the panels shown, not among all the slides.
    void layoutStrip_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<int>("slide");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacer");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("redAt"); // panel showing the red picture's thumbnail, -1 for none
        // The strip is 800 wide: buttons 28 + 30, thumbnails 94 each.
        QTest::newRow("5 slides, centred") << 1 << 0 << 5 << 136 << 94 << 0 << 5 << 2;
        // Eight panels of 94 would need 752 pixels but only 742 are left beside the buttons, so
        // there is no spacer and a panel shrinks to 742 / 8 = 92. The red twelfth slide is out of
        // view.
        QTest::newRow("12 slides show 8") << 2 << 0 << 8 << 0 << 92 << 0 << 8 << -1;
        // The last slide has index 11. To show it as the last of eight panels the view starts at
        // 11 - 7 = 4, which puts the red picture at position 7.
        QTest::newRow("12 slides, opened at the last") << 2 << 212 << 8 << 0 << 92 << 4 << 8 << 7;
        // Index 8 lies one past the first eight, so the view moves by one and shows indexes 1 to
        // 8, still short of the red one at 11.
        QTest::newRow("12 slides, opened at the 9th") << 2 << 209 << 8 << 0 << 92 << 1 << 8 << -1;
        // The grid keeps one column although it has no width and shows nothing; each spacer is
        // half of the 742 pixels beside the buttons.
        QTest::newRow("no slides: only the buttons") << 3 << 0 << 1 << 371 << 0 << 0 << 0 << -1;
    }
    void layoutStrip()
    {
        QFETCH(int, topic);
        QFETCH(int, slide);
        QFETCH(int, columns);
        QFETCH(int, spacer);
        QFETCH(int, panelWidth);
        QFETCH(int, firstRow);
        QFETCH(int, shown);
        QFETCH(int, redAt);
        PresentationWindow *window = open(topic, slide, true);
        ThumbnailStrip *grid = window->strip;
        QVERIFY(window->stripRow->isVisible());
        QCOMPARE(window->stripPanel->width(), 800);
        QCOMPARE(grid->columns(), columns);
        QCOMPARE(window->stripTopLine->width(), spacer);
        QCOMPARE(window->stripBottomLine->width(), spacer);
        // Mapped into the panel's coordinates, because the grid's own position is relative to its
        // direct parent.
        const QRect inStrip(grid->mapTo(window->stripPanel, QPoint(0, 0)), grid->size());
        QCOMPARE(inStrip.left(), spacer + 28);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. With five
        // slides the grid covers 164 to 633, which leaves 800 - 633 - 1 = 166 = 136 + 30.
        QCOMPARE(800 - inStrip.right() - 1, spacer + 30);
        QCOMPARE(grid->panelWidth(), panelWidth);
        QCOMPARE(grid->firstRow(), firstRow);
        QCOMPARE(grid->shown(), shown);
        for (int i = 0; i < shown; ++i) {
            QVERIFY2(!grid->thumbnail(i).isNull(), qPrintable(QString::number(i)));
            // Checks both ways: the panel at redAt must be red and the others must not. With -1 no
            // index matches, so a red thumbnail anywhere fails the row.
            QCOMPARE(isRed(grid->thumbnail(i)), i == redAt);
        }
        // Converts the order, counted from 1, into a position within the view: opened at the last
        // slide this is 12 - 1 - 4 = 7. Without slides there is no current panel and the grid
        // reports -1.
        QCOMPARE(grid->currentPosition(), shown ? slideOrder(window) - 1 - firstRow : -1);
    }

    void stripButtons_areDisabledAtTheirEnd_andMoveTheSlides()
    {
        PresentationWindow *window = open(2, 0, true);
        QToolButton *previous = window->previousSlideButton;
        QToolButton *first = window->firstSlideButton;
        QToolButton *next = window->nextSlideButton;
        QToolButton *last = window->lastSlideButton;
        // Reads the buttons afresh at each call, in the order previous, first, next, last, so the
        // lists below can be read as two pairs: backwards and forwards.
        auto enabled = [&] {
            return QList<bool>{previous->isEnabled(), first->isEnabled(), next->isEnabled(), last->isEnabled()};
        };
        QCOMPARE(enabled(), QList<bool>({false, false, true, true}));

        last->click();
        QCOMPARE(slideOrder(window), 12);
        QCOMPARE(enabled(), QList<bool>({true, true, false, false}));
        QCOMPARE(window->strip->firstRow(), 4);
        // The twelfth slide has index 11, and with the view starting at 4 it stands in the last of
        // the eight panels.
        QCOMPARE(window->strip->currentPosition(), 7);
        QVERIFY(isRed(window->strip->thumbnail(7)));

        previous->click();
        QCOMPARE(slideOrder(window), 11);
        QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
        QCOMPARE(window->strip->firstRow(), 4); // still in view: the strip stays

        first->click();
        QCOMPARE(slideOrder(window), 1);
        QCOMPARE(enabled(), QList<bool>({false, false, true, true}));
        // Index 0 lies before the view that started at 4, so the strip has to scroll back this
        // time.
        QCOMPARE(window->strip->firstRow(), 0);

        next->click();
        QCOMPARE(slideOrder(window), 2);
        QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
        // The strip's buttons and the frame's own actions offer the same steps, so they must be
        // enabled together.
        QCOMPARE(previous->isEnabled(), window->frame->previousAction->isEnabled());
        QCOMPARE(next->isEnabled(), window->frame->nextAction->isEnabled());
    }

    void stripButtons_ofAPresentationWithoutSlides_areAllDisabled()
    {
        PresentationWindow *window = open(3, 0, true);
        for (QToolButton *button :
             {window->previousSlideButton, window->firstSlideButton, window->nextSlideButton, window->lastSlideButton})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        // Nothing is left between the buttons, so there is no area to click or to show a hint for.
        QCOMPARE(window->strip->width(), 0);
    }

    void thumbnailClick_makesItsSlideCurrent()
    {
        PresentationWindow *window = open(1, 0, true);
        // Five slides fit at the full panel width of 94, so x = 2 x 94 + 47 = 235 is the middle of
        // the third panel, the picture slide.
        QTest::mouseClick(window->strip, Qt::LeftButton, {}, QPoint(2 * 94 + 47, 48));
        QCOMPARE(slideOrder(window), 3);
        // Shows that the click changed the slide itself and not just the mark on the strip.
        QCOMPARE(window->frame->slideType, QStringLiteral("PNG"));
        QCOMPARE(window->strip->currentPosition(), 2);
        QVERIFY(window->previousSlideButton->isEnabled());
    }

    void hint_namesTheSlideUnderTheMouse_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hand");
        // Twelve slides opened at the fifth: panels of 92 pixels, the current one the fifth.
        QTest::newRow("first panel") << QPoint(10, 48) << "Slajd 1" << true;
        // x = 7 x 92 + 50 = 694 falls in panel 7, counted from 0, and the view starts at the first
        // slide, so the hint is for slide 8.
        QTest::newRow("last panel shown") << QPoint(7 * 92 + 50, 48) << "Slajd 8" << true;
        QTest::newRow("panel after the current") << QPoint(5 * 92 + 1, 5) << "Slajd 6" << true;
        // Panel 4 starts at 368, so this is its margin. The current slide gives its name there,
        // but not over the picture or the perforation, where the rows below expect an empty hint
        // with the hand cursor.
        QTest::newRow("beside the current slide's picture") << QPoint(4 * 92 + 1, 48) << "Slajd 5" << true;
        QTest::newRow("on the current slide's picture") << QPoint(4 * 92 + 46, 48) << "" << true;
        QTest::newRow("on the current slide's perforation") << QPoint(4 * 92 + 46, 92) << "" << true;
        // Eight panels of 92 cover 736 of the grid's 742 pixels. x = 738 lies in the rest, which
        // belongs to no slide and so has neither hint nor hand.
        QTest::newRow("right of the last thumbnail") << QPoint(8 * 92 + 2, 48) << "" << false;
    }
    void hint_namesTheSlideUnderTheMouse()
    {
        QFETCH(QPoint, pos);
        QFETCH(QString, hint);
        QFETCH(bool, hand);
        PresentationWindow *window = open(2, 205, true);
        ThumbnailStrip *grid = window->strip;
        // Slide 205 is the fifth and the view starts at the first, so its position is 4; the rows
        // of the table depend on that.
        QCOMPARE(grid->currentPosition(), 4);
        moveMouse(grid, QPoint(3 * 92 + 40, 48)); // a hint there first, which the move must change or clear
        QCOMPARE(grid->toolTip(), QStringLiteral("Slajd 4"));
        moveMouse(grid, pos);
        QCOMPARE(grid->toolTip(), hint);
        QCOMPARE(grid->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    // Holds a mouse button down over one tick of the timer, checks that the page was not given the
    // focus, then releases it and expects the next ticks to do so.
    void focusClick_waitsForTheButtonRelease_thenGivesThePageTheKeyboard()
    {
        PresentationWindow *window = open(1, 0, true);
        QCOMPARE(window->frame->slideType, QStringLiteral("HTML"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(m_env->shell.focusTimerStops > 0); // the other windows' focus clicks are called off first
        QWidget *surface = nullptr;
        QTRY_VERIFY((surface = window->frame->browser->focusProxy()));
        // The focus starts on the strip, so the page has to gain it and cannot pass the check by
        // having had it from the start.
        window->strip->setFocus();

        QTest::mousePress(window->topLine, Qt::LeftButton);
        // Started by hand while the button is down, so that a tick is certain to fall within the
        // press.
        window->focusTimer->start();
        QSignalSpy ticks(window->focusTimer, &QTimer::timeout);
        QVERIFY(ticks.wait());
        // Still running after a tick: the timer tries again until the button is up, and stops once
        // the page has the keyboard.
        QVERIFY(window->focusTimer->isActive());
        QVERIFY(!surface->hasFocus());

        QTest::mouseRelease(window->topLine, Qt::LeftButton);
        QTRY_VERIFY(surface->hasFocus());
        QVERIFY(!window->focusTimer->isActive());
    }

    void activation_onAPictureSlide_startsNoFocusClick()
    {
        PresentationWindow *window = open(1, 103, true);
        QCOMPARE(window->frame->slideType, QStringLiteral("PNG"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The environment is new for this test, so zero means that activating the window did not
        // even call off the focus clicks of the others, unlike on an HTML slide.
        QCOMPARE(m_env->shell.focusTimerStops, 0);
        QVERIFY(!window->focusTimer->isActive());
    }

    void slideKeys_moveTheSlides_data()
    {
        QTest::addColumn<int>("slide");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The order expected after the key, counted from 1.
        QTest::addColumn<int>("order");
        // How often the query moved. It tells one step from a key handled twice, and at the ends
        // it shows that the query was not touched, which the unchanged order alone would not
        // prove.
        QTest::addColumn<int>("moves");
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        // Five slides, the third a picture.
        QTest::newRow("Alt+Right on the page") << 102 << "page" << int(Qt::Key_Right) << alt << 3 << 1;
        QTest::newRow("Alt+Left on the page") << 102 << "page" << int(Qt::Key_Left) << alt << 1 << 1;
        QTest::newRow("Alt+End on the page") << 102 << "page" << int(Qt::Key_End) << alt << 5 << 1;
        // Starts at the fourth slide, because from the second one Home and a single step back
        // would both end at the first.
        QTest::newRow("Alt+Home on the page") << 104 << "page" << int(Qt::Key_Home) << alt << 1 << 1;
        QTest::newRow("PageDown on the page") << 102 << "page" << int(Qt::Key_PageDown) << none << 3 << 1;
        QTest::newRow("PageUp on the page") << 104 << "page" << int(Qt::Key_PageUp) << none << 3 << 1;
        QTest::newRow("PageDown on the picture") << 103 << "picture" << int(Qt::Key_PageDown) << none << 4 << 1;
        QTest::newRow("PageUp on the picture") << 103 << "picture" << int(Qt::Key_PageUp) << none << 2 << 1;
        QTest::newRow("Alt+Right on the picture") << 103 << "picture" << int(Qt::Key_Right) << alt << 4 << 1;
        QTest::newRow("Alt+Right on the strip") << 102 << "strip" << int(Qt::Key_Right) << alt << 3 << 1;
        // The Alt keys work from a button as well, and move by their own meaning: the focus is on
        // the button for the next slide, yet the step goes back from 2 to 1.
        QTest::newRow("Alt+Left on the Dalej button") << 102 << "nextButton" << int(Qt::Key_Left) << alt << 1 << 1;
        QTest::newRow("Alt+End on the Pierwszy button")
            << 102 << "firstSlideButton" << int(Qt::Key_End) << alt << 5 << 1;
        QTest::newRow("Right on the strip, as before") << 102 << "strip" << int(Qt::Key_Right) << none << 3 << 1;
        QTest::newRow("End on the strip, as before") << 102 << "strip" << int(Qt::Key_End) << none << 5 << 1;
        // Page keys turn the slides when the slide has the focus; on the strip the same key leaves
        // the second slide current.
        QTest::newRow("PageDown away from the slide") << 102 << "strip" << int(Qt::Key_PageDown) << none << 2 << 0;
        // At the ends, where the buttons are disabled, the keys do nothing either.
        QTest::newRow("Alt+Right at the last") << 105 << "page" << int(Qt::Key_Right) << alt << 5 << 0;
        QTest::newRow("Alt+End at the last") << 105 << "strip" << int(Qt::Key_End) << alt << 5 << 0;
        QTest::newRow("PageDown at the last") << 105 << "page" << int(Qt::Key_PageDown) << none << 5 << 0;
        QTest::newRow("Alt+Left at the first") << 101 << "page" << int(Qt::Key_Left) << alt << 1 << 0;
        QTest::newRow("Alt+Home at the first") << 101 << "strip" << int(Qt::Key_Home) << alt << 1 << 0;
        QTest::newRow("PageUp at the first") << 101 << "page" << int(Qt::Key_PageUp) << none << 1 << 0;
    }
    void slideKeys_moveTheSlides()
    {
        QFETCH(int, slide);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, order);
        QFETCH(int, moves);
        PresentationWindow *window = open(1, slide, true);
        QVERIFY(activate(window));
        // The fetched variable named focus hides the member function, so it has to be called
        // through this.
        QVERIFY(this->focus(window, focus));
        // Created after the window is open and focused, so the scrolling done while opening is not
        // counted.
        QSignalSpy scrolled(window->frame->slidesQuery, &FbQuery::afterScroll);
        // Sent to the widget that holds the focus, as a real key would be. The results are
        // compared without waiting, so the step must be finished when the key event has been
        // delivered.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QCOMPARE(slideOrder(window), order);
        QCOMPARE(scrolled.size(), moves);
        QVERIFY(m_env->shell.commands.isEmpty()); // the page took no key as a link of its own
    }

    void slideKeys_withoutSlides_doNothing()
    {
        PresentationWindow *window = open(3, 0, true);
        QVERIFY(activate(window));
        QVERIFY(focus(window, "strip"));
        QSignalSpy scrolled(window->frame->slidesQuery, &FbQuery::afterScroll);
        // Home and End are included, since they too must leave a query without rows alone.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
            QTest::keyClick(window->strip, key, Qt::AltModifier);
        QCOMPARE(scrolled.size(), 0);
    }

    void slideKeys_onTheSlide_keepTheFocusOnTheSlide()
    {
        // Opened without the strip, so the focus has to follow the slide in the frame by itself,
        // from the page to the picture and back.
        PresentationWindow *window = open(1, 102, false);
        QVERIFY(activate(window));
        QVERIFY(focus(window, "page"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(window->frame->slideType, QStringLiteral("PNG"));
        // Checked at once, while the way back to a page further down is waited for, because the
        // web view may need time to have a widget that can take the focus.
        QVERIFY(window->frame->picturePanel->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(slideOrder(window), 4);
        QTRY_VERIFY(window->frame->browser->focusProxy() && window->frame->browser->focusProxy()->hasFocus());
    }

    void buttons_takeTheFocusWithTab_andActOnEnterAndSpace_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        // The rows start from the second of five slides, so a step forward gives 3, a step back or
        // the first slide gives 1, and the last gives 5.
        QTest::newRow("Dalej, Return") << "nextButton" << int(Qt::Key_Return) << 3;
        QTest::newRow("Dalej, Space") << "nextButton" << int(Qt::Key_Space) << 3;
        // Key_Enter is the key on the numeric pad and Key_Return the one on the main block; Qt
        // tells them apart, so a button has to accept both.
        QTest::newRow("Wstecz, Enter") << "previousButton" << int(Qt::Key_Enter) << 1;
        QTest::newRow("Wstecz, Space") << "previousButton" << int(Qt::Key_Space) << 1;
        QTest::newRow("Poprzedni, Return") << "previousSlideButton" << int(Qt::Key_Return) << 1;
        QTest::newRow("Pierwszy, Space") << "firstSlideButton" << int(Qt::Key_Space) << 1;
        QTest::newRow("Następny, Enter") << "nextSlideButton" << int(Qt::Key_Enter) << 3;
        QTest::newRow("Ostatni, Space") << "lastSlideButton" << int(Qt::Key_Space) << 5;
    }
    void buttons_takeTheFocusWithTab_andActOnEnterAndSpace()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, order);
        // The main window's Space, which minimises the presentation windows from anywhere in the program.
        QWidget mainWindow;
        // Declared after its parent on the stack, so it is destroyed first and the parent does not
        // delete it a second time.
        QAction minimizeWindows(&mainWindow);
        minimizeWindows.setShortcut(QKeySequence(Qt::Key_Space));
        // Valid in the whole application, so it competes for Space with the focused button in the
        // other window. The spy must stay at 0, or the key was taken away from the button.
        minimizeWindows.setShortcutContext(Qt::ApplicationShortcut);
        // A shortcut of an action takes effect through a widget that the action was added to and
        // that is visible, so both this call and show() are needed for a real contest.
        mainWindow.addAction(&minimizeWindows);
        mainWindow.show();
        QSignalSpy minimized(&minimizeWindows, &QAction::triggered);

        PresentationWindow *window = open(1, 102, true);
        QVERIFY(activate(window));
        QWidget *target = window->findChild<QWidget *>(button);
        QVERIFY(target);
        // Focus policies are bit masks: the Tab bit must be set and the click bit clear.
        QVERIFY(target->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(target->focusPolicy() & Qt::ClickFocus)); // a click leaves the focus where it was
        QVERIFY(focus(window, button));
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(slideOrder(window), order);
        QCOMPARE(minimized.size(), 0);
    }

    void tabOrder_goesFromTheSlideToTheStripAndTheButtons()
    {
        // The second slide leaves a step open in both directions, so no slide button is disabled.
        // Tab skips disabled widgets, and the expected list would then be too long.
        PresentationWindow *window = open(1, 102, true);
        QVERIFY(activate(window));
        QVERIFY(focus(window, "page"));
        const QStringList expected = {"strip",           "previousSlideButton", "firstSlideButton", "nextSlideButton",
                                      "lastSlideButton", "previousButton",      "nextButton",       "savePdfButton"};
        QStringList order;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget *before = QApplication::focusWidget();
            QTest::keyClick(before, Qt::Key_Tab);
            // Waited for, because a Tab pressed inside the web page reaches the widgets only after
            // the page has dealt with it.
            QTRY_VERIFY(QApplication::focusWidget() != before);
            window->focusTimer->stop();
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, expected);
        // One more Tab after the last button closes the circle and leads back into the page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(window->frame->browser->focusProxy()->hasFocus());
        // Backwards from the strip to the slide.
        QVERIFY(focus(window, "strip"));
        // Shift+Tab arrives as the separate key Backtab with Shift held, so that is what is sent.
        QTest::keyClick(window->strip, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(window->frame->browser->focusProxy()->hasFocus());
    }

    void focusMarks_showOnTheStripThePictureAndTheButtons()
    {
        // The picture slide is opened because the picture panel has to be visible to take the
        // focus; as the third of five it also leaves the next and last buttons enabled.
        PresentationWindow *window = open(1, 103, true);
        QVERIFY(activate(window));
        for (QWidget *widget :
             {static_cast<QWidget *>(window->strip), static_cast<QWidget *>(window->frame->picturePanel),
              static_cast<QWidget *>(window->frame->nextButton), static_cast<QWidget *>(window->lastSlideButton)}) {
            // Takes the focus away from the widget under test, so its count starts from 0 and the
            // pixels counted after setFocus() belong to the focus mark.
            window->frame->toolBar->setFocus();
            QCOMPARE(highlightPixels(widget), 0);
            widget->setFocus(Qt::TabFocusReason);
            QVERIFY(widget->hasFocus());
            QVERIFY2(highlightPixels(widget) > 100, qPrintable(widget->objectName()));
        }
        QVERIFY(window->frame->picturePanel->focusPolicy() & Qt::TabFocus);
        // StrongFocus covers both Tab and click, in contrast to the buttons, which leave the focus
        // alone when clicked.
        QCOMPARE(window->strip->focusPolicy(), Qt::StrongFocus);
        // The picture has no text of its own for a screen reader, so the panel must carry a name.
        QVERIFY(!QAccessible::queryAccessibleInterface(window->frame->picturePanel)->text(QAccessible::Name).isEmpty());
    }

    void focusClick_leavesAControlReachedWithTab()
    {
        PresentationWindow *window = open(1, 102, true);
        QVERIFY(activate(window));
        QVERIFY(focus(window, "nextButton"));
        // Started by hand, because activate() and focus() have both stopped it; the tick then
        // meets a control that was reached with Tab.
        window->focusTimer->start();
        QSignalSpy ticks(window->focusTimer, &QTimer::timeout);
        QVERIFY(ticks.wait());
        QVERIFY(window->frame->nextButton->hasFocus());
        // A thumbnail clicked with the mouse still hands the keyboard to the page.
        window->strip->setFocus(Qt::MouseFocusReason);
        window->focusTimer->start();
        QTRY_VERIFY(window->frame->browser->focusProxy()->hasFocus());
    }

    // A window the user has left lets its page rest, still showing it, even through a repaint of the whole window;
    // using the window again wakes the page.
    void pageRest_ofALeftWindow_keepsItsPicture_andWakesWhenUsed_data()
    {
        // How the window is used again, and whether it then still shows the slide it rested on,
        // which decides how its picture is compared.
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("sameSlide");
        QTest::newRow("activated") << "activate" << true;
        QTest::newRow("pointer enters") << "pointer" << true;
        QTest::newRow("another slide") << "next" << false;
    }

    void pageRest_ofALeftWindow_keepsItsPicture_andWakesWhenUsed()
    {
        QFETCH(QString, use);
        QFETCH(bool, sameSlide);
        // Two windows are needed: a window is left when another one becomes active, and the second
        // serves as that other one.
        PresentationWindow *left = open(1, 0, true, 1);
        PresentationWindow *used = open(2, 0, true, 2);
        PageBrowser *view = left->frame->browser;
        // What the screen shows of the left window's page: its share of the window's backing store.
        const auto shown = [&] {
            const QRect area(view->mapTo(left, QPoint(0, 0)), view->size());
            return QGuiApplication::primaryScreen()->grabWindow(left->winId()).toImage().copy(area);
        };
        // Takes one pixel darker than half grey as text. Looking at each second pixel in both
        // directions is enough for letters and keeps the repeated check quick.
        const auto hasText = [](const QImage &image) {
            // Inside the view's edge, which is dark itself.
            for (int y = 4; y < image.height() - 4; y += 2) {
                for (int x = 4; x < image.width() - 4; x += 2) {
                    if (qGray(image.pixel(x, y)) < 128)
                        return true;
                }
            }
            return false;
        };
        // The page is painted some time after opening, so the reference picture is taken once
        // there is text in it.
        QTRY_VERIFY(hasText(shown()));
        const QImage painted = shown();
        QVERIFY(!left->pageRest->isResting());

        QVERIFY(activate(used));
        QTRY_VERIFY_WITH_TIMEOUT(left->pageRest->isResting(), 5000);
        QVERIFY(!view->page()->isVisible());
        QVERIFY(!used->pageRest->isResting());
        // Repaints at once while the page is hidden, so an unchanged result shows that the window
        // keeps a picture of its own to draw.
        left->repaint();
        QCOMPARE(shown(), painted);

        if (use == "activate") {
            QVERIFY(activate(left));
        } else if (use == "pointer") {
            // The pointer comes in without a click or activation, so entering alone has to wake
            // the page.
            QTest::mouseMove(left, left->rect().center());
            QTRY_VERIFY(left->underMouse());
        } else {
            left->showNextSlide();
        }
        QTRY_VERIFY(view->page()->isVisible());
        QVERIFY(!left->pageRest->isResting());
        if (sameSlide) {
            left->repaint();
            QTRY_COMPARE(shown(), painted);
        } else {
            // The text check is needed too, since a blank view would also differ from the old
            // picture.
            QTRY_VERIFY(hasText(shown()) && shown() != painted);
        }
        if (use == "pointer") {
            // The pointer's position outlives this window, so it is moved out again before the
            // next test opens one in the same place.
            QTest::mouseMove(left, QPoint(-50, -50));
            QTRY_VERIFY(!left->underMouse());
        }
    }

    // Waking a window that shows a picture slide leaves its page hidden: the view is not on screen, and shows its
    // page again with the next HTML slide.
    void pageRest_wakingOnAPictureSlide_leavesThePageToTheView()
    {
        // Starts on the HTML slide before the picture, so that one step leads to the picture and
        // the next to HTML again.
        PresentationWindow *left = open(1, 102, true, 1);
        PresentationWindow *used = open(2, 0, true, 2);
        PageBrowser *view = left->frame->browser;
        QTRY_VERIFY(!view->page()->isLoading());
        QVERIFY(activate(used));
        QTRY_VERIFY_WITH_TIMEOUT(left->pageRest->isResting(), 5000);

        // Moves to the picture while the window rests, so the waking below meets a view that is
        // not on screen.
        left->showNextSlide();
        QCOMPARE(left->frame->slideType, QStringLiteral("PNG"));
        QVERIFY(activate(left));
        QVERIFY(!left->pageRest->isResting());
        // Awake, yet the page stays hidden: waking must not show a page behind a picture slide.
        QVERIFY(!view->page()->isVisible());

        left->showNextSlide();
        QCOMPARE(left->frame->slideType, QStringLiteral("HTML"));
        QTRY_VERIFY(view->page()->isVisible());
        // With updates switched off the view would go on showing an old picture although its page
        // is visible again.
        QTRY_VERIFY(view->updatesEnabled());
    }

    void saveAsPdf_threeSlides_givesThreeLandscapePagesInOrder()
    {
        // Opened at the second slide, so the check at the end can tell whether the window kept its
        // slide while the others were printed.
        PresentationWindow *window = open(4, 402, true);
        QTemporaryDir out;
        const QString path = out.filePath("trzy slajdy.pdf");
        // The fake file dialog hands this path back in place of a user's choice.
        m_env->fakes.files.answers = {path};
        // The spy must exist before the action is triggered, or a signal sent early would be
        // missed.
        QSignalSpy done(window->pdfWriter, &PagePdfWriter::finished);
        QVERIFY(window->savePdfAction->isEnabled());
        window->savePdfAction->trigger();
        QVERIFY(!window->savePdfAction->isEnabled()); // one job at a time
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().at(0).toBool(), true);
        QCOMPARE(m_env->fakes.files.requests.size(), 1);
        const FakeFileDialog::Request &request = m_env->fakes.files.requests.first();
        QCOMPARE(request.folder, m_env->shell.documentsFolder());
        QCOMPARE(request.fileName, m_env->shell.documentsFolder() + "Trzy slajdy.pdf");
        QCOMPARE(request.filter, QStringLiteral("Pliki *.pdf|*.pdf"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("pdf"));
        // The copy is the user's like any file they save: its mode follows their umask, as the summary's PDF does.
        QFile other(out.filePath("inny.txt"));
        // A plain file created in the same folder by the same process shows the mode that the
        // umask gives, whatever it is on the machine running the test.
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QCOMPARE(QFile::permissions(path), QFile::permissions(other.fileName()));

        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        // One page for each slide, although the last slide has 80 paragraphs.
        QCOMPARE(pdf.pageCount(), 3);
        QVERIFY(pdf.pagePointSize(0).width() > pdf.pagePointSize(0).height());
        QVERIFY(pdf.getAllText(0).text().contains("Pierwszy slajd"));
        QVERIFY(pdf.getAllText(1).text().trimmed().isEmpty()); // the picture
        // The long slide is scaled onto its one page, its last paragraph included.
        QVERIFY(pdf.getAllText(2).text().contains("Akapit 1 "));
        // The space after the number matters in the check for the first paragraph: without it,
        // Akapit 10 would match as well.
        QVERIFY(pdf.getAllText(2).text().contains("Akapit 80 "));
        // The picture slide is printed as its picture: red in the middle of the page.
        const QImage picture = pdf.render(1, QSize(297, 210));
        // The page was rendered at 297 x 210 pixels, so (148, 105) is its middle.
        QCOMPARE(picture.pixelColor(148, 105), QColor(Qt::red));
        // Saved, the copy is opened as a saved document is; the window shows the slide it showed.
        QCOMPARE(m_env->fakes.shell.opened, QStringList({path}));
        QCOMPARE(slideOrder(window), 2);
        QVERIFY(window->savePdfAction->isEnabled());
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    void saveAsPdf_failureOrCancel_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("messages");
        // A null answer means that no path is queued for the dialog, which stands for the user
        // cancelling it; no message is expected then.
        QTest::newRow("cancelled") << QString() << QStringList();
        QTest::newRow("folder missing") << "/nonexistent-kolva-folder/x.pdf"
                                        << QStringList({"Błąd, nie zapisano pliku PDF:\n'/nonexistent-kolva-folder/x.pdf'"});
    }
    void saveAsPdf_failureOrCancel()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, messages);
        PresentationWindow *window = open(4, 0, false);
        if (!answer.isEmpty())
            m_env->fakes.files.answers = {answer};
        QSignalSpy done(window->pdfWriter, &PagePdfWriter::finished);
        window->savePdfAction->trigger();
        // The end of the job is awaited just when a path was given; after a cancel the results are
        // compared right away.
        if (!answer.isEmpty()) {
            QVERIFY(done.wait(60000));
            QCOMPARE(done.first().at(0).toBool(), false);
        }
        QCOMPARE(m_env->fakes.messages.messages, messages);
        QVERIFY(m_env->fakes.shell.opened.isEmpty());
        // After a cancel as well as after a failed job, the user must be able to try again.
        QVERIFY(window->savePdfAction->isEnabled());
    }

    void slideCounter_readsTheSlideAndTheCount_forTheScreenReaderToo()
    {
        PresentationWindow *window = open(1, 102, true);
        QLabel *counter = window->findChild<QLabel *>("slideCounter");
        QVERIFY(counter);
        QVERIFY(counter->isVisible());
        QCOMPARE(counter->text(), QStringLiteral("Slajd 2 z 5"));
        // Fetched once and asked again after the slide has changed, so the second check shows that
        // the same object reports the new text.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(counter);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Slajd 2 z 5"));

        window->nextSlideButton->click();
        QCOMPARE(counter->text(), QStringLiteral("Slajd 3 z 5"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Slajd 3 z 5"));
        // A label named by its text tells the screen reader of every new text itself; a fixed name would keep quiet.
        QVERIFY(counter->accessibleName().isEmpty());
        // The strip, where the keys move the slides, says it too.
        QCOMPARE(QAccessible::queryAccessibleInterface(window->strip)->text(QAccessible::Description),
                 QStringLiteral("Slajd 3 z 5"));

        PresentationWindow *empty = open(3, 0, false, 2);
        // A presentation without slides gives an empty counter, not a count of zero.
        QCOMPARE(empty->findChild<QLabel *>("slideCounter")->text(), QString());
    }

    // Closing is handed over to the main window: close() returns false, the shell gets the
    // window's number, and the window object lives on until cleanup(). The timer is stopped and
    // the names query closed in the same step, so the window does nothing more while it waits.
    void close_isRefused_andTheMainWindowRemovesTheWindow()
    {
        PresentationWindow *window = open(1, 0, true, 7);
        window->focusTimer->start();
        QVERIFY(!window->close());
        QCOMPARE(m_env->shell.removed, QVector<int>({7}));
        QVERIFY(!window->focusTimer->isActive());
        QVERIFY(!window->slideNamesQuery->isOpen());
    }

    // The strip's arithmetic.

    void columns_data()
    {
        // One column for each slide up to eight, and 0 without slides. The grid itself still
        // reports one column in that case, as the layout table expects.
        QTest::addColumn<int>("slides");
        QTest::addColumn<int>("columns");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("eight") << 8 << 8;
        QTest::newRow("twelve") << 12 << 8;
    }
    void columns()
    {
        QFETCH(int, slides);
        QFETCH(int, columns);
        QCOMPARE(strip::columns(slides), columns);
    }

    // Half of what the two buttons (28 + 30) and the columns of 94 leave, rounded down and not
    // below 0. One column in 801 leaves 801 - 58 - 94 = 649, so 324; eight in 800 would leave -10,
    // so 0.
    void spacer_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacer");
        QTest::newRow("five in 800") << 800 << 5 << 136;
        QTest::newRow("one in 801, odd rest") << 801 << 1 << 324;
        QTest::newRow("eight in 900") << 900 << 8 << 45;
        QTest::newRow("eight do not fit in 800") << 800 << 8 << 0;
        QTest::newRow("none: all but the buttons") << 800 << 0 << 371;
        QTest::newRow("narrower than the buttons") << 40 << 0 << 0;
    }
    void spacer()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, spacer);
        QCOMPARE(strip::spacer(width, columns), spacer);
    }

    // The grid's width divided by the columns and rounded down: 742 / 8 gives 92 and leaves 6
    // pixels unused. Zero columns must not lead to a division by zero; the full width comes back
    // instead.
    void panelWidth_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("panel");
        QTest::newRow("five of 94") << 470 << 5 << 94;
        QTest::newRow("eight squeezed") << 742 << 8 << 92;
        QTest::newRow("no room") << 0 << 1 << 0;
        QTest::newRow("no columns") << 100 << 0 << 100;
    }
    void panelWidth()
    {
        QFETCH(int, grid);
        QFETCH(int, columns);
        QFETCH(int, panel);
        QCOMPARE(strip::panelWidth(grid, columns), panel);
    }

    // The current row is an index from 0, and the previous first row is kept while the current one
    // is still in view. Past the end the view moves just far enough: 8 gives 8 - 8 + 1 = 1. Before
    // the start it begins at the current row. It also stops at count - columns, so a stale 9 with
    // current 5 ends at 12 - 8 = 4, not 5.
    void firstRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("shown");
        QTest::newRow("start") << 0 << 12 << 8 << 0 << 0 << 8;
        QTest::newRow("last in view stays") << 7 << 12 << 8 << 0 << 0 << 8;
        QTest::newRow("one past the view moves one") << 8 << 12 << 8 << 0 << 1 << 8;
        QTest::newRow("to the last") << 11 << 12 << 8 << 0 << 4 << 8;
        QTest::newRow("back inside the view stays") << 5 << 12 << 8 << 4 << 4 << 8;
        QTest::newRow("one before the view moves one") << 3 << 12 << 8 << 4 << 3 << 8;
        QTest::newRow("to the first") << 0 << 12 << 8 << 4 << 0 << 8;
        QTest::newRow("all five in view") << 4 << 5 << 5 << 0 << 0 << 5;
        QTest::newRow("stale view beyond the end") << 5 << 12 << 8 << 9 << 4 << 8;
        QTest::newRow("no slides") << -1 << 0 << 1 << 0 << 0 << 0;
    }
    void firstRow()
    {
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, previous);
        QFETCH(int, first);
        QFETCH(int, shown);
        QCOMPARE(strip::firstRow(current, count, columns, previous), first);
        // Fed with the expected first row and not the computed one, so a mistake in one function
        // does not hide behind the other.
        QCOMPARE(strip::shown(first, count, columns), shown);
    }

    // A step back is open when the order is above the first one, a step forward when it is below
    // the last. Orders are compared, not counted, so gaps between them do no harm. Without slides
    // both are closed.
    void stepsFor_data()
    {
        QTest::addColumn<bool>("any");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("firstOrder");
        QTest::addColumn<int>("lastOrder");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::newRow("first") << true << 1 << 1 << 12 << false << true;
        QTest::newRow("middle") << true << 6 << 1 << 12 << true << true;
        QTest::newRow("last") << true << 12 << 1 << 12 << true << false;
        QTest::newRow("only slide") << true << 1 << 1 << 1 << false << false;
        QTest::newRow("gaps in KOLEJ") << true << 3 << 1 << 5 << true << true;
        QTest::newRow("no slides") << false << 0 << 0 << 0 << false << false;
    }
    void stepsFor()
    {
        QFETCH(bool, any);
        QFETCH(int, order);
        QFETCH(int, firstOrder);
        QFETCH(int, lastOrder);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        QCOMPARE(strip::stepsFor(any, order, firstOrder, lastOrder), (strip::Steps{back, forward}));
    }

    // The panel is x divided by the panel width, and its order follows from the distance to the
    // current panel: x = 0 is panel 0, four before the current one with order 9, so 5. x = 735 is
    // still panel 7 and gives 12, while 736 would be panel 8, which is not shown.
    void slideOrderAt_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("currentPosition");
        QTest::addColumn<int>("currentOrder");
        QTest::addColumn<int>("order"); // 0 for none
        QTest::newRow("current panel") << 400 << 92 << 8 << 4 << 9 << 9;
        QTest::newRow("first panel") << 0 << 92 << 8 << 4 << 9 << 5;
        QTest::newRow("last pixel of the last panel") << 735 << 92 << 8 << 4 << 9 << 12;
        QTest::newRow("right of the last panel") << 736 << 92 << 8 << 4 << 9 << 0;
        QTest::newRow("fewer slides than columns") << 300 << 94 << 3 << 0 << 1 << 0;
        QTest::newRow("no slides") << 10 << 94 << 0 << -1 << 0 << 0;
    }
    void slideOrderAt()
    {
        QFETCH(int, x);
        QFETCH(int, panelWidth);
        QFETCH(int, shown);
        QFETCH(int, currentPosition);
        QFETCH(int, currentOrder);
        QFETCH(int, order);
        // An x outside the panels gives an empty result. It is turned into 0 here, which is free
        // to mean none because the orders in this table start at 1.
        QCOMPARE(strip::slideOrderAt(x, panelWidth, shown, currentPosition, currentOrder).value_or(0), order);
    }
};

// The order of the calls matters: custom schemes, the platform plugin and its screen, and the
// shared graphics contexts are taken up when the application object is created, so they are set
// before it.
int main(int argc, char *argv[])
{
    registerContentScheme();
    // A screen of 1280 x 1024 instead of the offscreen platform's 800 x 600, which would limit the windows' size.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KOLVA_SCREEN_CONFIG);
    kolva::composePagesInSoftware(); // as the program does
    // Qt WebEngine needs shared OpenGL contexts, and Qt honours the attribute only if it is set
    // before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    PresentationWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "presentationwindow_test.moc"
