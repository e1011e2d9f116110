#pragma once

#include "fbdatabase.h"

#include <QObject>

namespace kolva {

// The column definitions of the content schema; every query component checks its result against them.
namespace fields {
QVector<FieldDef> treeTable();   // PRAKTYK1, RADY1, DOKUM1, TEST1
QVector<FieldDef> slideTable();  // PRAKTYK2, RADY2
QVector<FieldDef> documents();   // DOKUM2
QVector<FieldDef> questions();   // TEST2
QVector<FieldDef> glossary();    // SLOWNIK
QVector<FieldDef> slideSearch(); // ID, MASTERID, TRESC, KOLEJ
QVector<FieldDef> slideList();   // ID, MASTERID, TYP, PLIK, TRESC, KOLEJ, MINIATURA
QVector<FieldDef> slideNames();  // NAZWA, KOLEJ
QVector<FieldDef> topicName();   // NAZWA
QVector<FieldDef> slideRange();  // MIN, MAX
QVector<FieldDef> questionIds(); // ID
} // namespace fields

// Factories for the query components of the windows, with their stored text and field definitions. The table prefix
// is "PRAKTYK" or "RADY" for the topic modules.
namespace queries {
FbQuery *tree(FbDatabase *db, const QString &treeTable, QObject *parent); // PRAKTYK1, RADY1 or TEST1
// Every node of the tree table at once, each parent's children in the order of the query above.
FbQuery *wholeTree(FbDatabase *db, const QString &treeTable, QObject *parent);
FbQuery *documentGroups(FbDatabase *db, QObject *parent);
FbQuery *documents(FbDatabase *db, QObject *parent);
FbQuery *glossaryEntry(FbDatabase *db, QObject *parent);
FbQuery *slideSearch(FbDatabase *db, const QString &tablePrefix, QObject *parent);

// Components whose text is rebuilt before each opening; the set* functions write that text.
FbQuery *slideRange(FbDatabase *db, QObject *parent);
FbQuery *slides(FbDatabase *db, QObject *parent);
FbQuery *slideNames(FbDatabase *db, QObject *parent);
FbQuery *questions(FbDatabase *db, QObject *parent);

void setTopicName(FbQuery *q, const QString &tablePrefix, int topicId);
void setSlideRange(FbQuery *q, const QString &tablePrefix, int topicId);
void setSlides(FbQuery *q, const QString &tablePrefix, int topicId);
void setSlideNames(FbQuery *q, const QString &tablePrefix, int topicId);
void setQuestionPool(FbQuery *q, int testId);
// Returns false, leaving the query closed and its text untouched, when ids is empty.
bool setDrawnQuestions(FbQuery *q, const QVector<int> &ids);
} // namespace queries

} // namespace kolva
