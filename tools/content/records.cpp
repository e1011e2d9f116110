#include "contentmodel.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace kolva::contenttool {

namespace {

struct Record
{
    QString kind;
    QHash<QString, QString> fields;
    QStringList body;
    bool hasBody = false;
    int line = 0;
};

class Fields
{
public:
    Fields(const QString &fileName, const Record &record)
        : m_fileName(fileName)
        , m_record(record)
    {}

    QString text(const char *key, bool required = true) const
    {
        const QString k = QString::fromLatin1(key);
        if (!m_record.fields.contains(k)) {
            if (required)
                fail(QStringLiteral("brak pola '%1'").arg(k));
            return {};
        }
        return m_record.fields.value(k);
    }

    int number(const char *key) const
    {
        bool ok = false;
        const int value = text(key).toInt(&ok);
        if (!ok)
            fail(QStringLiteral("pole '%1' nie jest liczbą").arg(QString::fromLatin1(key)));
        return value;
    }

    QString body() const { return m_record.body.join(QLatin1String("\r\n")); }

    [[noreturn]] void fail(const QString &message) const
    {
        throw ContentError(QStringLiteral("%1:%2: %3").arg(m_fileName).arg(m_record.line).arg(message));
    }

private:
    QString m_fileName;
    const Record &m_record;
};

QVector<Record> splitRecords(const QString &fileName, const QString &text)
{
    static const QRegularExpression field(QStringLiteral("^([A-Za-z]+):\\s?(.*)$"));
    QVector<Record> records;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('@'))) {
            Record record;
            record.kind = line.mid(1).trimmed();
            record.line = i + 1;
            records.append(record);
            continue;
        }
        if (!records.isEmpty() && records.last().hasBody) {
            records.last().body.append(line);
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (records.isEmpty())
            throw ContentError(QStringLiteral("%1:%2: tekst przed pierwszym rekordem").arg(fileName).arg(i + 1));
        if (line.trimmed() == QLatin1String("---")) {
            records.last().hasBody = true;
            continue;
        }
        const auto match = field.match(line);
        if (!match.hasMatch())
            throw ContentError(QStringLiteral("%1:%2: oczekiwano 'pole: wartość'").arg(fileName).arg(i + 1));
        records.last().fields.insert(match.captured(1), match.captured(2).trimmed());
    }
    for (Record &record : records) {
        while (!record.body.isEmpty() && record.body.last().trimmed().isEmpty())
            record.body.removeLast();
    }
    return records;
}

TreeRow treeRow(const Fields &f)
{
    return {f.number("id"), f.number("parent"), f.text("name"), f.text("type"), f.number("order")};
}

void checkUnique(QVector<int> &ids, int id, const Fields &f)
{
    if (ids.contains(id))
        f.fail(QStringLiteral("powtórzony identyfikator %1").arg(id));
    ids.append(id);
}

} // namespace

void parseRecords(const QString &kind, const QString &fileName, const QString &text, ContentModel &model)
{
    const bool topics = kind == QLatin1String("praktyk") || kind == QLatin1String("rady");
    auto &tree = kind == QLatin1String("praktyk") ? model.praktyk1
                 : kind == QLatin1String("rady")  ? model.rady1
                 : kind == QLatin1String("dokum") ? model.dokum1
                                                  : model.test1;
    auto &slides = kind == QLatin1String("praktyk") ? model.praktyk2 : model.rady2;
    QVector<int> nodeIds, rowIds;

    for (const Record &record : splitRecords(fileName, text)) {
        const Fields f(fileName, record);
        if (record.kind == QLatin1String("node") && kind != QLatin1String("slownik")) {
            TreeRow row = treeRow(f);
            checkUnique(nodeIds, row.id, f);
            tree.append(row);
        } else if (record.kind == QLatin1String("slide") && topics) {
            SlideRow row;
            row.id = f.number("id");
            checkUnique(rowIds, row.id, f);
            row.topic = f.number("topic");
            row.order = f.number("order");
            row.type = f.text("type");
            row.name = f.text("name");
            row.file = f.text("file", false);
            row.body = f.body();
            slides.append(row);
        } else if (record.kind == QLatin1String("document") && kind == QLatin1String("dokum")) {
            DocumentRow row;
            row.id = f.number("id");
            checkUnique(rowIds, row.id, f);
            row.group = f.number("group");
            row.order = f.number("order");
            row.name = f.text("name");
            row.file = f.text("file");
            row.preview = f.text("preview");
            row.link = f.text("link", false);
            model.dokum2.append(row);
        } else if (record.kind == QLatin1String("question") && kind == QLatin1String("test")) {
            QuestionRow row;
            row.id = f.number("id");
            checkUnique(rowIds, row.id, f);
            row.test = f.number("test");
            row.question = f.text("q");
            row.answers[0] = f.text("a");
            row.answers[1] = f.text("b");
            row.answers[2] = f.text("c");
            row.answers[3] = f.text("d");
            row.right = f.text("answer");
            row.link = f.text("link", false);
            model.test2.append(row);
        } else if (record.kind == QLatin1String("entry") && kind == QLatin1String("slownik")) {
            GlossaryRow row;
            row.id = f.number("id");
            checkUnique(rowIds, row.id, f);
            row.word = f.text("word");
            row.body = f.body();
            model.slownik.append(row);
        } else {
            f.fail(QStringLiteral("nieznany rodzaj rekordu '@%1'").arg(record.kind));
        }
    }
}

} // namespace kolva::contenttool
