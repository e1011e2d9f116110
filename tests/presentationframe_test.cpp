/*
 * Runs the presentation frame against a real content folder and database, with real web pages and
 * fake surroundings. The content is built once from the records below, and awkward files are then
 * added beside it; each test gets a new environment and a new frame. Tests load a presentation,
 * step through it with the frame's actions, and read the panels, the page itself, and the
 * statuses, commands and messages the fakes collected. Pages load asynchronously, so a test has to
 * wait for a page before asking about it, while picture slides are ready as soon as the call
 * returns. A custom main makes the settings that must precede the application object.
 */
#include "presentationframe.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "fbdatabase.h"
#include "fixture.h"
#include "learnerstore.h"
#include "pagebrowser.h"
#include "pagescript.h"
#include "windowenvironment.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineProfile>

#include <sys/stat.h>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Presentations 20 to 24, one picture slide each, whose files the tests put in place: a link out of the folder, a
// fifo, a folder, a name that climbs out (set in the database, as the content tool refuses it) and a picture too large
// to decode.
QString pictureSlides()
{
    QString text;
    const char *files[] = {"link.png", "fifo.png", "folder.png", "droga.png", "ogromny.png"};
    for (int i = 0; i < 5; ++i) {
        // Each round adds a presentation and its one slide. With i = 3 this gives presentation 23
        // with slide 73 and droga.png, the row initTestCase later changes. Slide ids start at 70
        // because the records in presentations() already use ids up to 60.
        text += QString("\n@node\nid: %1\nparent: 0\ntype: P\norder: %1\nname: Obraz %1\n\n"
                        "@slide\nid: %2\ntopic: %1\norder: 1\ntype: PNG\nname: Obraz\nfile: %3\n")
                    .arg(20 + i)
                    .arg(70 + i)
                    .arg(QString::fromLatin1(files[i]));
    }
    return text;
}

// A PNG whose header asks for a picture of 40,000 by 40,000 pixels (6 GB decoded), and nothing after it.
QByteArray oversizedPng()
{
    // The CRC-32 that ends a PNG chunk. With wrong checksums a decoder could reject the header as
    // damaged, and the test would no longer be about the size.
    const auto crc = [](const QByteArray &bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            // One step per bit, lowest first. The bracket on the right is a mask without a branch:
            // 0 - 1 wraps to all ones and lets the polynomial through, 0 - 0 stays zero and leaves
            // just the shift.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // PNG stores its numbers with the highest byte first: 40000 becomes 00 00 9C 40.
    const auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The chunk type followed by 13 bytes of data: width, height and five single bytes. The length
    // is given explicitly because those five contain zeros, at which a plain C string would end.
    const QByteArray header = "IHDR" + be32(40000) + be32(40000) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A chunk is length, type, data, checksum. The length counts the data alone, hence 13 and not
    // 17, whereas the checksum covers type and data. IEND has no data, so its length is 0 and its
    // checksum covers the four letters.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + header + be32(crc(header)) + be32(0) + "IEND" +
           be32(crc("IEND"));
}

QMap<QString, QString> presentations()
{
    // The tests depend on these numbers. Presentation 2 has three slides ordered 1, 3 and 5, so an
    // order number can be told from a position. Slide 11 writes the picture's name as Obraz.PNG
    // and slide 12 as obraz.png, and both are expected to show the one 200 by 100 picture defined
    // at the end. There is no presentation 77 and no slide 999; tests use both as missing ones.
    return {
        {"praktyk.rec", R"(@node
id: 2
parent: 0
type: P
order: 1
name: Oświetlenie

@slide
id: 10
topic: 2
order: 1
type: HTML
name: Pierwszy
---
<p>Kot i <a id="l" href="OR0_PR_5_6">kot</a> w domu</p>

@slide
id: 11
topic: 2
order: 3
type: PNG
name: Obraz
file: Obraz.PNG

@slide
id: 12
topic: 2
order: 5
type:
name: Trzeci
---
<p>Koniec</p><img src="obraz.png">

@node
id: 3
parent: 0
type: P
order: 2
name: Inny typ

@slide
id: 20
topic: 3
order: 1
type: png
name: Mały typ
file: obraz.png

@node
id: 4
parent: 0
type: P
order: 3
name: Bez pliku

@slide
id: 30
topic: 4
order: 1
type: PNG
name: Brak
file: brak.png

@node
id: 6
parent: 0
type: P
order: 4
name: Pusta

@node
id: 7
parent: 0
type: P
order: 5
name: Po dwa

@slide
id: 40
topic: 7
order: 1
type: HTML
name: Strona 1
---
<p>Pierwsza</p>

@slide
id: 41
topic: 7
order: 2
type: HTML
name: Strona 2
---
<p>Druga</p>

@slide
id: 42
topic: 7
order: 3
type: PNG
name: Obraz 1
file: obraz.png

@slide
id: 43
topic: 7
order: 4
type: PNG
name: Obraz 2
file: obraz.png

# The second slide's script never ends: the render process of every page stops with it.
@node
id: 8
parent: 0
type: P
order: 6
name: Pętla

@slide
id: 50
topic: 8
order: 1
type: HTML
name: Wstęp
---
<p>Wstęp</p>

@slide
id: 51
topic: 8
order: 2
type: HTML
name: Pętla
---
<p>Pętla</p><script>while (true) {}</script>

# A script that follows a link to nowhere two thousand times.
@node
id: 9
parent: 0
type: P
order: 7
name: Burza

@slide
id: 60
topic: 9
order: 1
type: HTML
name: Burza
---
<p><a id="zly" href="OR0_PR_999_1">zły</a></p><script>onload = function () { for (var n = 0; n < 2000; ++n) document.getElementById('zly').click(); document.title = 'koniec'; };</script>
)" + pictureSlides()},
        {"pictures/praktyk/obraz.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#1f6f78"/></svg>)"},
    };
}

} // namespace

// The content, the outside folder and the awkward files are shared by all tests and must not be
// changed by them. The environment and the frame belong to a single test.
class PresentationFrameTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ContentFixture> m_content;
    QTemporaryDir m_outside; // a user's own files, outside the content
    std::unique_ptr<WindowEnvironment> m_env;
    std::unique_ptr<PresentationFrame> m_frame;

    // Waits for a page of m_frame to finish loading. The spy sees just the signals sent after this
    // call, so call it right after the step that starts the load, with no event processing
    // between. A true result means that loading ended, not that it succeeded, which is why tests
    // go on to check the page or the status.
    bool waitForPage()
    {
        QSignalSpy finished(m_frame->browser, &QWebEngineView::loadFinished);
        return finished.wait(15000);
    }

private slots:
    void initTestCase()
    {
        // Must come first, as it creates the folder into which the files below are placed.
        m_content = std::make_unique<ContentFixture>(presentations());
        const QString praktyk = m_content->programFolder() + "dane/praktyk/";
        QImage secret(10, 10, QImage::Format_RGB32);
        secret.fill(Qt::red);
        QVERIFY(secret.save(m_outside.filePath("private.png")));
        // The link lies inside the content folder and its target outside, so a check of the path
        // text alone would let it through.
        QVERIFY(QFile::link(m_outside.filePath("private.png"), praktyk + "link.png"));
        // Opening a fifo for reading blocks until someone writes to it, and nobody does here. A
        // frame that opened the file before looking at its kind would hang the whole test run.
        QCOMPARE(::mkfifo(QFile::encodeName(praktyk + "fifo.png").constData(), 0600), 0);
        QVERIFY(QDir().mkpath(praktyk + "folder.png"));
        QFile huge(praktyk + "ogromny.png");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(oversizedPng());
        huge.close();
        // The relative way from the slide folder to the private picture, for a file that really
        // exists: the refusal cannot be put down to a missing file.
        const QString climb = QDir(praktyk).relativeFilePath(m_outside.filePath("private.png"));
        QVERIFY(climb.startsWith("../"));
        // Slide 73 is the one written with droga.png in pictureSlides.
        QVERIFY(alterContentDatabase(m_content->databasePath(),
                                     {"UPDATE PRAKTYK2 SET PLIK = '" + climb + "' WHERE ID = 73"}));
        // Pages in the tests use the default profile, so the handler that serves their addresses
        // from the dane folder is installed there, once, before the first frame exists.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_content->programFolder() + "dane");
    }

    void init()
    {
        m_env = std::make_unique<WindowEnvironment>(m_content->programFolder());
        m_frame = std::make_unique<PresentationFrame>(m_env->context, &m_env->shell);
        // Without this the tests that read the shell's statuses would have nothing to rely on.
        m_frame->showsStatus = true;
        m_frame->resize(640, 480);
        m_frame->show();
        // The frame is on screen before start() and the first load, since the tests check
        // visibility and geometry that an unshown window would not have.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_frame->start();
    }

    void cleanup()
    {
        // Stop first, then destroy the frame, and the environment last: the frame was built from
        // its context and a pointer to its shell, so these must still exist while the frame goes
        // away.
        m_frame->stop();
        m_frame.reset();
        m_env.reset();
    }

    // The number in the status is the slide's order value, followed by the count of slides. With
    // orders 1, 3 and 5 the three slides give 1 z 3, 3 z 3 and 5 z 3, so the first number may
    // exceed the second.
    void loadPresentation_walksTheSlidesInOrder_withActionsAndCounter()
    {
        QCOMPARE(m_frame->loadPresentation("PRAKTYK", 2, 0, "Tytuł", QString()), QStringLiteral("Oświetlenie"));
        QVERIFY(waitForPage());
        QVERIFY(m_frame->pagePanel->isVisible());
        QVERIFY(!m_frame->picturePanel->isVisible());
        QVERIFY(!m_frame->previousAction->isEnabled());
        QVERIFY(m_frame->nextAction->isEnabled());
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Tytuł;  Slajd 1 z 3"));

        m_frame->nextAction->trigger();
        QCOMPARE(m_frame->slideType, QStringLiteral("PNG"));
        QVERIFY(m_frame->picturePanel->isVisible());
        QVERIFY(!m_frame->pagePanel->isVisible());
        QVERIFY(m_frame->hasPicture());
        // The picture must stand where the shared function puts a 200 by 100 picture in the
        // panel's present size, so this stays true whatever size the layout gives the panel.
        QCOMPARE(m_frame->pictureView->geometry(), kolva::fitPicture(QSize(200, 100), m_frame->picturePanel->size()));
        QVERIFY(m_frame->previousAction->isEnabled());
        QVERIFY(m_frame->nextAction->isEnabled());
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Tytuł;  Slajd 3 z 3"));

        m_frame->nextAction->trigger();
        QCOMPARE(m_frame->slideType, QString()); // an empty type is an HTML slide
        QVERIFY(m_frame->pagePanel->isVisible());
        QVERIFY(!m_frame->nextAction->isEnabled());
        // A page slide is counted once its page is there.
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Tytuł;  Slajd 3 z 3"));
        QVERIFY(waitForPage());
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Tytuł;  Slajd 5 z 3"));
        // The picture of an HTML slide comes from the slide folder, whatever the program folder is called.
        QCOMPARE(evaluate(m_frame->browser->page(), "document.images[0].naturalWidth").toInt(), 200);
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    // A slide of the kind on screen replaces it in place: the panel is not hidden and shown again, so the page on
    // screen stays until the next one is painted.
    void nextSlide_ofTheKindOnScreen_keepsItsPanelShown()
    {
        // Counts the Hide events of each panel it watches. Looking at isVisible() after the step
        // would miss a panel that was hidden and shown again in between.
        struct HideCounter : QObject {
            QMap<QObject *, int> hides;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Hide)
                    ++hides[watched];
                // Returning false passes the event on, so the panels behave as if they were not
                // watched.
                return false;
            }
        } counter;
        m_frame->pagePanel->installEventFilter(&counter);
        m_frame->picturePanel->installEventFilter(&counter);
        m_frame->loadPresentation("PRAKTYK", 7, 0, "Po dwa", QString());
        QVERIFY(waitForPage());
        // Loading the first slide may hide a panel. Clearing here makes the counts below start
        // from a frame that already shows a page.
        counter.hides.clear();

        m_frame->nextAction->trigger(); // HTML to HTML
        QVERIFY(waitForPage());
        QCOMPARE(counter.hides.value(m_frame->pagePanel), 0);
        QCOMPARE(evaluate(m_frame->browser->page(), "document.body.innerText.trim()").toString(), QStringLiteral("Druga"));
        m_frame->nextAction->trigger(); // HTML to PNG
        // Counts add up from the clear above: still 0 after the step from page to page, and 1 now
        // that the picture takes the page's place.
        QCOMPARE(counter.hides.value(m_frame->pagePanel), 1);
        QVERIFY(m_frame->picturePanel->isVisible());
        m_frame->nextAction->trigger(); // PNG to PNG
        QCOMPARE(counter.hides.value(m_frame->picturePanel), 0);
        QVERIFY(m_frame->picturePanel->isVisible());
        QVERIFY(!m_frame->pagePanel->isVisible());
        m_frame->previousAction->trigger();
        // The first step back goes from slide 43 to 42, both pictures, and the second to 41, a
        // page. Just the second may hide the picture panel, so the count below is 1.
        m_frame->previousAction->trigger(); // PNG to HTML
        QCOMPARE(counter.hides.value(m_frame->picturePanel), 1);
        QVERIFY(m_frame->pagePanel->isVisible());
        QVERIFY(m_env->fakes.messages.messages.isEmpty());
    }

    // The third argument names the slide to start at, and 0 stands for the first. With a slide
    // that is not in the presentation the result is empty and a message appears, yet the query
    // still rests on the first slide, as the last check shows.
    void loadPresentation_atASlide_orAMissingOne()
    {
        QCOMPARE(m_frame->loadPresentation("PRAKTYK", 2, 12, "T", QString()), QStringLiteral("Oświetlenie"));
        QCOMPARE(m_frame->slidesQuery->asInteger("KOLEJ"), 5);
        QVERIFY(m_frame->loadPresentation("PRAKTYK", 2, 999, "T", QString()).isEmpty());
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nie odnaleziono slajdu ID=999"}));
        QCOMPARE(m_frame->slidesQuery->asInteger("KOLEJ"), 1);
    }

    // PNG is a known type and png is not: the type is compared with case, and an unknown one
    // leaves both panels hidden. A picture that is missing is another matter, since its type is
    // known: the panel is shown and the message gives the full path.
    void showSlide_typeInOtherCase_isUnknown_andMissingPictureIsReported()
    {
        m_frame->loadPresentation("PRAKTYK", 3, 0, "T", QString());
        QCOMPARE(m_env->fakes.messages.messages, QStringList({"Nieznany typ slajdu: 'png'"}));
        QVERIFY(!m_frame->pagePanel->isVisible());
        QVERIFY(!m_frame->picturePanel->isVisible());

        m_frame->loadPresentation("PRAKTYK", 4, 0, "T", QString());
        QCOMPARE(m_env->fakes.messages.messages.last(),
                 "Brak pliku: '" + m_content->programFolder() + "dane/praktyk/brak.png'");
        QVERIFY(m_frame->picturePanel->isVisible());
    }

    // A picture slide shows only a plain file of its module's folder: anything else is refused before it is opened
    // (a fifo would hold the program for ever), and a picture that cannot be decoded says so.
    void pictureSlide_fileThatCannotBeShown_isReportedAndNothingIsShown_data()
    {
        QTest::addColumn<int>("presentation");
        QTest::addColumn<QString>("message");
        QTest::newRow("link out of the folder") << 20 << "Odrzucono plik spoza folderu treści: '%1link.png'";
        QTest::newRow("fifo") << 21 << "Odrzucono plik, który nie jest zwykłym plikiem: '%1fifo.png'";
        QTest::newRow("folder") << 22 << "Odrzucono plik, który nie jest zwykłym plikiem: '%1folder.png'";
        // Only the beginning of the message is given, because the rest is the way to a temporary
        // folder, different on each run.
        QTest::newRow("name climbing out") << 23 << "Odrzucono plik spoza folderu treści: '%1../";
        QTest::newRow("too large to decode")
            << 24 << "Nie można wyświetlić obrazu (uszkodzony albo za duży): '%1ogromny.png'";
    }
    void pictureSlide_fileThatCannotBeShown_isReportedAndNothingIsShown()
    {
        QFETCH(int, presentation);
        QFETCH(QString, message);
        // A picture on screen before: it must not stay in place of the refused one.
        m_frame->loadPresentation("PRAKTYK", 2, 11, "T", QString());
        QVERIFY(m_frame->hasPicture());
        m_frame->loadPresentation("PRAKTYK", presentation, 0, "T", QString());
        QVERIFY(m_frame->picturePanel->isVisible());
        QVERIFY(!m_frame->hasPicture());
        // Exactly one message: a refusal must not be followed by a second complaint that the
        // picture could not be shown.
        QCOMPARE(m_env->fakes.messages.messages.size(), 1);
        const QString expected = message.arg(m_content->programFolder() + "dane/praktyk/");
        QVERIFY2(m_env->fakes.messages.messages[0].startsWith(expected), qPrintable(m_env->fakes.messages.messages[0]));
    }

    void showSlide_ofUnknownType_keepsTheButtonBarAtTheTop()
    {
        m_frame->loadPresentation("PRAKTYK", 3, 0, "T", QString());
        QVERIFY(!m_frame->pagePanel->isVisible() && !m_frame->picturePanel->isVisible());
        // Lets the pending layout run first. With both panels hidden no other widget fills the
        // frame, and the bar must not drift towards the middle.
        QApplication::processEvents();
        QCOMPARE(m_frame->toolBar->y(), 0);
    }

    void loadPresentation_withoutSlides_disablesBoth()
    {
        QCOMPARE(m_frame->loadPresentation("PRAKTYK", 6, 0, "Pusta", QString()), QStringLiteral("Pusta"));
        QVERIFY(!m_frame->previousAction->isEnabled());
        QVERIFY(!m_frame->nextAction->isEnabled());
        // There is no current slide, so the number is empty and two blanks stand before the z.
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Pusta;  Slajd  z 0"));
        // An empty result also tells the caller that the presentation does not exist. One without
        // slides still returns its name, as above.
        QVERIFY(m_frame->loadPresentation("PRAKTYK", 77, 0, "T", QString()).isEmpty());
    }

    void link_inASlide_becomesACommand_unlessSuppressed()
    {
        m_frame->loadPresentation("PRAKTYK", 2, 0, "T", "kot");
        QVERIFY(waitForPage());
        // The last argument of loadPresentation is the text to highlight. The slide reads Kot i
        // kot w domu, so two spans mean that case is ignored and that the word inside the link is
        // marked too.
        QCOMPARE(evaluate(m_frame->browser->page(), "document.getElementsByTagName('span').length").toInt(), 2);
        QVERIFY(m_env->shell.commands.isEmpty());
        evaluate(m_frame->browser->page(), "document.getElementById('l').click()");
        QTRY_COMPARE(m_env->shell.commands, QStringList({"OR0_PR_5_6"}));
        m_frame->suppressLinks = true;
        evaluate(m_frame->browser->page(), "document.getElementById('l').click()");
        // Nothing will signal that a click was ignored, so the test gives a command time to arrive
        // and then checks that the count is still 1.
        QTest::qWait(300);
        QCOMPARE(m_env->shell.commands.size(), 1);
        m_frame->suppressLinks = false;
        // Clearing the highlight loads the slide again, hence the wait before the spans are
        // counted.
        m_frame->clearHighlight();
        QVERIFY(waitForPage());
        QCOMPARE(evaluate(m_frame->browser->page(), "document.getElementsByTagName('span').length").toInt(), 0);
    }

    // The status bar and the learner's count follow the page on screen, not the slide asked for.
    void nextSlide_ontoAPageThatNeverAnswers_isStoppedAndToldOnce_andNotCountedAsRead()
    {
        QTemporaryDir folder;
        LearnerStore store(folder.filePath("learner.sqlite"));
        m_env->context.learner = &store;
        QSignalSpy read(m_frame.get(), &PresentationFrame::presentationRead);
        m_frame->loadPresentation("PRAKTYK", 8, 0, "Pętla", QString());
        QVERIFY(waitForPage());
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Pętla;  Slajd 1 z 2"));
        // Created after the first page has loaded, so the one load it may record is that of the
        // slide asked for next.
        QSignalSpy loads(m_frame->browser, &QWebEngineView::loadStarted);
        // A reference to the live list, so the waits below see messages as they arrive; a copy
        // would stay empty.
        const QStringList &messages = m_env->fakes.messages.messages;

        m_frame->nextAction->trigger();
        // The page's script loops for ever, so no loadFinished can be relied on; the frame's own
        // message marks the end of the wait. The limit is generous because the frame has to wait a
        // while itself before it gives the page up.
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 30000);
        QCOMPARE(messages.first(), QStringLiteral("Strona przestała odpowiadać i została zatrzymana."));
        // The status still names slide 1, the last page that was really shown, and although slide
        // 2 is the final one the presentation is not recorded as read.
        QCOMPARE(m_env->shell.statuses.last(), QStringLiteral("Pętla;  Slajd 1 z 2"));
        QVERIFY(!store.isPresentationRead("PRAKTYK", 8));
        QCOMPARE(read.size(), 0);
        // Neither loaded again nor told again while the pages come back.
        QVERIFY(!QTest::qWaitFor([&] { return loads.size() > 1 || messages.size() > 1; }, 3000));

        // The endless script also held up the process shared by other pages, so a second frame
        // loading a plain slide shows that pages work again.
        PresentationFrame other(m_env->context, &m_env->shell);
        other.resize(640, 480);
        other.show();
        other.start();
        // waitForPage listens to m_frame, so the second frame needs a spy of its own, set up
        // before its load starts.
        QSignalSpy finished(other.browser, &QWebEngineView::loadFinished);
        other.loadPresentation("PRAKTYK", 7, 0, "Po dwa", QString());
        QVERIFY(finished.wait(15000));
        QCOMPARE(pageText(other.browser->page()).trimmed(), QStringLiteral("Pierwsza"));
        other.stop();
        // The store is local and ends with this function, but the context lives until cleanup,
        // where the frame is stopped. The pointer must not outlast the store.
        m_env->context.learner = nullptr;
    }

    void link_stormFromASlide_becomesOneCommand()
    {
        m_frame->loadPresentation("PRAKTYK", 9, 0, "Burza", QString());
        // The title is set after the loop, so it proves that all two thousand clicks were made
        // before the commands are counted.
        QTRY_COMPARE(m_frame->browser->title(), QStringLiteral("koniec"));
        QTRY_VERIFY(!m_env->shell.commands.isEmpty());
        // Waits two seconds for a second command and expects not to get one; checking at once
        // could pass before a late command came in.
        QVERIFY(!QTest::qWaitFor([&] { return m_env->shell.commands.size() > 1; }, 2000));
        QCOMPARE(m_env->shell.commands, QStringList({"OR0_PR_999_1"}));
        // The links broke off the page's loading, yet the page is on screen, and so is its number.
        QTRY_VERIFY(m_env->shell.statuses.contains(QStringLiteral("Burza;  Slajd 1 z 1")));
    }

    void popup_copyOnlyWithASelection()
    {
        m_frame->loadPresentation("PRAKTYK", 2, 0, "T", QString());
        QVERIFY(waitForPage());
        m_frame->updatePageMenu();
        QVERIFY(!m_frame->copyAction->isEnabled());
        m_frame->browser->setFocus();
        m_frame->selectAllAction->trigger();
        // The selection is made in the page's own process and reported back later, so it has to be
        // polled for before the menu is brought up to date.
        QTRY_VERIFY(m_frame->browser->hasSelection());
        m_frame->updatePageMenu();
        QVERIFY(m_frame->copyAction->isEnabled());
    }

    void rightButton_onASlide_opensTheFramesMenuOnRelease()
    {
        m_frame->loadPresentation("PRAKTYK", 2, 0, "T", QString());
        QVERIFY(waitForPage());
        // The web view hands its input to an inner widget, which it names as its focus proxy.
        // Mouse events sent to the view itself would not take the path of a real click.
        QWidget *surface = m_frame->browser->focusProxy();
        QVERIFY(surface);
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(30, 30));
        // The press alone must not open the menu, or the release that follows would go to the menu
        // instead of the page.
        QVERIFY(!QApplication::activePopupWidget());
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(QApplication::activePopupWidget(), m_frame->pageMenu);
        QStringList items;
        for (QAction *action : m_frame->pageMenu->actions())
            items.append(action->text());
        QCOMPARE(items, QStringList({"Kopiuj", "Zaznacz wszystko"}));
        m_frame->pageMenu->close();
    }

    void resizing_severalTimesQuickly_redrawsThePictureOnce()
    {
        m_frame->loadPresentation("PRAKTYK", 2, 11, "T", QString());
        const int before = m_frame->pictureRedraws();
        // The four sizes follow one another without returning to the event loop, so the redraw
        // timer cannot run out between them.
        for (int width : {600, 560, 520, 500})
            m_frame->resize(width, 400);
        QVERIFY(m_frame->pictureRedrawTimer->isActive());
        QTRY_VERIFY(!m_frame->pictureRedrawTimer->isActive());
        // Four resizes cost one redraw, and the geometry checked next is that of the last size,
        // not of the first.
        QCOMPARE(m_frame->pictureRedraws(), before + 1);
        QCOMPARE(m_frame->pictureView->geometry(), kolva::fitPicture(QSize(200, 100), m_frame->picturePanel->size()));
    }

    // The picture is scaled, up or down, to fit the panel less 4 pixels on each side, is then made
    // at least 80 by 60, and is centred. For the first row, 408 by 308 leaves 400 by 300; 100 by
    // 50 grows fourfold to 400 by 200, and (308 - 200) / 2 puts it at 54 from the top.
    void fitPicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("small is enlarged") << QSize(100, 50) << QSize(408, 308) << QRect(4, 54, 400, 200);
        QTest::newRow("wide fits the width, centred") << QSize(1000, 200) << QSize(508, 408) << QRect(4, 154, 500, 100);
        // Scaling to a width of 500 would give a height of 50. The minimum raises it to 60 and
        // gives up the proportions, and (408 - 60) / 2 = 174.
        QTest::newRow("very wide keeps 60 high") << QSize(1000, 100) << QSize(508, 408) << QRect(4, 174, 500, 60);
        QTest::newRow("tall fits the height") << QSize(400, 800) << QSize(508, 208) << QRect(204, 4, 100, 200);
        // The minimum wins over the panel: 80 by 60 in a panel of 60 by 40 starts at -10 both ways
        // and sticks out equally on all sides.
        QTest::newRow("never under 80 x 60") << QSize(400, 300) << QSize(60, 40) << QRect(-10, -10, 80, 60);
        // A size of zero must not lead to a division by zero; such a picture gets the smallest
        // size, centred at (200 - 80) / 2 = 60 and (100 - 60) / 2 = 20.
        QTest::newRow("undecodable picture") << QSize(0, 0) << QSize(200, 100) << QRect(60, 20, 80, 60);
    }
    void fitPicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, panel);
        QFETCH(QRect, placed);
        // The kolva:: is needed, because inside the class the plain name finds this test slot
        // instead of the function under test.
        QCOMPARE(kolva::fitPicture(picture, panel), placed);
    }

    // The command is whatever follows the last slash of the address, or the whole path if it has
    // none, as in about:SL_57. This way the same link gives the same command wherever the page was
    // loaded from.
    void linkCommandOf_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("command");
        QTest::newRow("page relative") << "kolva:/~page/OR0_PR_12_345"
                                       << "OR0_PR_12_345";
        QTest::newRow("about") << "about:SL_57"
                               << "SL_57";
        QTest::newRow("windows path") << "file:///C:/cd/AVI_film.avi"
                                      << "AVI_film.avi";
        QTest::newRow("bare") << "SL_1"
                              << "SL_1";
    }
    void linkCommandOf()
    {
        QFETCH(QString, url);
        QFETCH(QString, command);
        QCOMPARE(kolva::linkCommandOf(QUrl(url)), command);
    }
};

// Written out instead of using QTEST_MAIN, which would create the application first. Qt WebEngine
// wants its custom schemes registered before then, and the attribute for shared OpenGL contexts
// has no effect once the application exists.
int main(int argc, char *argv[])
{
    registerContentScheme();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed before it, while Qt can still take down
    // what the test holds.
    PresentationFrameTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "presentationframe_test.moc"
