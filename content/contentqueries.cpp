/*
 * Builds the queries on the content tables, each with the definitions of the fields it returns.
 * Some get their whole SQL when created and wait for a parameter such as :popid; others are
 * created without SQL, and a set function writes it for one topic or test, replacing the text
 * before. A table prefix picks the module: its table 1 holds the topic names, its table 2 the
 * slides. No function here opens a query, which is left to the caller.
 */
#include "contentqueries.h"

namespace kolva {

namespace {

// Only the character types carry a length; integers and blobs pass 0.
FieldDef integer(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0};
}

FieldDef varchar(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldType::VarChar, size};
}

FieldDef fixedChar(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldType::Char, size};
}

FieldDef textBlob(const char *name)
{
    return {QString::fromLatin1(name), FieldType::TextBlob, 0};
}

FieldDef binaryBlob(const char *name)
{
    return {QString::fromLatin1(name), FieldType::BinaryBlob, 0};
}

// Each entry of lines is one line of SQL; an empty list leaves the text for a set function. The
// query is made with new and nothing here deletes it; parent is handed to its constructor.
FbQuery *make(FbDatabase *db, const char *name, QStringList lines, QVector<FieldDef> defs, QObject *parent)
{
    auto *q = new FbQuery(db, QString::fromLatin1(name), parent);
    q->setSql(lines);
    q->setFieldDefs(std::move(defs));
    return q;
}

// Ids are written into the SQL as plain decimal digits, so they need neither quotes nor a
// parameter.
QString number(int n)
{
    return QString::number(n);
}

} // namespace

namespace fields {

// Shared by the topic trees and the document groups. wholeTree names these five columns in the
// same order, so a change here has to be made there too.
QVector<FieldDef> treeTable()
{
    return {integer("ID"), integer("POPID"), varchar("NAZWA", 128), fixedChar("TYP", 1), integer("KOLEJ")};
}

QVector<FieldDef> slideTable()
{
    return {integer("ID"),        integer("MASTERID"), varchar("NAZWA", 256), varchar("TYP", 4),
            varchar("PLIK", 256), textBlob("TRESC"),   integer("KOLEJ"),      binaryBlob("MINIATURA")};
}

QVector<FieldDef> documents()
{
    return {integer("ID"),           integer("MASTERID"), varchar("NAZWA", 128), varchar("PLIK", 256),
            varchar("PODGLAD", 256), varchar("LINK", 16), integer("KOLEJ")};
}

QVector<FieldDef> questions()
{
    return {integer("ID"),        integer("MASTERID"),    varchar("PYTANIE", 512),
            varchar("ODPA", 256), varchar("ODPB", 256),   varchar("ODPC", 256),
            varchar("ODPD", 256), fixedChar("POPRAW", 1), varchar("LINK", 64)};
}

QVector<FieldDef> glossary()
{
    return {integer("ID"), varchar("HASLO", 64), textBlob("TRESC")};
}

QVector<FieldDef> slideSearch()
{
    return {integer("ID"), integer("MASTERID"), textBlob("TRESC"), integer("KOLEJ")};
}

// The columns setSlides selects, in the same order. They are those of slideTable without NAZWA,
// which slideNames fetches separately.
QVector<FieldDef> slideList()
{
    return {integer("ID"),     integer("MASTERID"), varchar("TYP", 4),      varchar("PLIK", 256),
            textBlob("TRESC"), integer("KOLEJ"),    binaryBlob("MINIATURA")};
}

QVector<FieldDef> slideNames()
{
    return {varchar("NAZWA", 256), integer("KOLEJ")};
}

QVector<FieldDef> topicName()
{
    return {varchar("NAZWA", 128)};
}

// Firebird names an aggregate without an alias after its function, hence MIN and MAX.
QVector<FieldDef> slideRange()
{
    return {integer("MIN"), integer("MAX")};
}

QVector<FieldDef> questionIds()
{
    return {integer("ID")};
}

} // namespace fields

namespace queries {

// Fetches one level of the tree, the children of the node bound to :popid, in KOLEJ order. SQL
// takes no parameter for a table name, so treeTable is pasted into the text and must be a known
// table name, not typed input.
FbQuery *tree(FbDatabase *db, const QString &treeTable, QObject *parent)
{
    return make(db, "sqlTematy",
                {QStringLiteral("select *"), QStringLiteral("from ") + treeTable,
                 QStringLiteral("where POPID = :popid"), QStringLiteral("order by KOLEJ")},
                fields::treeTable(), parent);
}

// Fetches all nodes at once, with no parameter to bind. There is no "order by", so the caller
// can't count on parents coming before children and has to arrange the rows by POPID and KOLEJ.
FbQuery *wholeTree(FbDatabase *db, const QString &treeTable, QObject *parent)
{
    return make(db, "sqlTematy",
                {QStringLiteral("select ID, POPID, NAZWA, TYP, KOLEJ"), QStringLiteral("from ") + treeTable},
                fields::treeTable(), parent);
}

FbQuery *documentGroups(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlGrupy",
                {QStringLiteral("select *"), QStringLiteral("from DOKUM1"), QStringLiteral("where POPID = :popid"),
                 QStringLiteral("order by KOLEJ")},
                fields::treeTable(), parent);
}

FbQuery *documents(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlDokumenty",
                {QStringLiteral("select *"), QStringLiteral("from DOKUM2"),
                 QStringLiteral("where MASTERID = :masterid"), QStringLiteral("order by kolej")},
                fields::documents(), parent);
}

FbQuery *glossaryEntry(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlSlownik",
                {QStringLiteral("select *"), QStringLiteral("from SLOWNIK"), QStringLiteral("where ID = :id")},
                fields::glossary(), parent);
}

// Only HTML slides are read. The order keeps the slides of one topic together and in their
// sequence, so a search can go through the rows once, topic by topic.
FbQuery *slideSearch(FbDatabase *db, const QString &tablePrefix, QObject *parent)
{
    return make(db, "sqlSzukaj",
                {QStringLiteral("select ID, MASTERID, TRESC, KOLEJ"),
                 QStringLiteral("from ") + tablePrefix + QLatin1Char('2'), QStringLiteral("where TYP = 'HTML'"),
                 QStringLiteral("order by MASTERID, KOLEJ")},
                fields::slideSearch(), parent);
}

// Starts with neither SQL nor fields, as setTopicName and setSlideRange each set both; one query
// can therefore serve them in turn.
FbQuery *slideRange(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlQuery1", {}, {}, parent);
}

// The fields are fixed here because setSlides writes only the SQL; setSlideNames relies on
// slideNames in the same way.
FbQuery *slides(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlPrezentacja", {}, fields::slideList(), parent);
}

FbQuery *slideNames(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlNazwy", {}, fields::slideNames(), parent);
}

FbQuery *questions(FbDatabase *db, QObject *parent)
{
    return make(db, "sqlPytania", {}, fields::questions(), parent);
}

// With the prefix PRAKTYK and topic 7 this gives "select NAZWA from PRAKTYK1 where ID = 7". The
// fields are replaced too, since the query may have held the slide range before.
void setTopicName(FbQuery *q, const QString &tablePrefix, int topicId)
{
    q->clearSql();
    q->setFieldDefs(fields::topicName());
    q->addSql(QStringLiteral("select NAZWA"));
    q->addSql(QStringLiteral("from ") + tablePrefix + QLatin1Char('1'));
    q->addSql(QStringLiteral("where ID = ") + number(topicId));
}

// An aggregate without "group by" returns one row even for a topic without slides; both values are
// then null, so having a row doesn't prove that there are slides.
void setSlideRange(FbQuery *q, const QString &tablePrefix, int topicId)
{
    q->clearSql();
    q->setFieldDefs(fields::slideRange());
    q->addSql(QStringLiteral("select min(KOLEJ), max(KOLEJ)"));
    q->addSql(QStringLiteral("from ") + tablePrefix + QLatin1Char('2'));
    q->addSql(QStringLiteral("where MASTERID = ") + number(topicId));
}

void setSlides(FbQuery *q, const QString &tablePrefix, int topicId)
{
    q->clearSql();
    q->addSql(QStringLiteral("select ID, MASTERID, TYP, PLIK, TRESC, KOLEJ, MINIATURA"));
    q->addSql(QStringLiteral("from ") + tablePrefix + QLatin1Char('2'));
    q->addSql(QStringLiteral("where MASTERID = ") + number(topicId));
    q->addSql(QStringLiteral("order by KOLEJ"));
}

// The rows come in no promised order; KOLEJ is fetched along with each name so that the caller can
// match it to its slide.
void setSlideNames(FbQuery *q, const QString &tablePrefix, int topicId)
{
    q->clearSql();
    q->addSql(QStringLiteral("select NAZWA, KOLEJ"));
    q->addSql(QStringLiteral("from ") + tablePrefix + QLatin1Char('2'));
    q->addSql(QStringLiteral("where"));
    q->addSql(QStringLiteral("  MASTERID = ") + number(topicId));
}

// Reads just the ids of a test's questions, leaving their texts in the database. The fields are
// cut down to ID to match, so a query used here no longer has those that questions gave it.
void setQuestionPool(FbQuery *q, int testId)
{
    q->clearSql();
    q->setFieldDefs(fields::questionIds());
    q->addSql(QStringLiteral("select ID"));
    q->addSql(QStringLiteral("from TEST2"));
    q->addSql(QStringLiteral("where MASTERID = ") + number(testId));
    q->addSql(QStringLiteral("order by ID"));
}

// Takes ids such as those setQuestionPool fetches. For 12, 5, 9 the condition is "ID in (12,5,9)",
// but the rows come as 5, 9, 12: the order of ids is lost, and a repeated id gives one row. Only
// the SQL is set, so the query needs the fields from questions.
bool setDrawnQuestions(FbQuery *q, const QVector<int> &ids)
{
    // "in ()" is not valid SQL. Leaving before clearSql keeps the query's former text, so on false
    // the caller must not open it expecting the new questions.
    if (ids.isEmpty())
        return false;
    QStringList list;
    for (int id : ids)
        list.append(number(id));
    q->clearSql();
    q->addSql(QStringLiteral("select *"));
    q->addSql(QStringLiteral("from TEST2"));
    q->addSql(QStringLiteral("where ID in (") + list.join(QLatin1Char(',')) + QLatin1Char(')'));
    q->addSql(QStringLiteral("order by ID"));
    return true;
}

} // namespace queries

} // namespace kolva
