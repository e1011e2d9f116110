/*
 * Plays small generated films in a real player window, with questions, messages and process starts
 * going to fakes. initTestCase() writes the films once into a temporary folder; each playback test
 * then builds its own Player, calls play() and waits for the asynchronous results with the QTRY
 * macros. An active position timer is the usual sign that a film is open and running. The codec
 * tests prepare answers and an installer before play(), then compare what was asked, started and
 * shown. Window fitting and bar width are checked from tables, without any film.
 */
#include "filmplayerwindow.h"
#include "contentmodel.h"
#include "playergeometry.h"
#include "appcontext.h"
#include "fakeseams.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMediaPlayer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kolva;
using namespace kolva::testing;

namespace {

// Playing happens in real time: generous, since other builds may share the machine.
constexpr int kWait = 30000;
// showsFilm() treats exactly this colour as "no picture", so it has to equal the background of the
// empty picture area.
const QColor kGrey(128, 128, 128);
// Compared letter for letter with the questions the fake records, the '|' and the line break
// included.
const QString kQuestion = "Instalowanie kodeków|Brak w systemie wymaganych kodeków.\nZainstalować brakujące kodeki?";

// A player window on its own fake seams; programFolder is where the codec installer is looked for.
struct Environment
{
    // absolutePath() drops a trailing slash, so "/tmp/a" and "/tmp/a/" both become "/tmp/a/". The
    // codec tests expect installer paths made of this folder and a file name, with one slash
    // between them.
    explicit Environment(const QString &programFolder)
    {
        context.programFolder = QDir(programFolder).absolutePath() + '/';
        context.seams = fakes.seams();
    }
    // Declared before context and therefore destroyed after it: the seams in context refer to
    // these fakes and must not outlive them.
    FakeSeams fakes;
    AppContext context;
};

// Tests change env.context after the form has been built, for example config.codecInstaller or
// seams.process, and rely on the form seeing the new values when play() runs.
struct Player
{
    explicit Player(const QString &programFolder)
        : env(programFolder)
        , form(env.context)
    {}

    // Must stay above form: members are built in the order of declaration, and form is constructed
    // from env.context. Destruction runs the other way, so the window goes before its
    // surroundings.
    Environment env;
    FilmPlayerWindow form;
};

// The backend opens the file but has no decoder for a stream whose codec code is unknown.
void makeUndecodable(const QString &source, const QString &target)
{
    QFile in(source);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray avi = in.readAll();
    // Both codes are four bytes long, so the sizes and offsets stored in the AVI file still hold.
    // Only the codec is unknown; the container itself still opens.
    avi.replace("MJPG", "ZZZZ");
    QFile out(target);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(avi);
}

// Stands for an installer that brings the missing decoder: afterwards the film can be played.
class MendingInstaller : public ProcessSeam
{
public:
    // Takes two paths: the file to be replaced, which is the one the window has open, and a
    // playable file to copy over it.
    MendingInstaller(QString broken, QString good)
        : m_broken(std::move(broken))
        , m_good(std::move(good))
    {}
    QStringList started;
    bool runAndWait(const QString &program) override
    {
        started.append(program);
        // QFile::copy() refuses to overwrite an existing file, so the broken film has to go first.
        // The result of the copy then serves as the answer to whether the installer ran.
        QFile::remove(m_broken);
        return QFile::copy(m_good, m_broken);
    }

private:
    QString m_broken, m_good;
};

// Renders the panel into an image and judges one pixel close to the corner, but inside the border.
// Grey (128, 128, 128) fails both conditions; black fails the second, because blue must exceed red
// by more than 20.
bool showsFilm(QWidget *panel)
{
    const QColor pixel = panel->grab().toImage().pixelColor(6, 6);
    // The films here are blue-green at the top left; the empty picture area is grey.
    return pixel != kGrey && pixel.blue() > pixel.red() + 20;
}

} // namespace

// The films in m_dir are shared by all tests and written only once. A test that changes a film
// while running must therefore work on a copy of its own, as
// codecInstalled_theFilmOpensOnTheNextTry() does.
class FilmPlayerTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString film(const QString &name) const { return m_dir.filePath("dane/film/" + name); }

private slots:
    // Qt Test runs this before the first test and skips them all if it fails.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The fourth argument is the length in seconds: 1 here gives the filmLength of 1000 ms
        // expected later, and 4 for the long film gives 4000. The frame of 160 x 120 leads to a
        // picture area of 162 x 122.
        contenttool::writeFilm(film("krotki.avi"), 160, 120, 1, 10, {"Jeden"});
        contenttool::writeFilm(film("dlugi.avi"), 160, 120, 4, 10, {"Jeden", "Dwa"});
        contenttool::writeFilm(film("pusty.avi"), 160, 120, 0, 10, {});
        // Needs the short film to be on the disk already, as it is made from that file's bytes.
        makeUndecodable(film("krotki.avi"), film("kodek.avi"));
        QVERIFY(QFile::copy(":/sounds/WAV_OK.wav", film("dzwiek.wav")));
        QFile garbage(film("smieci.avi"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // No container format at all, so opening fails outright instead of failing for want of a
        // decoder.
        garbage.write(QByteArray(4096, 'x'));
    }

    void fittedWindow_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("window");
        // The window adds 8 x 46 pixels around its picture area (decoration and bottom strip).
        const QRect screen(0, 0, 1280, 800);
        // Worked through: 320 + 2 for the picture's border + 8 = 330 and 240 + 2 + 46 = 288.
        // Centred, that gives (1280 - 330) / 2 = 475 and (800 - 288) / 2 = 256.
        QTest::newRow("fits: frame plus border, centred") << QSize(320, 240) << screen << QRect(475, 256, 330, 288);
        QTest::newRow("odd remainder truncates") << QSize(321, 241) << screen << QRect(474, 255, 331, 289);
        // Centring is relative to the work area, not the screen: 40 + (760 - 288) / 2 = 276.
        QTest::newRow("work area below a panel")
            << QSize(320, 240) << QRect(0, 40, 1280, 760) << QRect(475, 276, 330, 288);
        // The limit itself still fits: 1270 + 10 = 1280 and 752 + 48 = 800, so nothing is taken
        // off.
        QTest::newRow("exactly the work area") << QSize(1270, 752) << screen << QRect(0, 0, 1280, 800);
        QTest::newRow("far larger: work area less 50") << QSize(1600, 1000) << screen << QRect(25, 25, 1230, 750);
        // Each direction is limited by itself. The width of 1280 + 10 exceeds the work area and
        // becomes 1280 - 50 = 1230, while the height keeps its 240 + 48 = 288.
        QTest::newRow("a little wider: work area less 50") << QSize(1280, 240) << screen << QRect(25, 256, 1230, 288);
        // The smallest picture area is 80 x 60, giving a window of 80 + 8 = 88 by 60 + 46 = 106.
        // An invalid QSize and a frame below that size end up the same.
        QTest::newRow("no picture: the smallest area") << QSize() << screen << QRect(596, 347, 88, 106);
        QTest::newRow("tiny frame: the smallest area") << QSize(40, 30) << screen << QRect(596, 347, 88, 106);
    }
    void fittedWindow()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, workArea);
        QFETCH(QRect, window);
        QCOMPARE(player::fittedWindow(frame, QSize(8, 46), workArea), window);
    }

    void barWidth_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("width");
        // The bar's frame is 303 pixels wide: 301 inside.
        QTest::newRow("start") << qint64(0) << qint64(6000) << 1;
        // The expected widths agree with 1 + 300 * position / length: 1 + 150 = 151 here, 1 + 75 =
        // 76 for a quarter, 301 at the end. The bar is never narrower than 1.
        QTest::newRow("middle") << qint64(3000) << qint64(6000) << 151;
        QTest::newRow("truncated") << qint64(1500) << qint64(6000) << 76;
        QTest::newRow("end fills the inside") << qint64(6000) << qint64(6000) << 301;
        QTest::newRow("past the end stays inside") << qint64(7000) << qint64(6000) << 301;
        // A length of 0 must not be divided by; it counts as no progress, whatever the position.
        QTest::newRow("length 0") << qint64(0) << qint64(0) << 1;
        QTest::newRow("length 0, moving") << qint64(500) << qint64(0) << 1;
    }
    void barWidth()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, length);
        QFETCH(int, width);
        QCOMPARE(player::barWidth(303, player::progressPercent(position, length)), width);
    }

    void play_film_fitsTheWindowToTheFrameAndShowsIt()
    {
        Player p(m_dir.path());
        p.form.play(film("dlugi.avi"), "Długi film");
        // play() returns before the film is open, so the length, actions and sizes below are only
        // meaningful once the timer runs.
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive(), kWait);
        QCOMPARE(p.form.windowTitle(), QString("Długi film"));
        QCOMPARE(p.form.filmLength, qint64(4000));
        QVERIFY(!p.form.playAction->isEnabled());
        QVERIFY(p.form.pauseAction->isEnabled());
        QVERIFY(p.form.stopAction->isEnabled());
        // Polled, because a new window size may take effect only after further events. The outer
        // frame is measured after this for the same reason.
        QTRY_COMPARE(p.form.pictureArea->size(), QSize(162, 122));
        const QRect work = p.form.screen()->availableGeometry();
        const QRect outer = p.form.frameGeometry();
        QCOMPARE(outer.left(), work.left() + (work.width() - outer.width()) / 2);
        QCOMPARE(outer.top(), work.top() + (work.height() - outer.height()) / 2);
        QTRY_VERIFY_WITH_TIMEOUT(showsFilm(p.form.pictureArea), kWait);
        // A width of 1 is the starting state, so anything above it proves that the bar follows the
        // playback.
        QTRY_VERIFY_WITH_TIMEOUT(p.form.progressBar->width() > 1, kWait);
        QVERIFY(p.env.fakes.messages.messages.isEmpty());
    }

    void endOfFilm_stopsRewindsAndPlaysAgainFromTheStart()
    {
        Player p(m_dir.path());
        // Played and stopped again: watched through "Pauza" coming on and going off, so that a slow machine that
        // misses the short playing time while polling still sees it.
        QSignalSpy pause(p.form.pauseAction, &QAction::enabledChanged);
        // Looks for an "enabled" followed by a "disabled" in the recorded changes. A "disabled"
        // that comes before the first "enabled" does not count, so actions being reset on opening
        // cannot be taken for the end of the film.
        const auto playedThenStopped = [&pause] {
            bool played = false;
            for (const QList<QVariant> &change : std::as_const(pause)) {
                played = played || change.at(0).toBool();
                if (played && !change.at(0).toBool())
                    return true;
            }
            return false;
        };
        p.form.play(film("krotki.avi"), "Krótki");
        QTRY_VERIFY_WITH_TIMEOUT(playedThenStopped(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!p.form.positionTimer->isActive(), kWait);
        QVERIFY(p.form.isVisible());
        // The end of the film leaves the same state as Stop: position 0, the bar at 1 and only
        // Play enabled.
        QCOMPARE(p.form.player->position(), qint64(0));
        QCOMPARE(p.form.progressBar->width(), 1);
        QVERIFY(p.form.playAction->isEnabled());
        QVERIFY(!p.form.pauseAction->isEnabled());
        QVERIFY(!p.form.stopAction->isEnabled());

        QSignalSpy positions(p.form.player, &QMediaPlayer::positionChanged);
        // Where the second run begins, read when it begins: a loaded machine may report its first position late.
        qint64 startedAt = -1;
        QMediaPlayer *player = p.form.player;
        connect(player, &QMediaPlayer::playbackStateChanged, &p.form, [&startedAt, player](auto state) {
            // Only the first change to playing is kept; -1 means that none has come yet. The film
            // lasts 1000 ms, so a start below 500 tells a rewound film from one left at its end.
            if (state == QMediaPlayer::PlayingState && startedAt < 0)
                startedAt = player->position();
        });
        p.form.playAction->trigger();
        QVERIFY(p.form.positionTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!p.form.positionTimer->isActive(), kWait);
        QVERIFY(!positions.isEmpty());
        QVERIFY2(startedAt >= 0 && startedAt < 500, "the second run did not start from the beginning");
        QCOMPARE(p.form.progressBar->width(), 1);
        QVERIFY(p.form.playAction->isEnabled());
    }

    void stop_rewindsAndShowsTheFirstFrame_andPlayStartsFromTheBeginning()
    {
        Player p(m_dir.path());
        p.form.play(film("dlugi.avi"), "Długi");
        // Waits until the position is past 500, so that the check for less than 500 at the end can
        // tell a fresh start from a continued one.
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive() && p.form.player->position() > 500, kWait);
        p.form.stopAction->trigger();
        QVERIFY(!p.form.positionTimer->isActive());
        QVERIFY(p.form.playAction->isEnabled());
        QVERIFY(!p.form.pauseAction->isEnabled());
        QVERIFY(!p.form.stopAction->isEnabled());
        // The timer and actions change within trigger(), but the player may report the rewound
        // position later, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(p.form.player->position(), qint64(0), kWait);
        QCOMPARE(p.form.progressBar->width(), 1);
        // The picture area keeps the film's first frame instead of turning grey.
        QTRY_VERIFY_WITH_TIMEOUT(showsFilm(p.form.pictureArea), kWait);
        // One good grab is not enough: events still in the queue could clear the picture
        // afterwards, so it has to survive several rounds.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QVERIFY(showsFilm(p.form.pictureArea));
        }

        QSignalSpy positions(p.form.player, &QMediaPlayer::positionChanged);
        p.form.playAction->trigger();
        QVERIFY(p.form.positionTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty(), kWait);
        QVERIFY(positions.first().at(0).toLongLong() < 500);
    }

    void pauseThenPlay_continuesFromThePausedPosition()
    {
        Player p(m_dir.path());
        p.form.play(film("dlugi.avi"), "Długi");
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive() && p.form.player->position() > 0, kWait);
        p.form.pauseAction->trigger();
        QCOMPARE(p.form.player->playbackState(), QMediaPlayer::PausedState);
        QVERIFY(!p.form.positionTimer->isActive());
        QVERIFY(p.form.playAction->isEnabled());
        QVERIFY(!p.form.pauseAction->isEnabled());
        // Stop is disabled during a pause too; from here the film can only be continued or the
        // window closed.
        QVERIFY(!p.form.stopAction->isEnabled());
        const qint64 paused = p.form.player->position();
        QVERIFY(paused > 0);

        // Created after the pause, so that its first entry belongs to the continued run and can be
        // compared with the paused position.
        QSignalSpy positions(p.form.player, &QMediaPlayer::positionChanged);
        p.form.playAction->trigger();
        QVERIFY(p.form.positionTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty(), kWait);
        QVERIFY(positions.first().at(0).toLongLong() >= paused);
    }

    void play_sameFilmAgain_opensItAnew()
    {
        Player p(m_dir.path());
        p.form.play(film("dlugi.avi"), "Długi");
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive(), kWait);
        p.form.close();
        QVERIFY(!p.form.positionTimer->isActive());
        QCOMPARE(p.form.player->playbackState(), QMediaPlayer::StoppedState);
        // The path is the same as before. If the unchanged source were taken as nothing to do, the
        // timer would stay idle and the wait below would run out.
        p.form.play(film("dlugi.avi"), "Długi");
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive(), kWait);
        QCOMPARE(p.form.player->playbackState(), QMediaPlayer::PlayingState);
    }

    void codecMissing_data()
    {
        // The answers are used up in order, one for each question. After a Yes with an installer
        // that starts, the film is tried again; it is still undecodable, so the question returns
        // until a No.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("installerPresent");
        QTest::addColumn<bool>("installerStarts");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("started"); // beside the program
        QTest::addColumn<QString>("message");     // %1: the program folder
        const QString installer = "wmv9VCMsetup.exe";
        QTest::newRow("No") << QList<bool>{false} << installer << true << true << 1 << QStringList() << "";
        QTest::newRow("Yes, no installer") << QList<bool>{true} << installer << false << true << 1 << QStringList()
                                           << "Brak pliku instalatora:'%1wmv9VCMsetup.exe'";
        QTest::newRow("Yes, installer does not start")
            << QList<bool>{true} << installer << true << false << 1 << QStringList{installer} << "";
        QTest::newRow("Yes, still undecodable, then No")
            << QList<bool>{true, false} << installer << true << true << 2 << QStringList{installer} << "";
        QTest::newRow("Yes twice, then No") << QList<bool>{true, true, false} << installer << true << true << 3
                                            << QStringList{installer, installer} << "";
        QTest::newRow("none configured: the format and the packages, no question")
            << QList<bool>{} << "" << false << true << 0 << QStringList()
            << "Nie można odtworzyć filmu: w systemie brak dekodera formatu AVI.\nFilmy odtwarza biblioteka FFmpeg; "
               "dekodery dostarczają systemowe pakiety kodeków multimedialnych (w Debianie: libavcodec59).";
        // Only the part after the last slash counts: "../inne/instaluj.sh" is looked for as
        // "instaluj.sh" in the program folder.
        QTest::newRow("configured with a path: still beside the program")
            << QList<bool>{true, false} << "../inne/instaluj.sh" << true << true << 2 << QStringList{"instaluj.sh"}
            << "";
    }
    void codecMissing()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(QString, configured);
        QFETCH(bool, installerPresent);
        QFETCH(bool, installerStarts);
        QFETCH(int, questions);
        QFETCH(QStringList, started);
        QFETCH(QString, message);
        QTemporaryDir programDir;
        const QString programFolder = programDir.path() + "/";
        if (installerPresent) {
            // An empty file is enough: the installer only has to exist, since the fake process
            // seam records the start without running anything.
            QFile installer(programFolder + configured.section('/', -1));
            QVERIFY(installer.open(QIODevice::WriteOnly));
        }
        Player p(programFolder);
        p.env.context.config.codecInstaller = configured;
        p.env.fakes.messages.answers = answers;
        p.env.fakes.process.result = installerStarts;

        p.form.play(film("kodek.avi"), "Kodek");
        // The window shows at once and closes only when the missing decoder has been reported and
        // the questions are over.
        QVERIFY(p.form.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!p.form.isVisible(), kWait);
        // With parentheses this is a list of that many copies of the question; 0 gives an empty
        // list.
        QCOMPARE(p.env.fakes.messages.questions, QStringList(questions, kQuestion));
        for (QString &name : started)
            name.prepend(programFolder);
        QCOMPARE(p.env.fakes.process.started, started);
        QCOMPARE(p.env.fakes.messages.messages,
                 message.isEmpty() ? QStringList() : QStringList{message.arg(programFolder)});
        QVERIFY(!p.form.positionTimer->isActive());
    }

    void codecInstalled_theFilmOpensOnTheNextTry()
    {
        // A film of its own, because the installer overwrites it; kodek.avi has to stay
        // undecodable for codecMissing().
        const QString broken = film("naprawiany.avi");
        makeUndecodable(film("krotki.avi"), broken);
        QTemporaryDir programDir;
        const QString programFolder = programDir.path() + "/";
        QFile installer(programFolder + "wmv9VCMsetup.exe");
        QVERIFY(installer.open(QIODevice::WriteOnly));
        installer.close();
        Player p(programFolder);
        p.env.context.config.codecInstaller = "wmv9VCMsetup.exe";
        MendingInstaller mending(broken, film("krotki.avi"));
        // Replaces the fake that only records, and must be set before play(), which leads to the
        // installer being run.
        p.env.context.seams.process = &mending;

        p.form.play(broken, "Naprawiany");
        QTRY_VERIFY_WITH_TIMEOUT(p.form.positionTimer->isActive(), kWait);
        QVERIFY(p.form.isVisible());
        QCOMPARE(p.env.fakes.messages.questions, QStringList{kQuestion});
        QCOMPARE(mending.started, QStringList{programFolder + "wmv9VCMsetup.exe"});
        // 1000 ms is the length of the short film copied into place, so the repaired file was
        // opened under the old path.
        QCOMPARE(p.form.filmLength, qint64(1000));
        QTRY_COMPARE(p.form.pictureArea->size(), QSize(162, 122));
        QVERIFY(p.env.fakes.messages.messages.isEmpty());
    }

    void openError_notADecoder_showsTheCodeAndCloses()
    {
        Player p(m_dir.path());
        p.form.play(film("smieci.avi"), "Śmieci");
        QTRY_VERIFY_WITH_TIMEOUT(!p.form.isVisible(), kWait);
        QCOMPARE(p.env.fakes.messages.messages.size(), 1);
        const QString text = p.env.fakes.messages.messages.first();
        QVERIFY2(text.startsWith("Błąd " + QString::number(QMediaPlayer::ResourceError) + "\n"), qPrintable(text));
        // The text has to go on after the code and line break, so an error without a description
        // would fail here.
        QVERIFY(text.size() > QString("Błąd 1\n").size());
        QVERIFY(p.env.fakes.messages.questions.isEmpty());
    }

    void lengthZero_opensAndEndsWithoutDividing()
    {
        Player p(m_dir.path());
        p.form.play(film("pusty.avi"), "Pusty");
        // The picture area takes the frame's size even without a single frame to show, which
        // proves that the file was opened and not rejected.
        QTRY_COMPARE_WITH_TIMEOUT(p.form.pictureArea->size(), QSize(162, 122), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!p.form.positionTimer->isActive(), kWait);
        QCOMPARE(p.form.filmLength, qint64(0));
        // Exactly 0, not the NaN that dividing 0 by 0 would give.
        QCOMPARE(p.form.progressPercent, 0.0f);
        QCOMPARE(p.form.progressBar->width(), 1);
        QVERIFY(!p.form.playAction->isEnabled());
        QVERIFY(!p.form.stopAction->isEnabled());
        QVERIFY(p.form.isVisible());
        QVERIFY(p.env.fakes.messages.messages.isEmpty());
        p.form.close();
        QVERIFY(!p.form.isVisible());
    }

    void soundOnly_getsTheSmallestPictureAreaAndCloses()
    {
        Player p(m_dir.path());
        p.form.play(film("dzwiek.wav"), "Dźwięk");
        // Sound has no frame size, so the picture area falls back to the minimum, as the invalid
        // QSize does in fittedWindow().
        QTRY_COMPARE_WITH_TIMEOUT(p.form.pictureArea->size(), player::kMinimumPictureArea, kWait);
        QVERIFY(p.form.isVisible());
        QVERIFY(p.form.progressBar->width() >= 1);
        QVERIFY(p.env.fakes.messages.messages.isEmpty());
        p.form.close();
        QVERIFY(!p.form.isVisible());
        QVERIFY(!p.form.positionTimer->isActive());
        QCOMPARE(p.form.player->playbackState(), QMediaPlayer::StoppedState);
    }
};

// Written out instead of using QTEST_MAIN, which would create the application first and leave no
// place for choosing the backend.
int main(int argc, char *argv[])
{
    // As the program does: the backend is chosen before anything of the media framework exists.
    kolva::selectMediaBackend();
    QApplication app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    FilmPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "filmplayer_test.moc"
