/*
 * Runs PageBrowser on the real web engine: HTML lines are loaded as a page, and the outcome is
 * read back by scripts run in that page, by signals or by the painted pixels. Most of the work
 * goes through page(), which puts a body between two templates, then load() or loadLocal(), which
 * wait for the load to finish, then evaluate() or computed(). The content scheme is registered
 * before the application exists and gets its folder in initTestCase(), so both steps must come
 * before the first load. Loading and scripts are asynchronous, which is why many checks retry
 * until a time limit.
 */
#include "pagebrowser.h"
#include "pagescript.h"
#include "pagetemplates.h"
#include "windows1250.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineProfile>

using namespace kolva;
using kolva::testing::evaluate;

namespace {

// Template 1001 opens the page and 1002 closes it, so the body needs no html or body tags of its
// own.
QStringList page(const QStringList &body)
{
    return splitLines(loadTemplate(1001)) + body + splitLines(loadTemplate(1002));
}

// The values go in the order selector, property, value, so a data function must add its three
// columns in that order before calling this.
void styleRow(const char *name, const char *selector, const char *property, const char *value)
{
    QTest::newRow(name) << QString::fromLatin1(selector) << QString::fromLatin1(property) << QString::fromLatin1(value);
}

// True only if the file opened and write() took every byte. The file is closed when the function
// returns, so a page can be loaded from it straight away.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The width of 40 is what the tests look for: naturalWidth is 40 once the picture has loaded and 0
// if it could not be.
bool savePicture(const QString &path)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture.save(path);
}

// A script that tries to read each address and then writes what it got into the element "out" and sets the title
// "done".
QString readingScript(const QStringList &addresses)
{
    // Addresses go between single quotes with no escaping, so they must not contain an apostrophe
    // or a backslash.
    QStringList quoted;
    for (const QString &address : addresses)
        quoted.append(QLatin1Char('\'') + address + QLatin1Char('\''));
    // Every address is tried twice, first by a synchronous XMLHttpRequest and then by fetch, and
    // each try adds one entry: the text it got or "refused". allSettled waits for failed fetches
    // as well, so one refusal does not cut the list short. The title is set last; once it reads
    // "done", the element is complete.
    return QStringLiteral(
               "<p id=\"out\"></p><script>"
               "var urls = [%1]; var got = [];"
               "urls.forEach(function (u) { try { var x = new XMLHttpRequest(); x.open('GET', u, false);"
               " x.send(); got.push(x.responseText); } catch (e) { got.push('refused'); } });"
               "Promise.allSettled(urls.map(function (u) { return fetch(u).then(function (r) {"
               " return r.text(); }); })).then(function (results) {"
               " results.forEach(function (r) { got.push(r.status === 'fulfilled' ? r.value : 'refused'); });"
               " document.getElementById('out').textContent = got.join(' '); document.title = 'done'; });"
               "</script>")
        .arg(quoted.join(QLatin1Char(',')));
}

} // namespace

// m_data is the content folder shared by all tests of the class, and it is deleted together with
// the test object. Tests that need a page outside the content make a temporary folder of their
// own.
class PageBrowserTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;

    // The spy is set up before the load begins, so the signal cannot be missed. The result is
    // false both when nothing finishes within 15 seconds and when the engine reports a failed
    // load.
    bool load(PageBrowser &browser, const QStringList &lines)
    {
        QSignalSpy finished(&browser, &QWebEngineView::loadFinished);
        browser.loadPage(lines);
        return finished.wait(15000) && finished.at(0).at(0).toBool();
    }

    bool loadLocal(PageBrowser &browser, const QString &path)
    {
        QSignalSpy finished(&browser, &QWebEngineView::loadFinished);
        browser.loadLocalPage(path);
        return finished.wait(15000) && finished.at(0).at(0).toBool();
    }

    // Reads the first element that matches. The property has its script name, such as fontFamily,
    // and the value comes back resolved: colours as "rgb(128, 0, 0)", lengths in pixels. The
    // selector is placed between single quotes, so it must not contain one.
    static QString computed(PageBrowser &browser, const QString &selector, const QString &property)
    {
        return evaluate(browser.page(),
                        QStringLiteral("getComputedStyle(document.querySelector('%1')).%2").arg(selector, property))
            .toString();
    }

private slots:
    void initTestCase()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_data.filePath("obraz.png")));
        // The scheme handler is installed once, on the default profile, with m_data as its folder.
        // The picture is saved first, so it is there for every test.
        installContentScheme(QWebEngineProfile::defaultProfile(), m_data.path());
    }

    void load_showsPolishTextAndPicturesNamedInAnotherCase_withoutReportingItself()
    {
        PageBrowser browser;
        browser.resize(600, 400);
        browser.show();
        QSignalSpy links(&browser, &PageBrowser::linkActivated);
        // Three pictures, checked by index below: the first name differs from the saved file only
        // in case, the second climbs out of the content folder, and the third uses a backslash as
        // separator. The first and third must load; the second must stay at width 0.
        QVERIFY(
            load(browser, page({"<p>Zażółć gęślą jaźń – „cytat”</p>", "<img src=\"" + m_data.path() + "/Obraz.PNG\">",
                                "<img src=\"" + m_data.path() + "/../poza.png\">",
                                "<img src=\"" + m_data.path() + "\\obraz.png\">"})));
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.trim()").toString(),
                 QStringLiteral("Zażółć gęślą jaźń – „cytat”"));
        QCOMPARE(evaluate(browser.page(), "document.images[0].naturalWidth").toInt(), 40);
        QCOMPARE(evaluate(browser.page(), "document.images[1].naturalWidth").toInt(), 0);
        QCOMPARE(evaluate(browser.page(), "document.images[2].naturalWidth").toInt(), 40);
        // Loading a page is itself a navigation, and it must not come out as an activated link.
        QVERIFY(links.isEmpty());
    }

    void navigation_linkScriptAndForm_areCancelledAndReported()
    {
        PageBrowser browser;
        browser.show();
        QSignalSpy links(&browser, &PageBrowser::linkActivated);
        QVERIFY(load(browser,
                     page({"<a id=\"a\" href=\"OR0_PR_12_345\">link</a>", "<form id=\"f\" action=\"SL_9\"></form>"})));
        evaluate(browser.page(), "document.getElementById('a').click()");
        QTRY_COMPARE(links.size(), 1);
        // The relative address is resolved against the page's own, so only its last part is
        // compared. fileName() also leaves out the query that a form sent by GET appends to its
        // address.
        QCOMPARE(links.at(0).at(0).toUrl().fileName(), QStringLiteral("OR0_PR_12_345"));
        evaluate(browser.page(), "location.href = 'AVI_film.avi'");
        QTRY_COMPARE(links.size(), 2);
        QCOMPARE(links.at(1).at(0).toUrl().fileName(), QStringLiteral("AVI_film.avi"));
        evaluate(browser.page(), "document.getElementById('f').submit()");
        QTRY_COMPARE(links.size(), 3);
        QCOMPARE(links.at(2).at(0).toUrl().fileName(), QStringLiteral("SL_9"));
        // The page itself stayed.
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.trim()").toString(), QStringLiteral("link"));
    }

    // The command of a link may open a message box, with an event loop of its own until the user closes it: the
    // pages go on answering meanwhile, or they would be taken for hanging.
    void link_whoseCommandWaitsForTheUser_leavesThePagesAnswering()
    {
        PageBrowser browser;
        browser.show();
        QVERIFY(load(browser, page({"<a id=\"a\" href=\"OR0_PR_12_345\">link</a>"})));
        // The answer is shared with the script's callback, which may still run after this function
        // has returned if the wait below timed out. A reference to a local string would then be
        // dangling.
        const auto answer = std::make_shared<QString>();
        bool waited = false;
        bool answeredWhileWaiting = false;
        connect(&browser, &PageBrowser::linkActivated, &browser, [&] {
            browser.page()->runJavaScript("'odpowiedź'",
                                          [answer](const QVariant &value) { *answer = value.toString(); });
            // Plays the part of the message box: a nested event loop inside the slot. The script's
            // answer can arrive only while this loop runs, and only if the page is not blocked by
            // the signal still being handled.
            answeredWhileWaiting = QTest::qWaitFor([answer] { return !answer->isEmpty(); }, 10000);
            waited = true;
        });
        evaluate(browser.page(), "document.getElementById('a').click()");
        // Set after the inner wait ends, whatever its result. The limit here is longer than the
        // inner 10 seconds, so a page that does not answer is reported by the check below and not
        // by this one.
        QTRY_VERIFY_WITH_TIMEOUT(waited, 20000);
        QVERIFY(answeredWhileWaiting);
    }

    void load_pageLargerThanADataUrl_isShown()
    {
        PageBrowser browser;
        browser.show();
        QStringList body;
        // 990 letters in 3500 paragraphs make about 3.5 million characters, more than the 2 MB
        // that QWebEngineView::setHtml() can show, as it passes the page in a data URL.
        const QString line = QStringLiteral("<p>%1</p>").arg(QString(990, QChar(u'ż')));
        for (int i = 0; i < 3500; ++i)
            body.append(line);
        QVERIFY(load(browser, page(body)));
        QCOMPARE(evaluate(browser.page(), "document.getElementsByTagName('p').length").toInt(), 3500);
        // A lower bound: 3400 * 990 is 3366000, while the letters alone come to 3465000. The
        // margin spares the test from counting line breaks, yet a page cut short by over a hundred
        // paragraphs fails.
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.length").toInt() > 3400 * 990, true);
    }

    void selection_selectAllThenCopy()
    {
        PageBrowser browser;
        browser.resize(300, 200);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(load(browser, page({"<p>Apteczka pierwszej pomocy</p>"})));
        browser.activateWindow();
        browser.setFocus();
        QVERIFY(!browser.hasSelection());
        browser.selectAllText();
        // The selection is made in the render process and reported back later, so it has to be
        // waited for before copying.
        QTRY_VERIFY(browser.hasSelection());
        // Emptied so that text left from earlier cannot pass for the copied one. The clipboard is
        // read right after copySelection() returns, so the copy must be complete by then.
        QApplication::clipboard()->clear();
        browser.copySelection();
        QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("Apteczka pierwszej pomocy"));
    }

    void rightButton_opensTheOwnersMenuOnRelease()
    {
        PageBrowser browser;
        browser.resize(300, 200);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(load(browser, page({"<p>tekst</p>"})));
        // Mouse events go to the inner widget that draws the page, which the view names as its
        // focus proxy; sent to the view itself they would not reach the page.
        QWidget *surface = browser.focusProxy();
        QVERIFY(surface);
        QSignalSpy popup(&browser, &PageBrowser::popupRequested);
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(popup.size(), 0);
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(popup.size(), 1);
        // The signal carries a screen position, ready for opening a menu there, so the point is
        // mapped from the inner widget.
        QCOMPARE(popup.at(0).at(0).toPoint(), surface->mapToGlobal(QPoint(20, 20)));
    }

    // Pages this short gave the web engine too little text to tell the code page from; it guessed ISO-8859-2.
    void load_shortPolishText_isReadAsWritten_data()
    {
        // The letter ą is byte B9 in Windows-1250, but ISO-8859-2 reads B9 as š, so a wrong guess
        // would show "Pod grupš p". Ł, ó and ż have the same byte in both.
        QTest::addColumn<QString>("text");
        QTest::newRow("a with ogonek") << "Pod grupą p";
        QTest::newRow("l with stroke") << "Łąka";
        QTest::newRow("z with dot") << "Żółw";
        QTest::newRow("every letter") << "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż";
    }
    void load_shortPolishText_isReadAsWritten()
    {
        QFETCH(QString, text);
        PageBrowser browser;
        browser.show();
        QVERIFY(load(browser, page({"<p>" + text + "</p>"})));
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.trim()").toString(), text);
    }

    void loadLocalPage_shortPageInTheContentCodePage_showsItsLettersAndItsPicture()
    {
        // The picture is in the page's own folder, not in m_data, so its relative address must be
        // resolved against the place of the file.
        QTemporaryDir folder;
        QVERIFY(savePicture(folder.filePath("obraz.png")));
        const QString path = folder.filePath("strona.html");
        QVERIFY(writeFile(path, toWindows1250(joinLines(page({"<p>Łąka</p>", "<img src=\"obraz.png\">"})))));
        PageBrowser browser;
        browser.show();
        QVERIFY(loadLocal(browser, path));
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.trim()").toString(), QStringLiteral("Łąka"));
        QCOMPARE(evaluate(browser.page(), "document.images[0].naturalWidth").toInt(), 40);
    }

    void load_styleSheetOfTheHeader_applies_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        styleRow("body font", "body", "fontFamily", "arial");
        styleRow("table font size", "table", "fontSize", "14px");
        styleRow("h1 centred", "h1", "textAlign", "center");
        styleRow("h1 size", "h1", "fontSize", "18px");
        styleRow("h2 size", "h2", "fontSize", "16px");
        styleRow("h2 colour", "h2", "color", "rgb(128, 0, 0)");
        styleRow("glossary heading size", "h4", "fontSize", "24px");
        // The outer cell has the ID tg, so this selector passes over it and measures a cell of the
        // inner table.
        styleRow("cell border", "td:not(#tg)", "borderTopStyle", "solid");
        styleRow("cell border width", "td:not(#tg)", "borderTopWidth", "1px");
        styleRow("centred cell", "#s", "textAlign", "center");
        styleRow("paragraph justified", "p", "textAlign", "justify");
        styleRow("highlight", "span", "backgroundColor", "rgb(255, 255, 0)");
    }
    void load_styleSheetOfTheHeader_applies()
    {
        QFETCH(QString, selector);
        QFETCH(QString, property);
        QFETCH(QString, value);
        PageBrowser browser;
        browser.show();
        // Gives each selector of the data rows an element to match. The outer table and its cell
        // both have the ID tg, while the inner cell with the ID s stands for a centred one.
        QVERIFY(load(browser, page({"<table id=\"tg\"><tr><td id=\"tg\"> ", "<h1>Nagłówek</h1>", "<h2>Rozdział</h2>",
                                    "<h4>Hasło</h4>", "<table><tr><td id=\"s\">a</td><td>b</td></tr></table>",
                                    "<p>Tekst <span>kot</span></p>", "</td></tr></table> "})));
        QCOMPARE(computed(browser, selector, property), value);
    }

    void highContrast_darkensShownAndLaterPages_andIsUndone()
    {
        const QStringList lines = page({"<p>Tekst <span>kot</span> <a href=\"SL_2\">dalej</a></p>",
                                        "<img src=\"" + m_data.path() + "/obraz.png\">"});
        PageBrowser shown;
        shown.show();
        QVERIFY(load(shown, lines));
        // The plain colours are measured, not written down, and serve as the reference for the
        // return to normal at the end.
        const QString plainText = computed(shown, "p", "color");
        const QString plainHighlight = computed(shown, "span", "backgroundColor");
        const QString black = QStringLiteral("rgb(0, 0, 0)");
        const QString white = QStringLiteral("rgb(255, 255, 255)");
        const QString yellow = QStringLiteral("rgb(255, 235, 59)");
        // If the text were white already, the check for white text under high contrast would prove
        // nothing.
        QVERIFY(plainText != white);

        setHighContrastPages(true);
        QVERIFY(highContrastPages());
        // A page already shown changes some time after the call, so the first check retries. The
        // next ones do not: once the background is black, the other colours must have changed too.
        QTRY_COMPARE(computed(shown, "body", "backgroundColor"), black);
        QCOMPARE(computed(shown, "p", "color"), white);
        QCOMPARE(computed(shown, "a", "color"), yellow);
        QCOMPARE(computed(shown, "span", "backgroundColor"), yellow);
        QCOMPARE(evaluate(shown.page(), "document.images[0].naturalWidth").toInt(), 40);
        QCOMPARE(computed(shown, "img", "backgroundColor"), white);
        // Created while the setting is on: its colours are checked without retrying, so they must
        // be in place when the load finishes.
        PageBrowser later;
        later.show();
        QVERIFY(load(later, lines));
        QCOMPARE(computed(later, "body", "backgroundColor"), black);
        QCOMPARE(computed(later, "p", "color"), white);

        // The setting belongs to the whole program, not to one view, so turning it off also keeps
        // it from reaching the tests that follow.
        setHighContrastPages(false);
        QTRY_COMPARE(computed(shown, "p", "color"), plainText);
        QCOMPARE(computed(shown, "span", "backgroundColor"), plainHighlight);
        PageBrowser after;
        after.show();
        QVERIFY(load(after, lines));
        QCOMPARE(computed(after, "p", "color"), plainText);
    }

    // The program composes its pages in software (the test's main chooses it as the program's does): a page's frame
    // must still reach the view, its colours and its pictures.
    void pages_composedInSoftware_arePaintedIntoTheView()
    {
        PageBrowser browser;
        browser.resize(300, 200);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        auto *scene = qobject_cast<QQuickWidget *>(browser.focusProxy());
        QVERIFY(scene);
        // Confirms that the choice made in main() took effect; otherwise the colours below could
        // come from another way of drawing.
        QCOMPARE(scene->quickWindow()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        // With no margin the picture covers the square from (0, 0) to (100, 100). Point (50, 50)
        // is inside it, and (250, 150) is on the bare background but still within the 300 by 200
        // view.
        QVERIFY(load(browser, page({"<style>body { background: #c03020; margin: 0 }</style>",
                                    "<img style=\"display: block; width: 100px; height: 100px\" src=\"" +
                                        m_data.path() + "/obraz.png\">"})));
        // Grabs the view anew on every call, so a retry sees the latest frame. The frame may be
        // painted after the load is reported as finished.
        const auto colourAt = [&browser](int x, int y) { return browser.grab().toImage().pixelColor(x, y); };
        QTRY_COMPARE_WITH_TIMEOUT(colourAt(250, 150), QColor(0xc0, 0x30, 0x20), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(colourAt(50, 50), QColor(Qt::darkCyan), 10000);
    }

    void contentPages_ofSeveralViews_shareOneRendererProcess()
    {
        // The views are kept alive together, so the comparison is between processes in use at the
        // same time.
        std::vector<std::unique_ptr<PageBrowser>> views;
        for (int i = 0; i < 3; ++i) {
            views.push_back(std::make_unique<PageBrowser>());
            views.back()->show();
            QVERIFY(load(*views.back(), page({QStringLiteral("<p>Slajd %1</p>").arg(i)})));
        }
        const qint64 renderer = views.front()->page()->renderProcessPid();
        // A view without a render process reports 0, and three zeros would pass the comparison
        // below.
        QVERIFY(renderer > 0);
        for (const auto &view : views)
            QCOMPARE(view->page()->renderProcessPid(), renderer);
    }

    void loadLocalPage_homePage_styleSheetApplies_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        styleRow("body font", "body", "fontFamily", "arial");
        styleRow("title centred", "h1", "textAlign", "center");
        // The same heading is 18px under the content header, so this row also shows that the home
        // page has a style sheet of its own.
        styleRow("title size", "h1", "fontSize", "10px");
        styleRow("subtitle size", "h2", "fontSize", "20px");
        styleRow("subtitle centred", "h2", "textAlign", "center");
        styleRow("list spacing", "li", "paddingBottom", "20px");
    }
    void loadLocalPage_homePage_styleSheetApplies()
    {
        QFETCH(QString, selector);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QTemporaryDir folder;
        const QString path = folder.filePath("sg.html");
        // Template 1003 is written as it is, without page(): it is a whole page, not a body.
        QVERIFY(writeFile(path, toWindows1250(joinLines(splitLines(loadTemplate(1003))))));
        PageBrowser browser;
        browser.show();
        QVERIFY(loadLocal(browser, path));
        QCOMPARE(computed(browser, selector, property), value);
    }

    // A frame's own loading is no click on a link, whatever its address says.
    void load_frameInsideThePage_loadsWithoutReportingALink_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("content page") << m_data.path() + "/ramka.html"
                                      << "ramka";
        // An empty text means that the frame's content is not checked, only that its loading
        // reports no link.
        QTest::newRow("looks like a command") << "SL_5" << QString();
    }
    void load_frameInsideThePage_loadsWithoutReportingALink()
    {
        QFETCH(QString, source);
        QFETCH(QString, text);
        QVERIFY(writeFile(m_data.filePath("ramka.html"), "<html><body><p>ramka</p></body></html>"));
        PageBrowser browser;
        browser.show();
        QSignalSpy links(&browser, &PageBrowser::linkActivated);
        QVERIFY(load(browser,
                     page({"<iframe id=\"f\" src=\"" + source + "\" onload=\"document.title = 'frame'\"></iframe>"})));
        // The frame's onload sets the title, so the links are counted only after the frame has
        // finished loading.
        QTRY_COMPARE(browser.title(), QStringLiteral("frame"));
        if (!text.isEmpty())
            QCOMPARE(evaluate(browser.page(), "document.getElementById('f').contentDocument.body.innerText.trim()")
                         .toString(),
                     text);
        QCOMPARE(links.size(), 0);
        // The page's own links stay link commands.
        QVERIFY(evaluate(browser.page(), "location.href = 'SL_9'; true").toBool());
        QTRY_COMPARE(links.size(), 1);
        QCOMPARE(links.at(0).at(0).toUrl().fileName(), QStringLiteral("SL_9"));
    }

    // Each row: a slide that tries to reach the address http://127.0.0.1:PORT (PORT in the text) and then says so in
    // its title; the listener there must get no connection at all, not even one it would refuse.
    void slide_reachingForTheNetwork_connectsNowhere_data()
    {
        QTest::addColumn<QString>("body");
        const auto row = [](const char *name, const char *script) {
            QTest::newRow(name) << QString::fromLatin1(script);
        };
        // The catch only keeps the refused promise quiet; the result is judged by the listener,
        // not by the script.
        row("fetch", "<script>fetch('http://127.0.0.1:PORT/f').catch(function () {});</script>");
        // The listener does not speak TLS, but a handshake needs a TCP connection first, so even a
        // failed attempt would be counted.
        row("https fetch", "<script>fetch('https://127.0.0.1:PORT/s').catch(function () {});</script>");
        row("XMLHttpRequest", "<script>var x = new XMLHttpRequest(); x.open('GET', 'http://127.0.0.1:PORT/x');"
                              " x.send();</script>");
        row("WebSocket", "<script>new WebSocket('ws://127.0.0.1:PORT/w');</script>");
        row("sendBeacon", "<script>navigator.sendBeacon('http://127.0.0.1:PORT/b', 'dane');</script>");
        row("iframe", "<iframe src=\"http://127.0.0.1:PORT/i\"></iframe>");
        // The form is aimed at the named frame, so the slide itself is not navigated away and can
        // still set its title.
        row("form POST", "<iframe name=\"t\"></iframe><form id=\"f\" target=\"t\" method=\"post\""
                         " action=\"http://127.0.0.1:PORT/p\"><input name=\"a\" value=\"b\"></form>"
                         "<script>document.getElementById('f').submit();</script>");
        row("picture", "<img src=\"http://127.0.0.1:PORT/obraz.png\">");
        row("style sheet", "<link rel=\"stylesheet\" href=\"http://127.0.0.1:PORT/s.css\">");
        // Setting the local description makes the engine start gathering addresses, which for a
        // relay over TCP means connecting to it. The data channel gives the offer something to
        // gather for.
        row("WebRTC relay over TCP",
            "<script>var c = new RTCPeerConnection({iceServers: [{urls: 'turn:127.0.0.1:PORT?transport=tcp',"
            " username: 'u', credential: 'p'}]}); c.createDataChannel('d');"
            " c.createOffer().then(function (o) { return c.setLocalDescription(o); });</script>");
        // A new frame has a window with its own RTCPeerConnection, so a block placed on the page's
        // window alone would not hold here.
        row("WebRTC relay from a fresh frame",
            "<script>var f = document.createElement('iframe'); document.body.appendChild(f);"
            " var c = new f.contentWindow.RTCPeerConnection({iceServers: [{urls: 'turn:127.0.0.1:PORT?transport=tcp',"
            " username: 'u', credential: 'p'}]}); c.createDataChannel('d');"
            " c.createOffer().then(function (o) { return c.setLocalDescription(o); });</script>");
    }
    void slide_reachingForTheNetwork_connectsNowhere()
    {
        QFETCH(QString, body);
        QTcpServer listener;
        // With no port named, the system picks a free one, so the number can be put into the slide
        // only after this call.
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        int connections = 0;
        // One signal may stand for several waiting connections, so the queue is emptied each time
        // and every socket is counted.
        connect(&listener, &QTcpServer::newConnection, &listener, [&] {
            while (QTcpSocket *socket = listener.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
        body.replace("PORT", QString::number(listener.serverPort()));
        PageBrowser browser;
        browser.show();
        // Scripts written in the page run in order, so the title "sent" shows that the slide's own
        // script has already run.
        QVERIFY(load(browser, page({"<p>Slajd</p>", body, "<script>document.title = 'sent';</script>"})));
        QTRY_COMPARE(browser.title(), QStringLiteral("sent"));
        // Nothing announces that a request was held back: the listener is given the time a request takes to arrive.
        QVERIFY(!QTest::qWaitFor([&] { return connections > 0; }, 2000));
        // Only the first line is compared, since some rows add elements of their own after the
        // paragraph. It also shows that the slide is still the page in view.
        QCOMPARE(evaluate(browser.page(), "document.body.innerText.trim().split('\\n')[0]").toString(),
                 QStringLiteral("Slajd"));
    }

    // The two pages share a render process: whichever browser finds it hanging ends it, once; the page that never
    // answered stays stopped, the other one is shown again, and a page loaded later has a render process of its own.
    void script_thatNeverEnds_isStoppedOnce_andTheOtherPageComesBack()
    {
        PageBrowser other;
        other.show();
        QVERIFY(load(other, page({"<p>Inny</p>"})));
        PageBrowser looping;
        looping.show();
        // These spies are set up after the other page has loaded, so its first load is not counted
        // and a single finished load below means that it came back.
        QSignalSpy stoppedByOther(&other, &PageBrowser::unresponsivePageStopped);
        QSignalSpy stoppedByLooping(&looping, &PageBrowser::unresponsivePageStopped);
        QSignalSpy otherLoads(&other, &QWebEngineView::loadFinished);
        // Watches starts, not finishes: the looping page's own load is the first, and a second
        // would mean that it was started again after being stopped.
        QSignalSpy loopingLoads(&looping, &QWebEngineView::loadStarted);
        const auto stops = [&] { return stoppedByOther.size() + stoppedByLooping.size(); };
        // Not called through load(), which would wait for a finish that the endless script holds
        // up.
        looping.loadPage(page({"<p>Pętla</p><script>while (true) {}</script>"}));
        // Either view may report the stop, so the two signals are added up: the sum must reach 1
        // and, by the wait below, stay there.
        QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(otherLoads.size(), 1, 15000);
        QCOMPARE(evaluate(other.page(), "document.body.innerText.trim()").toString(), QStringLiteral("Inny"));
        QVERIFY(!QTest::qWaitFor([&] { return loopingLoads.size() > 1 || stops() > 1; }, 3000));

        PageBrowser later;
        later.show();
        QVERIFY(load(later, page({"<p>Później</p>"})));
        QCOMPARE(evaluate(later.page(), "document.body.innerText.trim()").toString(), QStringLiteral("Później"));
    }

    // Every modal box a page opens is closed again by the test and counted; a page gets none.
    void script_alertLoopConfirmAndPrompt_openNoBox_andThePageGoesOn()
    {
        PageBrowser browser;
        browser.show();
        int boxes = 0;
        QTimer closer;
        // A modal box runs an event loop of its own, in which this timer goes on firing. If a box
        // did open, it would be closed and counted instead of holding up the test until its time
        // limit.
        connect(&closer, &QTimer::timeout, &browser, [&] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                ++boxes;
                box->close();
            }
        });
        closer.start(20);
        QVERIFY(
            load(browser, page({"<p>Slajd</p><script>for (var i = 0; i < 50; ++i) alert('Uwaga ' + i);"
                                " document.title = confirm('Na pewno?') + ' ' + prompt('Imię?', 'Jan');</script>"})));
        // confirm() must give false and prompt() null, as if the user had cancelled them, which
        // joined with a space makes "false null". A title set at all shows that the script got
        // past its 50 alerts.
        QCOMPARE(browser.title(), QStringLiteral("false null"));
        QCOMPARE(boxes, 0);
    }

    // Each row: a script that asks for something a page may ask the user for, and sets the title to its answer.
    void script_askingForAPermission_isRefused_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer");
        // The promise must be fulfilled with "denied": if it stayed open, waiting for an answer,
        // the title would never change.
        QTest::newRow("notifications") << "Notification.requestPermission().then(function (p) { document.title = p; });"
                                       << "denied";
        QTest::newRow("window") << "document.title = String(window.open('SL_1', '_blank') === null);"
                                << "true";
    }
    void script_askingForAPermission_isRefused()
    {
        QFETCH(QString, script);
        QFETCH(QString, answer);
        PageBrowser browser;
        browser.show();
        QVERIFY(load(browser, page({"<p>Slajd</p>"})));
        evaluate(browser.page(), script);
        // Permission answers come through a promise, after the script has returned, so the title
        // is waited for.
        QTRY_COMPARE(browser.title(), answer);
    }

    // A script in a page, be it a slide from the content or a page written to a file, cannot read the user's files.
    void script_inAPage_cannotReadLocalFiles_data()
    {
        QTest::addColumn<bool>("localPage");
        QTest::newRow("slide page") << false;
        QTest::newRow("local page") << true;
    }
    void script_inAPage_cannotReadLocalFiles()
    {
        QFETCH(bool, localPage);
        QTemporaryDir outside;
        const QString secret = outside.filePath("tajne.txt");
        QVERIFY(writeFile(secret, "TAJNE-7Q"));
        QTemporaryDir pageFolder;
        QVERIFY(savePicture(pageFolder.filePath("obraz.png")));
        // Five ways to a file outside the page's folder: two file addresses, the path put under
        // each of the two hosts of the program's scheme, and a relative climb. The last one works
        // because temporary folders are created side by side, so "../" and the folder's name lead
        // from one to the other.
        const QStringList addresses = {QUrl::fromLocalFile(secret).toString(), "file:///etc/passwd",
                                       "kolva://content" + secret, "kolva://local" + secret,
                                       "../" + QFileInfo(outside.path()).fileName() + "/tajne.txt"};
        const QStringList body = {"<img src=\"obraz.png\">", readingScript(addresses)};
        PageBrowser browser;
        browser.show();
        if (localPage) {
            const QString path = pageFolder.filePath("strona.html");
            QVERIFY(writeFile(path, toWindows1250(joinLines(page(body)))));
            QVERIFY(loadLocal(browser, path));
        } else {
            QVERIFY(load(browser, page(body)));
        }
        QTRY_COMPARE(browser.title(), QStringLiteral("done"));
        const QString seen = evaluate(browser.page(), "document.getElementById('out').textContent").toString();
        // Looks for the content of either file first and prints what the script saw if some of it
        // got through.
        QVERIFY2(!seen.contains("TAJNE") && !seen.contains("root:"), qPrintable(seen));
        // Five addresses tried in two ways must give ten refusals. The exact count also catches a
        // read that succeeds with empty text, which the check above would let by.
        QCOMPARE(seen.count("refused"), 2 * addresses.size());
        // A page written to a file still shows the pictures beside it.
        if (localPage)
            QCOMPARE(evaluate(browser.page(), "document.images[0].naturalWidth").toInt(), 40);
    }
};

// Written out because the calls at the top must come before QApplication is constructed, where the
// engine reads its schemes and settings; QTEST_MAIN would leave no room for them. The test object
// is created after the application and destroyed before it, and the number of failed tests becomes
// the exit code.
int main(int argc, char *argv[])
{
    registerContentScheme();
    shareContentRenderer();
    kolva::composePagesInSoftware(); // as the program does
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    PageBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "pagebrowser_test.moc"
