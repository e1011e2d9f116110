/*
 * Checks the folder and file helpers against real temporary folders, with real permissions,
 * symbolic links and environment variables. The tests share no files: each sets up its own folder,
 * calls the helper and then looks at what is left on the disk. Links get special attention, since
 * deleting or writing must affect the link itself and not what it points to.
 */
#include "folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolva;

namespace {

// Creates missing parent folders and leaves exactly one byte in the file; writeFileReplacing()
// relies on that size to see that a link's target was not written to.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

} // namespace

class FoldersTest : public QObject
{
    Q_OBJECT
private slots:
    // The modes are octal. Rights for the owner alone count as private; read and enter rights for
    // the group, as in 0750, already do not.
    void isPrivateFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("isPrivate");
        QTest::newRow("0700") << 0700 << true;
        QTest::newRow("0750") << 0750 << false;
        QTest::newRow("0777") << 0777 << false;
    }
    void isPrivateFolder()
    {
        QFETCH(int, mode);
        QFETCH(bool, isPrivate);
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), mode_t(mode));
        QCOMPARE(kolva::isPrivateFolder(dir.path()), isPrivate);
    }

    // The link leads to a folder that passes, so the refusal must come from looking at the link
    // itself instead of following it.
    void isPrivateFolder_linkToPrivateFolder_isNot()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("real", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::link(dir.filePath("real"), dir.filePath("link"));
        QVERIFY(kolva::isPrivateFolder(dir.filePath("real")));
        QVERIFY(!kolva::isPrivateFolder(dir.filePath("link")));
    }

    void privateFolder_usesAPrivateRuntimeFolderOnly()
    {
        QTemporaryDir runtime;
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(privateFolder(), runtime.path());
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0755);
        // The same folder is now readable by others (0755) and must be turned down. The second
        // call gives a different answer, so the result may not be remembered from the first.
        const QString fallback = privateFolder();
        QVERIFY(fallback != runtime.path());
        QVERIFY(kolva::isPrivateFolder(fallback));
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    void deleteFolderTree_removesEverythingButFollowsNoLink()
    {
        QTemporaryDir root;
        const QString work = root.filePath("kolva");
        const QString outside = root.filePath("outside");
        touch(work + "/sg.html");
        touch(work + "/sub/deeper/x.png");
        touch(outside + "/keep.txt");
        // One link to a folder and one to a file, at different depths: both must vanish while
        // keep.txt behind them stays.
        QFile::link(outside, work + "/link-to-outside");
        QFile::link(outside + "/keep.txt", work + "/sub/file-link");
        ::chmod(QFile::encodeName(work + "/sg.html").constData(), 0400);
        ::chmod(QFile::encodeName(work + "/sub/deeper").constData(), 0500);

        // By now sg.html is read-only and "deeper" has lost its write permission. Removing x.png
        // needs write permission on its folder, so for an ordinary user the deletion has to
        // restore that first.
        deleteFolderTree(work + "/");

        QVERIFY(!QFileInfo::exists(work));
        QVERIFY(QFileInfo::exists(outside + "/keep.txt"));
    }

    void writeFileReplacing_data()
    {
        QTest::addColumn<QString>("standing"); // what stands at the path before: nothing, a file, a link
        QTest::newRow("new file") << "";
        QTest::newRow("over a file") << "file";
        QTest::newRow("over a link to another file") << "link";
        QTest::newRow("over a dangling link") << "dangling";
    }
    void writeFileReplacing()
    {
        QFETCH(QString, standing);
        QTemporaryDir root;
        const QString path = root.filePath("sg.html");
        const QString target = root.filePath("target.txt");
        if (standing == "file")
            touch(path);
        if (standing == "link") {
            touch(target);
            QVERIFY(QFile::link(target, path));
        }
        if (standing == "dangling")
            QVERIFY(QFile::link(target, path));

        QVERIFY(kolva::writeFileReplacing(path, "<html>ż</html>"));

        QFile written(path);
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("<html>ż</html>"));
        // The target exists only where the test created it: writing over the dangling link must
        // not bring its target into being.
        QCOMPARE(QFileInfo::exists(target), standing == "link");
        if (standing == "link")
            QCOMPARE(QFileInfo(target).size(), 1); // as touch() left it
        // Counts hidden files and broken links too, so a leftover temporary file would show. With
        // "link" the two entries are sg.html and target.txt.
        QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 standing == "link" ? 2 : 1);
    }

    void writeFileReplacing_missingFolder_fails()
    {
        QTemporaryDir root;
        // The missing parent folder is not created; the call reports failure instead.
        QVERIFY(!kolva::writeFileReplacing(root.filePath("brak/sg.html"), "x"));
    }

    // A new account may have no Documents folder (no xdg-user-dirs): files are then offered in the home folder, never
    // in a folder that is not there.
    void userDocumentsFolder_isOneThatExists()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Redirected together with HOME, because the user's own folder settings there could name
        // another Documents folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        const QString withoutDocuments = userDocumentsFolder();
        QVERIFY(QDir().mkpath(home.filePath("Documents")));
        const QString withDocuments = userDocumentsFolder();
        // Restored before the comparisons, as a failing QCOMPARE leaves the function at once and
        // later tests would inherit the temporary home.
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        QCOMPARE(withoutDocuments, home.path() + "/");
        QCOMPARE(withDocuments, home.filePath("Documents") + "/");
    }

    void deleteFolderTree_missingFolder_isIgnored()
    {
        QTemporaryDir root;
        deleteFolderTree(root.filePath("brak"));
        // The parent must survive: a missing folder may not lead to deleting the one above it.
        QVERIFY(QFileInfo::exists(root.path()));
    }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(FoldersTest)
#include "folders_test.moc"
