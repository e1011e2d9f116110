// The user manual beside the built program: well-formed Polish UTF-8 pages that need nothing from outside, whose
// every link and picture resolves inside the manual, and all of which can be reached from the entry page.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// KOLVA_RUN_DIR has to expand to a string literal, because it is joined to "/manual" at compile
// time.
const QString manualFolder = QStringLiteral(KOLVA_RUN_DIR "/manual");

// What readPage() keeps of one page. An empty error means the page was read to its end; with an
// error set, the other fields hold only what was collected before it.
struct Page
{
    QString error;
    QString language;
    QString charset;
    QString title;
    QStringList stylesheets;
    QStringList references; // every href and src
    QSet<QString> ids;
    // Names of the start tags in document order, repeats included.
    QStringList elements;
    // Counts a missing alt and a blank one alike.
    int imagesWithoutText = 0;
};

// Reads a page as XML: the pages are written so that an XML reader accepts them, which rules out unclosed and
// misnested elements.
Page readPage(const QString &path)
{
    Page page;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.error = file.errorString();
        return page;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The type must be written out: the decoder returns a proxy that decodes only when converted
    // to a string, so with auto the hasError() check below would run before any byte was decoded.
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        page.error = QStringLiteral("not UTF-8");
        return page;
    }
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // Name and attributes are taken before the title branch, because readElementText() moves
        // the reader on to the closing tag.
        const auto attributes = xml.attributes();
        page.elements << name;
        if (attributes.hasAttribute(QLatin1String("id")))
            page.ids.insert(attributes.value(QLatin1String("id")).toString());
        if (name == QLatin1String("html"))
            page.language = attributes.value(QLatin1String("lang")).toString();
        else if (name == QLatin1String("meta") && attributes.hasAttribute(QLatin1String("charset")))
            page.charset = attributes.value(QLatin1String("charset")).toString();
        else if (name == QLatin1String("title"))
            page.title = xml.readElementText().trimmed();
        else if (name == QLatin1String("link") && attributes.value(QLatin1String("rel")) == QLatin1String("stylesheet"))
            page.stylesheets << attributes.value(QLatin1String("href")).toString();
        else if (name == QLatin1String("img") && attributes.value(QLatin1String("alt")).trimmed().isEmpty())
            ++page.imagesWithoutText;
        // Runs for every element, so a style sheet's href lands here as well as in stylesheets.
        for (const char *reference : {"href", "src"}) {
            if (attributes.hasAttribute(QLatin1String(reference)))
                page.references << attributes.value(QLatin1String(reference)).toString();
        }
    }
    // A syntax error also ends the loop above, so it has to be told apart from a normal end here.
    if (xml.hasError())
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

QStringList filesWithSuffix(const QString &suffix)
{
    QStringList files;
    // Subfolders are searched too, and names come back relative to the manual, such as "a/b.html".
    // These are the keys of m_pages.
    QDirIterator it(manualFolder, {QStringLiteral("*.") + suffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(manualFolder).relativeFilePath(it.next());
    // The iterator promises no order; sorting keeps the test rows the same from run to run.
    files.sort();
    return files;
}

} // namespace

class ManualTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void page_isWellFormedPolishUtf8_data();
    void page_isWellFormedPolishUtf8();
    void page_needsNothingFromOutside_data();
    void page_needsNothingFromOutside();
    void references_resolveInsideTheManual_data();
    void references_resolveInsideTheManual();
    void everyPage_isReachableFromTheEntryPage();
    void stylesheet_loadsNothingFromOutside();

private:
    void addPageRows();
    // Filled once in initTestCase(), which Qt Test runs before the data functions and tests. Rows
    // come from the same file listing, so m_pages[name] finds an existing page.
    QHash<QString, Page> m_pages;
};

void ManualTest::initTestCase()
{
    QVERIFY2(QFileInfo::exists(manualFolder + QStringLiteral("/index.html")), qPrintable(manualFolder));
    for (const QString &name : filesWithSuffix(QStringLiteral("html")))
        m_pages.insert(name, readPage(manualFolder + QLatin1Char('/') + name));
    // With an almost empty folder the row-driven tests would pass having checked next to nothing.
    QVERIFY(m_pages.size() >= 5);
}

void ManualTest::addPageRows()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : filesWithSuffix(QStringLiteral("html")))
        QTest::newRow(qPrintable(name)) << name;
}

void ManualTest::page_isWellFormedPolishUtf8_data()
{
    addPageRows();
}

void ManualTest::page_isWellFormedPolishUtf8()
{
    QFETCH(QString, name);
    const Page &page = m_pages[name];
    // Checked first, since after a read error the fields below may be empty for that reason alone.
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QCOMPARE(page.language, QStringLiteral("pl"));
    QCOMPARE(page.charset.toLower(), QStringLiteral("utf-8"));
    QVERIFY(!page.title.isEmpty());
    QVERIFY(page.elements.contains(QStringLiteral("h1")));
    QCOMPARE(page.imagesWithoutText, 0);
}

void ManualTest::page_needsNothingFromOutside_data()
{
    addPageRows();
}

void ManualTest::page_needsNothingFromOutside()
{
    QFETCH(QString, name);
    const Page &page = m_pages[name];
    for (const QString &element : {QStringLiteral("script"), QStringLiteral("iframe"), QStringLiteral("object"),
                                   QStringLiteral("embed"), QStringLiteral("form")})
        QVERIFY2(!page.elements.contains(element), qPrintable(element));
    // Compares the href as written, so exactly one style sheet is allowed and "../styl.css" would
    // fail.
    QCOMPARE(page.stylesheets, QStringList{QStringLiteral("styl.css")});
    for (const QString &reference : page.references) {
        const QUrl url(reference);
        // An address such as "//host/x" has no scheme and counts as relative for QUrl, hence the
        // second condition.
        QVERIFY2(url.isRelative() && !reference.startsWith(QLatin1String("//")), qPrintable(reference));
    }
}

void ManualTest::references_resolveInsideTheManual_data()
{
    addPageRows();
}

void ManualTest::references_resolveInsideTheManual()
{
    QFETCH(QString, name);
    const QDir folder = QFileInfo(manualFolder + QLatin1Char('/') + name).dir();
    for (const QString &reference : m_pages[name].references) {
        // "a.html#b" splits into file "a.html" and anchor "b". A bare "#b" leaves the file empty
        // and means the page itself.
        const QString file = reference.section(QLatin1Char('#'), 0, 0);
        const QString anchor = reference.section(QLatin1Char('#'), 1);
        // Links are relative to the page's own folder: "../b.html" in "a/c.html" becomes "b.html",
        // which is again a key of m_pages.
        const QString target = file.isEmpty() ? name : QDir(manualFolder).relativeFilePath(folder.filePath(file));
        QVERIFY2(QFileInfo::exists(QDir(manualFolder).filePath(target)), qPrintable(reference));
        // A file that exists but lies above the manual folder is refused here.
        QVERIFY2(!target.startsWith(QLatin1String("..")), qPrintable(reference));
        // An anchor on something other than a known page fails, because value() then returns an
        // empty Page without ids.
        if (!anchor.isEmpty())
            QVERIFY2(m_pages.value(target).ids.contains(anchor), qPrintable(reference));
    }
}

void ManualTest::everyPage_isReachableFromTheEntryPage()
{
    // Pages are marked when they are queued, not when they are read, so pages linking to each
    // other do not loop for ever.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString name = queue.takeFirst();
        for (const QString &reference : m_pages.value(name).references) {
            const QString file = reference.section(QLatin1Char('#'), 0, 0);
            // The link is used as it stands as a key of m_pages, which fits pages lying together
            // in the manual's top folder.
            if (file.endsWith(QLatin1String(".html")) && !reached.contains(file)) {
                reached.insert(file);
                queue << file;
            }
        }
    }
    const QStringList pages = m_pages.keys();
    // The sets must match both ways: an orphaned page is absent from reached, and a link to a page
    // that does not exist is absent from m_pages.
    QCOMPARE(QSet<QString>(pages.cbegin(), pages.cend()), reached);
}

void ManualTest::stylesheet_loadsNothingFromOutside()
{
    QFile file(manualFolder + QStringLiteral("/styl.css"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString css = QString::fromUtf8(file.readAll());
    // These are plain text searches, so even a mention in a CSS comment fails, and "url(" is
    // refused for local pictures too.
    QVERIFY(!css.contains(QLatin1String("@import")));
    QVERIFY(!css.contains(QLatin1String("url(")));
    // HTML comments inside a style sheet swallow the rule after them.
    QVERIFY(!css.contains(QLatin1String("<!--")));
}

QTEST_GUILESS_MAIN(ManualTest)
#include "manual_test.moc"
