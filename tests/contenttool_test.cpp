#include "contentmodel.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kolva::contenttool;

class ContentToolTest : public QObject
{
    Q_OBJECT
private slots:
    void parseRecords_slidesWithBodies()
    {
        ContentModel model;
        parseRecords("praktyk", "praktyk.rec",
                     "# komentarz\n"
                     "@node\nid: 1\nparent: 0\ntype: P\norder: 3\nname: Krzesło biurowe\n\n"
                     "@slide\nid: 7\ntopic: 1\norder: 1\ntype: HTML\nname: Oparcie\nfile:\n---\n"
                     "<p>Wiersz 1</p>\n\n<p>Wiersz 2</p>\n\n\n"
                     "@slide\nid: 8\ntopic: 1\norder: 2\ntype: PNG\nname: Rysunek\nfile: krzeslo.png\n",
                     model);
        QCOMPARE(model.praktyk1.size(), 1);
        QCOMPARE(model.praktyk1[0].name, QStringLiteral("Krzesło biurowe"));
        QCOMPARE(model.praktyk1[0].order, 3);
        QCOMPARE(model.praktyk2.size(), 2);
        QCOMPARE(model.praktyk2[0].body, QStringLiteral("<p>Wiersz 1</p>\r\n\r\n<p>Wiersz 2</p>"));
        QCOMPARE(model.praktyk2[0].file, QString());
        QCOMPARE(model.praktyk2[1].file, QStringLiteral("krzeslo.png"));
        QVERIFY(model.praktyk2[1].body.isEmpty());
        QVERIFY(model.rady1.isEmpty());
    }

    void parseRecords_questionsAndDocuments()
    {
        ContentModel model;
        parseRecords("test", "test.rec",
                     "@question\nid: 5\ntest: 2\nq: Co to jest?\na: A1\nb: B1\nc: C1\nd: D1\nanswer: C\nlink: SL_1\n",
                     model);
        QCOMPARE(model.test2.size(), 1);
        QCOMPARE(model.test2[0].answers[2], QStringLiteral("C1"));
        QCOMPARE(model.test2[0].right, QStringLiteral("C"));
        parseRecords("dokum", "dokum.rec",
                     "@document\nid: 3\ngroup: 1\norder: 1\nname: Wzór\nfile: a.rtf\npreview: a.png\nlink:\n", model);
        QCOMPARE(model.dokum2.size(), 1);
        QVERIFY(model.dokum2[0].link.isEmpty());
    }

    void parseRecords_faults_nameFileAndLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing field") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\n"
                                       << "x.rec:1: brak pola 'name'";
        QTest::newRow("not a number") << "\n@node\nid: jeden\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                      << "x.rec:2: pole 'id' nie jest liczbą";
        QTest::newRow("unknown kind") << "@slajd\nid: 1\n"
                                      << "x.rec:1: nieznany rodzaj rekordu '@slajd'";
        QTest::newRow("duplicate id") << "@node\nid: 1\nparent: 0\ntype: G\norder: 1\nname: A\n"
                                         "@node\nid: 1\nparent: 0\ntype: G\norder: 2\nname: B\n"
                                      << "x.rec:7: powtórzony identyfikator 1";
        QTest::newRow("text before record") << "id: 1\n"
                                            << "x.rec:1: tekst przed pierwszym rekordem";
        QTest::newRow("bad line") << "@node\nid 1\n"
                                  << "x.rec:2: oczekiwano 'pole: wartość'";
    }
    void parseRecords_faults_nameFileAndLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ContentModel model;
        try {
            parseRecords("praktyk", "x.rec", text, model);
            QFAIL("a faulty record file was accepted");
        } catch (const ContentError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    }

    void writeFilm_makesAnMjpegAviWithEveryFrameIndexed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("film/a.avi");
        writeFilm(path, 160, 120, 2, 5, {"Jeden", "Dwa"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray avi = file.readAll();
        QCOMPARE(avi.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + 4), quint32(avi.size() - 8));
        QCOMPARE(avi.mid(8, 4), QByteArray("AVI "));
        QVERIFY(avi.contains("MJPG"));
        QCOMPARE(avi.count("00dc"), 2 * 10); // each frame: its chunk and its index entry
        const qsizetype idx = avi.lastIndexOf("idx1");
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + idx + 4), quint32(10 * 16));
        // The first index entry points at the first frame chunk, counted from the "movi" list type.
        const qsizetype movi = avi.indexOf("movi");
        const quint32 offset = qFromLittleEndian<quint32>(avi.constData() + idx + 8 + 8);
        QCOMPARE(avi.mid(movi + offset, 4), QByteArray("00dc"));
        QCOMPARE(avi.mid(movi + offset + 8, 2), QByteArray("\xFF\xD8"));
    }

    void writeFilm_zeroSeconds_writesAFilmWithoutFrames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("film/pusty.avi");
        writeFilm(path, 160, 120, 0, 10, {});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray avi = file.readAll();
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + 4), quint32(avi.size() - 8));
        QCOMPARE(avi.count("00dc"), 0);
        const qsizetype idx = avi.lastIndexOf("idx1");
        QCOMPARE(qFromLittleEndian<quint32>(avi.constData() + idx + 4), quint32(0));
    }

    // Every user of the machine reads the content; nobody writes it.
    void writeDatabase_fileIsReadableByEveryone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("KOLVA.FDB");
        writeDatabase(ContentModel(), path);
        const QFile::Permissions permissions = QFile::permissions(path);
        QVERIFY(permissions & QFile::ReadOther);
        QVERIFY(permissions & QFile::ReadGroup);
        QVERIFY(!(permissions & (QFile::WriteGroup | QFile::WriteOther)));
    }

    void thumbnails_areWindowsBitmaps()
    {
        QVERIFY(cardThumbnail("Slajd").startsWith("BM"));
        QVERIFY(pictureThumbnail("/brak/pliku.png").startsWith("BM"));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ContentToolTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "contenttool_test.moc"
