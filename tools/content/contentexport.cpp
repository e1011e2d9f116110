/*
 * Turns a content database and the files beside it into a folder of text sources. The whole
 * database is read into one ContentModel first; the writers then work from that model alone, apart
 * from the slide pictures, which they take from the data folder to compare thumbnails. Tree tables
 * are flattened depth first, and slides, documents and questions follow in the order of the tree
 * rows that own them. One Notes object goes through all the table readers and gathers what the
 * sources cannot reproduce; those notes are the return value, while database and file failures
 * become ContentError.
 */
#include "contentexport.h"

#include "dberror.h"
#include "fbdatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <functional>

namespace kolva::contenttool {

namespace {

// Counts, per column, the values the sources cannot give back as they are stored.
class Notes
{
public:
    // A text column: the tool stores an empty text as NULL where nullWhenEmpty, as an empty text elsewhere.
    QString text(const QVariant &value, const QByteArray &column, bool nullWhenEmpty = false)
    {
        // A NULL reads as an empty text here, so the two can only be told apart through
        // value.isNull().
        const QString text = value.toString();
        // Counts only a value that would change. With nullWhenEmpty, NULL gives true != true and
        // stays silent, while an empty text gives false != true and is counted; without it, NULL
        // is the one counted. A text with characters in it gives false on both sides.
        if (value.isNull() != (nullWhenEmpty && text.isEmpty()))
            ++m_counts[QString::fromLatin1(column) + (value.isNull() ? QStringLiteral(": NULL becomes an empty text")
                                                                     : QStringLiteral(": an empty text becomes NULL"))];
        return text;
    }

    // Reads a whole number and counts a NULL, which toInt() turns into 0 and which therefore looks
    // like a stored 0 from here on.
    int number(const QVariant &value, const QByteArray &column)
    {
        if (value.isNull())
            ++m_counts[QString::fromLatin1(column) + QStringLiteral(": NULL becomes 0")];
        return value.toInt();
    }

    // Adds one note for each ID that occurs more than once: IDs 7, 7, 9 give a single note saying
    // that ID 7 occurs 2 times. The map keeps the notes in ascending order of ID.
    void duplicates(const QString &table, const QVector<int> &ids)
    {
        QMap<int, int> counts;
        for (int id : ids)
            ++counts[id];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > 1)
                m_list.append(QStringLiteral("%1: ID %2 occurs %3 times; the sources do not build until all but one "
                                             "are given other IDs")
                                  .arg(table)
                                  .arg(it.key())
                                  .arg(it.value()));
        }
    }

    // Duplicate IDs come first, in the order the tables were checked, then the counted changes
    // sorted by their key, so the same database gives the same list each time.
    QStringList list() const
    {
        QStringList all = m_list;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            all.append(QStringLiteral("%1 (%2 rows)").arg(it.key()).arg(it.value()));
        return all;
    }

private:
    // Keyed by column and kind of change together, such as "DOKUM2.PLIK: NULL becomes an empty
    // text", with the number of rows as the value.
    QMap<QString, int> m_counts;
    QStringList m_list;
};

// Runs one select and hands each row to visit. A DbError is rethrown as ContentError, so callers
// of the export have one type to catch for a failed read.
void readRows(FbDatabase &db, const QString &sql, const std::function<void(const QVector<QVariant> &)> &visit)
{
    FbQuery query(&db, QStringLiteral("export"));
    query.setSql({sql});
    try {
        query.forEachRow(visit);
    } catch (const DbError &e) {
        throw ContentError(e.message());
    }
}

void readTree(FbDatabase &db, const QString &table, QVector<TreeRow> &rows, Notes &notes)
{
    const QByteArray prefix = table.toLatin1() + '.';
    // The braces below fill TreeRow by position, so the column list, the row.at() indexes and the
    // field order must change together. A NULL POPID becomes parent 0, which treeOrder() takes as
    // the top of the tree.
    readRows(db, QStringLiteral("select ID, POPID, NAZWA, TYP, KOLEJ from %1 order by ID").arg(table),
             [&](const QVector<QVariant> &row) {
                 rows.append({row.at(0).toInt(), notes.number(row.at(1), prefix + "POPID"),
                              notes.text(row.at(2), prefix + "NAZWA"), notes.text(row.at(3), prefix + "TYP"),
                              notes.number(row.at(4), prefix + "KOLEJ")});
             });
    QVector<int> ids;
    for (const TreeRow &row : rows)
        ids.append(row.id);
    notes.duplicates(table, ids);
}

void readSlides(FbDatabase &db, const QString &table, QVector<SlideRow> &rows, Notes &notes)
{
    const QByteArray prefix = table.toLatin1() + '.';
    readRows(
        db,
        QStringLiteral("select ID, MASTERID, NAZWA, TYP, PLIK, TRESC, KOLEJ, MINIATURA from %1 order by ID").arg(table),
        [&](const QVector<QVariant> &row) {
            SlideRow slide;
            slide.id = row.at(0).toInt();
            slide.topic = notes.number(row.at(1), prefix + "MASTERID");
            slide.name = notes.text(row.at(2), prefix + "NAZWA");
            slide.type = notes.text(row.at(3), prefix + "TYP");
            // PLIK and TRESC pass true because an empty value goes back as NULL: a NULL here is
            // expected and not noted, but a stored empty text is.
            slide.file = notes.text(row.at(4), prefix + "PLIK", true);
            slide.body = notes.text(row.at(5), prefix + "TRESC", true);
            slide.order = notes.number(row.at(6), prefix + "KOLEJ");
            // The flag set next is true when the column is NULL, not when it holds a picture.
            // writeTopics() then writes an empty thumbnail field and compares nothing.
            slide.thumbnail = row.at(7).toByteArray();
            // No thumbnail at all is told apart from the one the tool makes.
            slide.thumbnailGiven = row.at(7).isNull();
            rows.append(slide);
        });
    QVector<int> ids;
    for (const SlideRow &row : rows)
        ids.append(row.id);
    notes.duplicates(table, ids);
}

// Tree rows in the order of the tree (depth first, by KOLEJ), then the rows no walk from the top reaches, by ID.
QVector<int> treeOrder(const QVector<TreeRow> &rows)
{
    // Maps a parent's ID to the indexes of its rows. The result also holds indexes into rows, not
    // IDs, so rows that share an ID stay distinct.
    QHash<int, QVector<int>> children;
    for (int i = 0; i < rows.size(); ++i)
        children[rows[i].parent].append(i);
    for (auto &list : children) {
        // Siblings go by KOLEJ, then by ID: rows with (KOLEJ, ID) of (2, 5), (1, 9) and (1, 4)
        // come out as 4, 9, 5.
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            return std::make_pair(rows[a].order, rows[a].id) < std::make_pair(rows[b].order, rows[b].id);
        });
    }
    QVector<int> order;
    QVector<bool> placed(rows.size());
    // Held in a std::function so that the lambda can call itself.
    std::function<void(int)> walk = [&](int parent) {
        for (int row : children.value(parent)) {
            // Keeps each row to one place and ends the recursion. A row whose own ID is 0 would
            // otherwise start walk(0) again without end, and two rows sharing an ID would both
            // list the same children.
            if (placed[row])
                continue;
            placed[row] = true;
            order.append(row);
            walk(rows[row].id);
        }
    };
    walk(0);
    // Picks up rows whose parent does not exist and rows that are each other's parents, such as 3
    // under 4 and 4 under 3. They come out by ID because the select sorted the rows that way.
    for (int i = 0; i < rows.size(); ++i) {
        if (!placed[i])
            order.append(i);
    }
    return order;
}

// Rows of a table grouped under their owners in tree order, each group in the given order; rows of no known owner
// come last, by ID.
template<typename Row>
QVector<const Row *> underOwners(const QVector<TreeRow> &tree, const QVector<int> &treeRows, const QVector<Row> &rows,
                                 int Row::*owner, const std::function<bool(const Row &, const Row &)> &less)
{
    // Holds pointers into rows, as does the result, so the caller's vector must outlive the result
    // and must not change meanwhile.
    QHash<int, QVector<const Row *>> byOwner;
    for (const Row &row : rows)
        byOwner[row.*owner].append(&row);
    QVector<const Row *> out;
    for (int index : treeRows) {
        // take() removes the group as it is used. A second tree row with the same ID then gets an
        // empty list, so no row is written twice, and what stays in the hash is exactly the rows
        // without an owner.
        QVector<const Row *> list = byOwner.take(tree[index].id);
        std::stable_sort(list.begin(), list.end(), [&](const Row *a, const Row *b) { return less(*a, *b); });
        out += list;
    }
    QVector<const Row *> rest;
    for (const auto &list : std::as_const(byOwner))
        rest += list;
    // The hash gives its groups in no set order, so the leftovers need this sort to come out by
    // ID.
    std::sort(rest.begin(), rest.end(), [](const Row *a, const Row *b) { return a->id < b->id; });
    return out + rest;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Makes the parent folders on demand, so thumbnails/praktyk/ needs no separate setup. If they
    // cannot be made, the open below fails and reports the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw ContentError(QStringLiteral("cannot write %1").arg(path));
}

// Writes the tree rows as node records in the sequence given by order, whose entries are indexes
// into rows. The parent is written as an ID, so nesting is carried by that field and not by
// position.
void writeNodes(RecordWriter &writer, const QVector<TreeRow> &rows, const QVector<int> &order)
{
    for (int index : order) {
        const TreeRow &row = rows[index];
        writer.begin("node");
        writer.field("id", row.id);
        writer.field("parent", row.parent);
        writer.field("type", row.type);
        writer.field("order", row.order);
        writer.field("name", row.name);
    }
}

// The thumbnail build would make for a slide; a slide keeps its own in the sources only where it differs.
QByteArray builtThumbnail(const SlideRow &slide, const QString &slideFolder)
{
    // A PNG slide is pictured from its file and any other type from its name alone, which is why
    // writeTopics() can reuse cards but not pictures.
    if (slide.type.compare(QLatin1String("PNG"), Qt::CaseInsensitive) == 0)
        return pictureThumbnail(slideFolder + slide.file);
    return cardThumbnail(slide.name);
}

// The module name drives all the paths and names: "praktyk" gives tables PRAKTYK1 and PRAKTYK2,
// pictures from praktyk/ in the data folder, thumbnails/praktyk/ and praktyk.rec.
void writeTopics(const QString &sourceFolder, const QString &dataFolder, const char *module,
                 const QVector<TreeRow> &tree, const QVector<SlideRow> &slides)
{
    const QString name = QString::fromLatin1(module);
    const QString slideFolder = dataFolder + QLatin1Char('/') + name + QLatin1Char('/');
    RecordWriter writer;
    const QString table = name.toUpper();
    writer.comment(QStringLiteral("Written by kolva-content export: tables ") + table + QStringLiteral("1 and ") +
                   table + QStringLiteral("2."));
    const QVector<int> order = treeOrder(tree);
    writeNodes(writer, tree, order);
    QHash<QString, QByteArray> cards; // the card of a name, made once
    // The row type is spelled out because a lambda cannot be matched to the std::function
    // parameter while the template argument is still being deduced.
    const auto ordered =
        underOwners<SlideRow>(tree, order, slides, &SlideRow::topic, [](const SlideRow &a, const SlideRow &b) {
            return std::make_pair(a.order, a.id) < std::make_pair(b.order, b.id);
        });
    for (const SlideRow *slide : ordered) {
        writer.begin("slide");
        writer.field("id", slide->id);
        writer.field("topic", slide->topic);
        writer.field("order", slide->order);
        writer.field("type", slide->type);
        writer.field("name", slide->name);
        if (!slide->file.isEmpty())
            writer.field("file", slide->file);
        // Three outcomes: an empty thumbnail field for NULL, a file name for a picture that
        // differs from the built one, and no field at all when the two are equal.
        if (slide->thumbnailGiven) {
            writer.field("thumbnail", QString());
        } else {
            const bool card = slide->type.compare(QLatin1String("PNG"), Qt::CaseInsensitive) != 0;
            // Slides with the same name share one card, so it is made only for the first of them.
            if (card && !cards.contains(slide->name))
                cards.insert(slide->name, builtThumbnail(*slide, slideFolder));
            const QByteArray built = card ? cards.value(slide->name) : builtThumbnail(*slide, slideFolder);
            // Compared byte for byte. For slide 12 of praktyk, a difference saves the stored
            // picture as thumbnails/praktyk/12.bmp and records praktyk/12.bmp.
            if (built != slide->thumbnail) {
                const QString file = QStringLiteral("%1/%2.bmp").arg(name).arg(slide->id);
                writeFile(sourceFolder + QStringLiteral("/thumbnails/") + file, slide->thumbnail);
                writer.field("thumbnail", file);
            }
        }
        writer.body(slide->body);
    }
    writeFile(sourceFolder + QLatin1Char('/') + name + QStringLiteral(".rec"), writer.text().toUtf8());
}

// Writes the document groups as nodes, then the documents under their groups by KOLEJ and ID, into
// dokum.rec.
void writeDocuments(const QString &sourceFolder, const ContentModel &model)
{
    RecordWriter writer;
    writer.comment(QStringLiteral("Written by kolva-content export: tables DOKUM1 and DOKUM2."));
    const QVector<int> order = treeOrder(model.documentGroups);
    writeNodes(writer, model.documentGroups, order);
    const auto ordered = underOwners<DocumentRow>(
        model.documentGroups, order, model.documents, &DocumentRow::group, [](const DocumentRow &a, const DocumentRow &b) {
            return std::make_pair(a.order, a.id) < std::make_pair(b.order, b.id);
        });
    for (const DocumentRow *document : ordered) {
        writer.begin("document");
        writer.field("id", document->id);
        writer.field("group", document->group);
        writer.field("order", document->order);
        writer.field("name", document->name);
        writer.field("file", document->file);
        writer.field("preview", document->preview);
        writer.field("link", document->link);
    }
    writeFile(sourceFolder + QStringLiteral("/dokum.rec"), writer.text().toUtf8());
}

void writeTests(const QString &sourceFolder, const ContentModel &model)
{
    RecordWriter writer;
    writer.comment(QStringLiteral("Written by kolva-content export: tables TEST1 and TEST2."));
    const QVector<int> order = treeOrder(model.quizTree);
    writeNodes(writer, model.quizTree, order);
    // Questions are read without a KOLEJ, so within a test they go by ID alone.
    const auto ordered =
        underOwners<QuestionRow>(model.quizTree, order, model.questions, &QuestionRow::test,
                                 [](const QuestionRow &a, const QuestionRow &b) { return a.id < b.id; });
    for (const QuestionRow *question : ordered) {
        writer.begin("question");
        writer.field("id", question->id);
        writer.field("test", question->test);
        writer.field("q", question->question);
        // answers[0] to answers[3] were filled from ODPA to ODPD, so the index order here must
        // stay the same as in readContentDatabase().
        writer.field("a", question->answers[0]);
        writer.field("b", question->answers[1]);
        writer.field("c", question->answers[2]);
        writer.field("d", question->answers[3]);
        writer.field("answer", question->right);
        writer.field("link", question->link);
    }
    writeFile(sourceFolder + QStringLiteral("/test.rec"), writer.text().toUtf8());
}

void writeGlossary(const QString &sourceFolder, const ContentModel &model)
{
    RecordWriter writer;
    writer.comment(QStringLiteral("Written by kolva-content export: table SLOWNIK."));
    // The glossary has no tree; its entries keep the ID order of the select.
    for (const GlossaryRow &entry : model.glossary) {
        writer.begin("entry");
        writer.field("id", entry.id);
        writer.field("word", entry.word);
        writer.body(entry.body);
    }
    writeFile(sourceFolder + QStringLiteral("/slownik.rec"), writer.text().toUtf8());
}

// Every file under dane/ but the database goes to files/, which build copies back byte for byte. A symbolic link is
// left out: what it points at is not part of the content, and may be anything on the author's machine.
void copyFiles(const ContentLocation &location, const QString &sourceFolder, QStringList *notes)
{
    const QDir data(location.dataFolder);
    // Resolved to its canonical form because the location and the folder walk may spell the same
    // path differently.
    const QString database = QFileInfo(location.databasePath).canonicalFilePath();
    // System makes the walk list links whose target is gone, so these are noted too. Links to
    // folders are not followed, since FollowSymlinks is not given.
    for (QDirIterator it(location.dataFolder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = data.relativeFilePath(path);
        // Must come before the canonical comparison, which would follow the link to its target.
        if (info.isSymLink()) {
            notes->append(QStringLiteral("dane/%1 is a symbolic link and was left out").arg(relative));
            continue;
        }
        if (info.canonicalFilePath() == database)
            continue;
        const QString target = sourceFolder + QStringLiteral("/files/") + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy() does not overwrite an existing file. That suits this place, since
        // exportContent() starts from an empty folder and nothing else writes under files/.
        if (!QFile::copy(path, target))
            throw ContentError(QStringLiteral("cannot copy %1").arg(path));
    }
}

} // namespace

// Reads all nine tables into a model. The notes are appended to the caller's list only at the end,
// so a read that throws leaves that list as it was.
ContentModel readContentDatabase(const QString &databasePath, QStringList *notes)
{
    FbDatabase db;
    try {
        db.open({databasePath, QStringLiteral("sysdba"), QString(), QStringLiteral("WIN1250"), 3});
    } catch (const DbError &e) {
        // The detail is preferred as the more specific text, with the general message used when
        // there is none.
        throw ContentError(
            QStringLiteral("cannot open %1: %2").arg(databasePath, e.detail().isEmpty() ? e.message() : e.detail()));
    }
    Notes collected;
    ContentModel model;
    // The order of these calls fixes the order of the duplicate notes: the four trees, the two
    // slide tables, then DOKUM2, TEST2 and SLOWNIK.
    readTree(db, QStringLiteral("PRAKTYK1"), model.definitionsTree, collected);
    readTree(db, QStringLiteral("RADY1"), model.tipsTree, collected);
    readTree(db, QStringLiteral("DOKUM1"), model.documentGroups, collected);
    readTree(db, QStringLiteral("TEST1"), model.quizTree, collected);
    readSlides(db, QStringLiteral("PRAKTYK2"), model.definitionsSlides, collected);
    readSlides(db, QStringLiteral("RADY2"), model.tipsSlides, collected);

    // Filled by position, like the tree rows. LINK alone is stored as NULL when empty.
    readRows(db, QStringLiteral("select ID, MASTERID, NAZWA, PLIK, PODGLAD, LINK, KOLEJ from DOKUM2 order by ID"),
             [&](const QVector<QVariant> &row) {
                 model.documents.append(
                     {row.at(0).toInt(), collected.number(row.at(1), "DOKUM2.MASTERID"),
                      collected.text(row.at(2), "DOKUM2.NAZWA"), collected.text(row.at(3), "DOKUM2.PLIK"),
                      collected.text(row.at(4), "DOKUM2.PODGLAD"), collected.text(row.at(5), "DOKUM2.LINK", true),
                      collected.number(row.at(6), "DOKUM2.KOLEJ")});
             });
    readRows(
        db, QStringLiteral("select ID, MASTERID, PYTANIE, ODPA, ODPB, ODPC, ODPD, POPRAW, LINK from TEST2 order by ID"),
        [&](const QVector<QVariant> &row) {
            QuestionRow question;
            question.id = row.at(0).toInt();
            question.test = collected.number(row.at(1), "TEST2.MASTERID");
            question.question = collected.text(row.at(2), "TEST2.PYTANIE");
            const char *answers[] = {"TEST2.ODPA", "TEST2.ODPB", "TEST2.ODPC", "TEST2.ODPD"};
            // The answers sit in columns 3 to 6: i = 2 reads row.at(5) and counts it under
            // TEST2.ODPC. POPRAW therefore follows at 7.
            for (int i = 0; i < 4; ++i)
                question.answers[i] = collected.text(row.at(3 + i), answers[i]);
            question.right = collected.text(row.at(7), "TEST2.POPRAW");
            question.link = collected.text(row.at(8), "TEST2.LINK", true);
            model.questions.append(question);
        });
    readRows(db, QStringLiteral("select ID, HASLO, TRESC from SLOWNIK order by ID"), [&](const QVector<QVariant> &row) {
        model.glossary.append({row.at(0).toInt(), collected.text(row.at(1), "SLOWNIK.HASLO"),
                              collected.text(row.at(2), "SLOWNIK.TRESC")});
    });

    // A generic lambda, as the three row types have nothing in common here but an id member.
    auto ids = [](const auto &rows) {
        QVector<int> list;
        for (const auto &row : rows)
            list.append(row.id);
        return list;
    };
    collected.duplicates(QStringLiteral("DOKUM2"), ids(model.documents));
    collected.duplicates(QStringLiteral("TEST2"), ids(model.questions));
    collected.duplicates(QStringLiteral("SLOWNIK"), ids(model.glossary));
    *notes += collected.list();
    return model;
}

QStringList exportContent(const ContentLocation &location, const QString &sourceFolder)
{
    const QDir target(sourceFolder);
    // Hidden and system entries count as content too, so a folder with a single dot file is
    // refused. A folder that does not exist yet passes and is made below.
    if (target.exists() && !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw ContentError(
            QStringLiteral("%1 is not empty: export writes into a new or empty folder only").arg(sourceFolder));
    if (!QDir().mkpath(sourceFolder))
        throw ContentError(QStringLiteral("cannot create %1").arg(sourceFolder));
    const QString folder = target.absolutePath();

    QStringList notes;
    // The database is read to the end before the first file is written, so a failed read leaves
    // the target folder empty.
    const ContentModel model = readContentDatabase(location.databasePath, &notes);
    writeTopics(folder, location.dataFolder, "praktyk", model.definitionsTree, model.definitionsSlides);
    writeTopics(folder, location.dataFolder, "rady", model.tipsTree, model.tipsSlides);
    writeDocuments(folder, model);
    writeTests(folder, model);
    writeGlossary(folder, model);
    // Adds its notes about skipped links after those from the database.
    copyFiles(location, folder, &notes);
    return notes;
}

} // namespace kolva::contenttool
