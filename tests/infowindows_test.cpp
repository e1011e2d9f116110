/*
 * Drives the about, publisher and splash windows with synthetic mouse, hover and key events and
 * checks what they open, how they look and where they move. A click on a link travels through the
 * context's seams into the fake shell, which records the address instead of starting a browser or
 * mail program. That record is shared by all tests and emptied before each one. Expected addresses
 * and most texts are taken from the same configuration the windows are given.
 */
#include "aboutwindow.h"
#include "splashscreen.h"
#include "publisherwindow.h"
#include "appcontext.h"
#include "fakeseams.h"
#include "linklabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QUrlQuery>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Reads the colour from the palette, so a label that took its colour from a style sheet would not
// be seen here.
QColor textColour(QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Sends the enter event straight to the widget. Delivery is immediate and independent of the real
// pointer, so the colour can be read on the next line.
void hover(QWidget *widget)
{
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &enter);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class InfoWindowsTest : public QObject
{
    Q_OBJECT
    FakeSeams m_fakes;
    AppContext m_context;

private slots:
    void initTestCase()
    {
        // The folder does not exist, so no configuration file on the machine can influence the
        // tests.
        m_context.config = Config::load(QStringLiteral("/nonexistent/"));
        m_context.seams = m_fakes.seams();
    }

    void init() { m_fakes.shell.opened.clear(); }

    void about_linkLabels_openTheirAddressAndTurnRedUnderThePointer()
    {
        AboutWindow about(m_context);
        QCOMPARE(about.makerLink->text(), m_context.config.aboutLinks[0]);
        QCOMPARE(about.partnerLink->pos(), QPoint(208, 504));
        QCOMPARE(textColour(about.publisherLink), QColor(Qt::blue));
        hover(about.publisherLink);
        QCOMPARE(textColour(about.publisherLink), QColor(Qt::red));
        QTest::mouseClick(about.publisherLink, Qt::LeftButton);
        QCOMPARE(m_fakes.shell.opened, QStringList({m_context.config.aboutLinks[1]}));
        leave(about.publisherLink);
        QCOMPARE(textColour(about.publisherLink), QColor(Qt::blue));
        QTest::mouseClick(about.publisherLink, Qt::RightButton);
        // Still the one address from the left click: the right button opens nothing.
        QCOMPARE(m_fakes.shell.opened.size(), 1);
    }

    void publisher_emailLabel_opensAMessageWithTheSubject()
    {
        PublisherWindow publisher(m_context);
        QCOMPARE(publisher.webLabels.size(), 4);
        QCOMPARE(publisher.webLabels[3]->pos(), QPoint(96, 324));
        QCOMPARE(publisher.companyLabels[0]->text(), m_context.config.publisherTexts[0]);
        // The clicks are recorded in order, so the message address is at index 0 and the web
        // address at index 1.
        QTest::mouseClick(publisher.emailLink, Qt::LeftButton);
        QTest::mouseClick(publisher.webLabels[2], Qt::LeftButton);
        QCOMPARE(m_fakes.shell.opened.size(), 2);
        // A valid address, as the desktop's mail program is handed only valid ones.
        const QUrl message(m_fakes.shell.opened[0], QUrl::StrictMode);
        QVERIFY2(message.isValid(), qPrintable(m_fakes.shell.opened[0]));
        QCOMPARE(message.scheme(), "mailto");
        QCOMPARE(message.path(), m_context.config.publisherEmail);
        // The blank in the subject has to be encoded for strict parsing to succeed, hence the
        // comparison with the decoded value.
        QCOMPARE(QUrlQuery(message).queryItemValue("subject", QUrl::FullyDecoded), "Program KOLVA");
        QCOMPARE(m_fakes.shell.opened[1], m_context.config.publisherLinks[2]);
    }

    void escape_closesTheWindow_data()
    {
        QTest::addColumn<bool>("publisher");
        QTest::newRow("about") << false;
        QTest::newRow("publisher") << true;
    }
    void escape_closesTheWindow()
    {
        QFETCH(bool, publisher);
        std::unique_ptr<InfoWindow> window;
        if (publisher)
            window = std::make_unique<PublisherWindow>(m_context);
        else
            window = std::make_unique<AboutWindow>(m_context);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void picture_dragsWithTheLeftButtonOnly()
    {
        AboutWindow about(m_context);
        about.move(100, 100);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QPoint start = about.pos();
        // The same kind of drag with the right button must leave the window where it was.
        QTest::mousePress(about.picture, Qt::RightButton, {}, QPoint(50, 50));
        QTest::mouseMove(about.picture, QPoint(90, 80));
        QTest::mouseRelease(about.picture, Qt::RightButton, {}, QPoint(90, 80));
        QCOMPARE(about.pos(), start);

        QTest::mousePress(about.picture, Qt::LeftButton, {}, QPoint(50, 50));
        // Built by hand to state that the left button is held during the move. The event's own
        // button is NoButton, as a move is not caused by pressing one.
        QMouseEvent move(QEvent::MouseMove, QPointF(90, 80), about.picture->mapToGlobal(QPointF(90, 80)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(about.picture, &move);
        QTest::mouseRelease(about.picture, Qt::LeftButton, {}, QPoint(90, 80));
        // The pointer went from (50, 50) to (90, 80) within the picture, so the window moves by
        // the difference, (40, 30).
        QCOMPARE(about.pos(), start + QPoint(40, 30));
    }

    void splash_fadesOutInTwentySixStepsAndHides()
    {
        SplashScreen splash;
        QVERIFY(splash.isVisible());
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        splash.close();
        // The steps are read right after close(), so the fade must be complete when it returns.
        // Opacity falls by 10 from 255: after 25 steps down it is 255 - 250 = 5, which makes 26
        // values.
        QCOMPARE(splash.fadeSteps().size(), 26);
        QCOMPARE(splash.fadeSteps().first(), 255);
        QCOMPARE(splash.fadeSteps().at(1), 245);
        QCOMPARE(splash.fadeSteps().last(), 5);
        QVERIFY(!splash.isVisible());
    }
};

QTEST_MAIN(InfoWindowsTest)
#include "infowindows_test.moc"
