// The demo content as built for the program: every query component reads it, it holds the material every module
// needs, and every file it names is there.
#include "contentqueries.h"
#include "fbdatabase.h"

#include <QDir>
#include <functional>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace kolva;

namespace {

// The closing slash lets folder and file names be appended directly.
const QString kRunFolder = QStringLiteral(KOLVA_RUN_DIR) + QLatin1Char('/');

// Starts from first(), so the result does not depend on where the cursor stood, and leaves the
// query at its end.
QVector<int> ids(FbQuery *q, const char *field = "ID")
{
    QVector<int> result;
    for (q->first(); !q->eof(); q->next())
        result.append(q->asInteger(QLatin1String(field)));
    return result;
}

} // namespace

// The tests share one connection, m_db. Each query is made with a null owner and held by a
// unique_ptr or as a local, so it goes before the connection does.
class DemoContentTest : public QObject
{
    Q_OBJECT
    FbDatabase m_db;

    // Walks a tree table from the top, as the module trees are built; returns every row reached as (ID, TYP, depth).
    QVector<std::tuple<int, QString, int>> walk(const QString &table)
    {
        // The document groups have a query of their own; the other tree tables share one that
        // takes the table's name.
        std::unique_ptr<FbQuery> q(table == "DOKUM1" ? queries::documentGroups(&m_db, nullptr)
                                                     : queries::tree(&m_db, table, nullptr));
        QVector<std::tuple<int, QString, int>> rows;
        // A std::function, because the lambda calls itself by name.
        std::function<void(int, int)> level = [&](int parent, int depth) {
            q->setParam("popid", parent);
            q->open();
            // The rows of a level are copied out before going deeper: the recursion reopens the
            // same query with another parent, which loses the cursor of this level.
            QVector<std::tuple<int, QString, int>> children;
            for (; !q->eof(); q->next())
                children.append({q->asInteger("ID"), q->asString("TYP"), depth});
            // A row is added before its descendants, so a parent precedes its children in the
            // result.
            for (const auto &child : children) {
                rows.append(child);
                level(std::get<0>(child), depth + 1);
            }
        };
        // Rows at the top have parent 0 and get depth 0.
        level(0, 0);
        return rows;
    }

private slots:
    void initTestCase() { m_db.open({kRunFolder + "dane/KOLVA.FDB", "sysdba", QString(), "WIN1250", 3}); }

    void topicModules_haveNestedGroupsMixedSlidesAndTheirPictures_data()
    {
        // The prefix leads to both the tables and the folder: "PRAKTYK" gives the tree table
        // PRAKTYK1 and the pictures in dane/praktyk/.
        QTest::addColumn<QString>("prefix");
        QTest::newRow("definitions") << "PRAKTYK";
        QTest::newRow("tips") << "RADY";
    }
    void topicModules_haveNestedGroupsMixedSlidesAndTheirPictures()
    {
        QFETCH(QString, prefix);
        const auto rows = walk(prefix + "1");
        int presentations = 0, deepest = 0;
        for (const auto &[id, type, depth] : rows) {
            deepest = qMax(deepest, depth);
            // Rows of another type count for the depth only; slides are looked up for type "P".
            if (type != "P")
                continue;
            ++presentations;
            std::unique_ptr<FbQuery> slides(queries::slides(&m_db, nullptr));
            queries::setSlides(slides.get(), prefix, id);
            slides->open();
            QVERIFY2(slides->recordCount() > 0, qPrintable(QString::number(id)));
            for (; !slides->eof(); slides->next()) {
                // "BM" is the signature that opens a BMP file, so the thumbnail has to be a
                // bitmap.
                QVERIFY(slides->asBytes("MINIATURA").startsWith("BM"));
                const QString folder = kRunFolder + "dane/" + prefix.toLower() + "/";
                // A PNG slide names its file in PLIK. The others hold HTML in TRESC, whose
                // pictures are looked for below.
                if (slides->asString("TYP") == "PNG") {
                    QVERIFY2(QFileInfo::exists(folder + slides->asString("PLIK")),
                             qPrintable(slides->asString("PLIK")));
                    continue;
                }
                // Compiled once for all slides; the first capture is the file name without its
                // quotes.
                static const QRegularExpression picture("<img src=\"([^\"]+)\"",
                                                        QRegularExpression::CaseInsensitiveOption);
                for (auto it = picture.globalMatch(slides->asString("TRESC")); it.hasNext();) {
                    const QString file = it.next().captured(1);
                    // Pictures are found whatever the letter case the content was written with.
                    const QStringList onDisk = QDir(folder).entryList(QDir::Files);
                    QVERIFY2(std::any_of(onDisk.cbegin(), onDisk.cend(),
                                         [&](const QString &f) { return f.compare(file, Qt::CaseInsensitive) == 0; }),
                             qPrintable(file));
                }
            }
        }
        QVERIFY(presentations >= 3);
        // Depth counts from 0, so 2 means a node on the third level.
        QVERIFY(deepest >= 2);
        std::unique_ptr<FbQuery> search(queries::slideSearch(&m_db, prefix, nullptr));
        search->open();
        QVERIFY(search->recordCount() > 0);
    }

    void topicModules_together_holdEightPresentationsAndTheRelatedGroup()
    {
        int presentations = 0;
        bool related = false;
        for (const QString table : {"PRAKTYK1", "RADY1"}) {
            // The comparison adds 1 for a presentation and 0 for another row.
            for (const auto &row : walk(table))
                presentations += std::get<1>(row) == "P";
            FbQuery names(&m_db, "sqlNazwyGrup");
            // A table name cannot be a query parameter, so it is joined in from the fixed list
            // above.
            names.setSql({"select NAZWA from " + table + " where NAZWA = 'Przykłady/Zagadnienia pokrewne'"});
            names.open();
            // One of the two tables holding the group is enough.
            related = related || !names.isEmpty();
        }
        QVERIFY(presentations >= 8);
        QVERIFY(related);
    }

    void documents_haveFilesPreviewsAndTemplates()
    {
        const auto groups = walk("DOKUM1");
        QVERIFY(groups.size() >= 3);
        std::unique_ptr<FbQuery> docs(queries::documents(&m_db, nullptr));
        int count = 0;
        for (const auto &group : groups) {
            // One query serves the groups in turn: a new masterid and another open() replace the
            // rows of the group before.
            docs->setParam("masterid", std::get<0>(group));
            docs->open();
            for (; !docs->eof(); docs->next()) {
                ++count;
                const QString folder = kRunFolder + "dane/dokum/";
                const QString preview = docs->asString("PODGLAD");
                QVERIFY2(QFileInfo::exists(folder + docs->asString("PLIK")), qPrintable(docs->asString("PLIK")));
                QVERIFY2(QFileInfo::exists(folder + preview), qPrintable(preview));
                // The template's picture is the preview's name with a 2 before the last extension:
                // "karta.png" gives "karta2.png".
                const QString templ = QFileInfo(preview).completeBaseName() + "2." + QFileInfo(preview).suffix();
                QVERIFY2(QFileInfo::exists(folder + templ), qPrintable(templ));
            }
        }
        QVERIFY(count >= 6);
    }

    void tests_oneHasMoreThanTenQuestionsWithHints()
    {
        std::unique_ptr<FbQuery> pool(queries::slideRange(&m_db, nullptr));
        int tests = 0, largest = 0;
        for (const auto &row : walk("TEST1")) {
            // Groups hold no questions themselves; the remaining rows count as tests.
            if (std::get<1>(row) == "G")
                continue;
            ++tests;
            // The pool gives the question numbers of one test, ids() collects them, and
            // setDrawnQuestions asks for exactly those questions.
            queries::setQuestionPool(pool.get(), std::get<0>(row));
            pool->open();
            largest = qMax(largest, pool->recordCount());
            std::unique_ptr<FbQuery> questions(queries::questions(&m_db, nullptr));
            QVERIFY(queries::setDrawnQuestions(questions.get(), ids(pool.get())));
            questions->open();
            for (; !questions->eof(); questions->next())
                QVERIFY(QString("ABCD").contains(questions->asString("POPRAW")));
        }
        QVERIFY(tests >= 3);
        // At least one test must have more than ten questions in its pool.
        QVERIFY(largest > 10);
    }

    void glossary_tenEntriesOneWithAPicture_andAFilm()
    {
        std::unique_ptr<FbQuery> entry(queries::glossaryEntry(&m_db, nullptr));
        int found = 0;
        bool picture = false;
        // The query finds one entry by its number, so the numbers are tried in turn and gaps are
        // skipped.
        for (int id = 1; id <= 40; ++id) {
            entry->setParam("id", id);
            entry->open();
            if (entry->isEmpty())
                continue;
            ++found;
            picture = picture || entry->asString("TRESC").contains("<img src=\"");
        }
        QVERIFY(found >= 10);
        QVERIFY(picture);
        QVERIFY(!QDir(kRunFolder + "dane/film").entryList({"*.avi"}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(DemoContentTest)
#include "demo_content_test.moc"
