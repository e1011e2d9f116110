/*
 * Plays one film at a time in an application-modal window. play() shows the window, the show event
 * starts startTimer, and its first tick runs openAndPlay(), which waits for the media in a nested
 * event loop, fits the window to the picture and starts playback. From then on positionTimer moves
 * the progress bar, and whether it is active also decides which buttons are enabled. m_opening and
 * m_error carry failures from the player's signals to openAndPlay(). Closing the window stops both
 * timers and empties the source but keeps the player for the next film.
 */
#include "filmplayerwindow.h"

#include "appcontext.h"
#include "playergeometry.h"

#include <QAction>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsVideoItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "kolva.player", QtWarningMsg)

const QColor kPanelGrey(128, 128, 128);
const QColor kBarColour(239, 239, 239);
// Opening is normally decided at once; a backend that never answers must not keep the window waiting for ever.
constexpr int kOpenTimeoutMs = 10000;

void fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

// Has to run before the first use of Qt Multimedia, which reads the variable when it loads its
// backend. A value already set in the environment wins.
void selectMediaBackend()
{
    // Qt's FFmpeg backend decodes with the libraries Qt Multimedia itself depends on; the GStreamer backend would
    // need plug-in packages of its own for the films.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

FilmPlayerWindow::FilmPlayerWindow(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FilmPlayerWindow"));
    setWindowModality(Qt::ApplicationModal);
    // 600 pixels for the picture area and 16 for the control bar, until fitWindowToFilm() sets the
    // size for a film.
    setFixedSize(800, 616);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pictureArea = new QFrame(this);
    pictureArea->setObjectName(QStringLiteral("pictureArea"));
    pictureArea->setFrameStyle(QFrame::Box | QFrame::Plain);
    pictureArea->setLineWidth(player::kPictureBorder);
    pictureArea->setMinimumSize(player::kMinimumPictureArea);
    fill(pictureArea, kPanelGrey);
    auto *picture = new QVBoxLayout(pictureArea);
    picture->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pictureArea, 1);

    controlBar = new QFrame(this);
    controlBar->setObjectName(QStringLiteral("controlBar"));
    controlBar->setFixedHeight(16);
    auto *strip = new QHBoxLayout(controlBar);
    strip->setContentsMargins(1, 1, 1, 1);
    strip->setSpacing(0);
    layout->addWidget(controlBar);

    toolBar = new QToolBar(controlBar);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(8, 8));
    toolBar->setFixedHeight(14);
    toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0; margin: 0; padding: 0; spacing: 0; }"));
    const auto action = [this](const char *name, const QString &art, const QString &hint) {
        auto *a = new QAction(QIcon(QStringLiteral(":/art/") + art + QStringLiteral(".png")), hint, this);
        a->setObjectName(QString::fromLatin1(name));
        toolBar->addAction(a);
        QWidget *button = toolBar->widgetForAction(a);
        // The button's name follows from the action's: "playAction" gives "playButton".
        button->setObjectName(a->objectName().replace(QLatin1String("Action"), QLatin1String("Button")));
        button->setFixedSize(18, 14);
        // The hints name a key that nothing binds, so they are not shown.
        button->installEventFilter(this);
        return a;
    };
    playAction = action("playAction", QStringLiteral("player_play"), tr("Odtwarzanie (Spacja)"));
    pauseAction = action("pauseAction", QStringLiteral("player_pause"), tr("Pauza (Spacja)"));
    stopAction = action("stopAction", QStringLiteral("player_stop"), tr("Stop"));
    toolBar->addSeparator();
    strip->addWidget(toolBar);

    progressTrack = new QFrame(controlBar);
    progressTrack->setObjectName(QStringLiteral("progressTrack"));
    fill(progressTrack, kPanelGrey);
    // The bar inside the track belongs to no layout; the filter sees the track's resize events and
    // adjusts the bar's height.
    progressTrack->installEventFilter(this);
    strip->addWidget(progressTrack, 1);
    progressBar = new QFrame(progressTrack);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    fill(progressBar, kBarColour);
    setBarWidth(1);

    positionTimer = new QTimer(this);
    positionTimer->setObjectName(QStringLiteral("positionTimer"));
    positionTimer->setInterval(100);
    startTimer = new QTimer(this);
    startTimer->setObjectName(QStringLiteral("startTimer"));
    startTimer->setInterval(200);
    connect(positionTimer, &QTimer::timeout, this, &FilmPlayerWindow::showPosition);
    connect(startTimer, &QTimer::timeout, this, &FilmPlayerWindow::startFilm);
    connect(playAction, &QAction::triggered, this, &FilmPlayerWindow::playFilm);
    connect(pauseAction, &QAction::triggered, this, &FilmPlayerWindow::pauseFilm);
    connect(stopAction, &QAction::triggered, this, &FilmPlayerWindow::stopFilm);
    updatePlayerActions();
}

FilmPlayerWindow::~FilmPlayerWindow()
{
    // The player goes before the picture it draws into.
    if (player) {
        player->stop();
        delete player;
        player = nullptr;
    }
}

void FilmPlayerWindow::createPlayer()
{
    // Made at the first film only: loading the media backend costs start-up time that most runs never use.
    player = new QMediaPlayer(this);
    player->setObjectName(QStringLiteral("player"));
    m_scene = new QGraphicsScene(this);
    m_video = new QGraphicsVideoItem;
    // The scene takes ownership of the item, so m_video is not deleted separately.
    m_scene->addItem(m_video);
    m_view = new QGraphicsView(m_scene, pictureArea);
    m_view->setObjectName(QStringLiteral("filmView"));
    m_view->setFrameShape(QFrame::NoFrame);
    // With the scene held at the top left and no scroll bars, a picture larger than the view is
    // cut at the right and bottom instead of being shifted.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setBackgroundBrush(kPanelGrey);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setInteractive(false);
    pictureArea->layout()->addWidget(m_view);
    player->setVideoOutput(m_video);
    connect(player, &QMediaPlayer::errorOccurred, this, &FilmPlayerWindow::mediaError);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &FilmPlayerWindow::mediaStatusChanged);
}

// Returns before the film is opened; that happens on startTimer's tick. A window still visible is
// closed first, which releases the old film and makes show() send a new show event, without which
// prepareShow() would not run.
void FilmPlayerWindow::play(const QString &path, const QString &title)
{
    if (isVisible())
        close();
    filmPath = path;
    filmTitle = title;
    // Centred until the film's size is known.
    QScreen *screen = this->screen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void FilmPlayerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not start the film again.
    if (!event->spontaneous())
        prepareShow();
}

void FilmPlayerWindow::closeEvent(QCloseEvent *event)
{
    closeFilmWindow();
    QWidget::closeEvent(event);
}

bool FilmPlayerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Setting the bar's present width again recomputes its height from the resized track.
    if (watched == progressTrack && event->type() == QEvent::Resize)
        setBarWidth(progressBar->width());
    else if (event->type() == QEvent::ToolTip && watched != progressTrack)
        return true;
    return QWidget::eventFilter(watched, event);
}

void FilmPlayerWindow::prepareShow()
{
    setWindowTitle(filmTitle);
    setBarWidth(1);
    updatePlayerActions();
    // The window paints itself before the film is opened.
    startTimer->start();
}

// Also covers a window closed before startTimer's tick: the timer is stopped and the film is never
// opened.
void FilmPlayerWindow::closeFilmWindow()
{
    startTimer->stop();
    positionTimer->stop();
    closeFilm();
}

void FilmPlayerWindow::closeFilm()
{
    if (!player)
        return;
    player->stop();
    // Without a source in between, the same film set again would not be opened anew (after a codec installation,
    // or at the next showing).
    player->setSource(QUrl());
}

void FilmPlayerWindow::startFilm()
{
    // The timer repeats, and openAndPlay() runs a nested event loop; left active, it would fire in
    // there and open the film a second time.
    startTimer->stop();
    if (openAndPlay())
        updatePlayerActions();
    else
        close();
}

// Returns true with the film playing and positionTimer active. Otherwise the source has been
// released, any message has been shown, and the caller closes the window.
bool FilmPlayerWindow::openAndPlay()
{
    if (!player)
        createPlayer();
    // Qt's FFmpeg backend crashes when it is given an audio output while the system has no audio device; without
    // one the film plays silently.
    const bool audioDevice = !QMediaDevices::defaultAudioOutput().isNull();
    // Checked at each opening, because a device can appear or vanish between films. The output is
    // detached from the player before it is deleted.
    if (audioDevice && !m_audio) {
        m_audio = new QAudioOutput(this);
        player->setAudioOutput(m_audio);
    } else if (!audioDevice && m_audio) {
        player->setAudioOutput(nullptr);
        delete m_audio;
        m_audio = nullptr;
    }

    // While this is set, mediaError() only records the failure and leaves the reporting to this
    // method. The error is cleared first so that one from an earlier film does not count against
    // this one.
    m_opening = true;
    m_error = QMediaPlayer::NoError;
    m_errorText.clear();
    player->setSource(QUrl::fromLocalFile(filmPath));
    waitForMedia();
    // The wait handles events, so the window may have been closed in the meantime; the attempt
    // then ends without a message.
    const bool closedMeanwhile = !isVisible();
    if (m_error == QMediaPlayer::NoError && !closedMeanwhile) {
        // The length has to be set before showPosition(), which divides the position by it to get
        // the percentage. positionTimer is not active yet, so that call only draws and cannot stop
        // the film.
        filmLength = qMax<qint64>(0, player->duration());
        showPosition();
        fitWindowToFilm();
        player->play();
        // play() can itself report an error through mediaError(), so the result is checked once
        // more.
        if (m_error == QMediaPlayer::NoError) {
            m_opening = false;
            positionTimer->start();
            return true;
        }
    }
    m_opening = false;
    // Copied before closeFilm(), because errors the player reports while it is being reset go into
    // the same members.
    const QMediaPlayer::Error error = m_error;
    const QString text = m_errorText;
    closeFilm();
    if (closedMeanwhile || error == QMediaPlayer::NoError)
        return false;
    // The backend's word for a stream it has no decoder for.
    if (error == QMediaPlayer::FormatError) {
        if (m_context.config.codecInstaller.isEmpty()) {
            m_context.seams.messages->showMessage(noDecoderMessage(filmPath));
            return false;
        }
        // Tries again only after the installer has succeeded. If the decoder is still lacking, the
        // question comes up again, and declining it ends the recursion.
        return offerCodecInstall() && openAndPlay();
    }
    m_context.seams.messages->showMessage(tr("Błąd ") + QString::number(int(error)) + QLatin1Char('\n') + text);
    return false;
}

// Returns once the status is no longer LoadingMedia, an error has been recorded or the guard has
// run out. Running out sets no error, so openAndPlay() then goes on to play().
void FilmPlayerWindow::waitForMedia()
{
    const auto loading = [this] {
        return m_error == QMediaPlayer::NoError && player->mediaStatus() == QMediaPlayer::LoadingMedia;
    };
    if (!loading())
        return;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The local loop is the receiver, so this connection ends with it and the lambda's references
    // to local variables are never used after the return.
    connect(player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
        if (!loading())
            loop.quit();
    });
    connect(player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    guard.start(kOpenTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void FilmPlayerWindow::mediaError(QMediaPlayer::Error error, const QString &text)
{
    if (error == QMediaPlayer::NoError)
        return;
    qCWarning(lcPlayer) << "media error" << error << text;
    m_error = error;
    m_errorText = text;
    // During opening, openAndPlay() reads the recorded error itself; with the window closed there
    // is nobody to tell.
    if (m_opening || !isVisible())
        return;
    // A failure while playing ends the film like a failed start; not from inside the player's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, error, text] {
            // This runs later from the event loop. The window may have been closed by then, for
            // instance by an earlier queued error, and no further message is shown.
            if (!isVisible())
                return;
            m_context.seams.messages->showMessage(tr("Błąd ") + QString::number(int(error)) + QLatin1Char('\n') + text);
            close();
        },
        Qt::QueuedConnection);
}

void FilmPlayerWindow::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    // The end is reported by the backend; a position equal to the length is not always reached.
    if (status == QMediaPlayer::EndOfMedia && !m_opening && isVisible())
        stopFilm();
}

// The size from the metadata comes first, then the one the video item has learned from the stream.
// An invalid size means there is no picture or its size is not known yet.
QSize FilmPlayerWindow::frameSize() const
{
    if (!player || !player->hasVideo())
        return QSize();
    QSize size = player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.isEmpty() && m_video)
        size = m_video->nativeSize().toSize();
    return size.isEmpty() ? QSize() : size;
}

void FilmPlayerWindow::fitWindowToFilm()
{
    const QSize frame = frameSize();
    QScreen *screen = this->screen();
    if (!screen)
        return;
    // What the window manager adds around the window. With borders of 8 pixels and a title bar of
    // 30, decoration is 16 x 38 and chrome, with the 16 pixel control bar, 16 x 54. The outer
    // rectangle includes the decoration: it is taken off again for setFixedSize(), which counts
    // without the frame, but move() places the frame and uses the corner as it is.
    const QSize decoration = frameGeometry().size() - size();
    const QSize chrome = decoration + QSize(0, controlBar->height());
    const QRect outer = player::fittedWindow(frame, chrome, screen->availableGeometry());
    setFixedSize(outer.size() - decoration);
    move(outer.topLeft());
    if (m_video) {
        // The item and the scene take the film's own size, so one film pixel is one unit of the
        // scene.
        m_video->setSize(QSizeF(frame));
        m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(frame)));
    }
}

void FilmPlayerWindow::showPosition()
{
    filmPosition = player ? player->position() : 0;
    progressPercent = player::progressPercent(filmPosition, filmLength);
    setBarWidth(player::barWidth(progressTrack->width(), progressPercent));
    // The check for an active timer also prevents endless recursion: stopFilm() calls this method,
    // but only after it has stopped the timer.
    if (positionTimer->isActive() && filmLength > 0 && filmPosition >= filmLength)
        stopFilm();
}

void FilmPlayerWindow::setBarWidth(int width)
{
    // One pixel of the track stays free above and below: a track 14 high gives a bar of 12. The
    // lower limit of 0 covers a track that has no height yet.
    progressBar->setGeometry(1, 1, width, qMax(0, progressTrack->height() - 2));
}

// After stopFilm() the player is held paused at the start, so this plays from the beginning; after
// pauseFilm() it continues where it was.
void FilmPlayerWindow::playFilm()
{
    if (!player)
        return;
    player->play();
    positionTimer->start();
    updatePlayerActions();
}

// Switches between paused and playing. pauseAction is disabled while the film is paused, so with
// the buttons it is resumed through playFilm().
void FilmPlayerWindow::pauseFilm()
{
    if (!player)
        return;
    if (player->playbackState() == QMediaPlayer::PlayingState)
        player->pause();
    else if (player->playbackState() == QMediaPlayer::PausedState)
        player->play();
    // The timer follows the state the player reports after the call, not the one that was asked
    // for.
    if (player->playbackState() == QMediaPlayer::PlayingState)
        positionTimer->start();
    else
        positionTimer->stop();
    updatePlayerActions();
}

void FilmPlayerWindow::stopFilm()
{
    // Stopping also rewinds to the start. Held paused there, the player keeps showing the first frame, where a
    // stopped one would leave the picture area empty.
    if (player) {
        player->stop();
        player->pause();
    }
    // Stopped before the two calls below: showPosition() would otherwise be able to call back
    // here, and updatePlayerActions() would still see a running film.
    positionTimer->stop();
    showPosition();
    updatePlayerActions();
}

// Reads the state from positionTimer, so it has to be called after each start or stop of that
// timer. A film length of 0 keeps the play button disabled.
void FilmPlayerWindow::updatePlayerActions()
{
    const bool running = positionTimer->isActive();
    playAction->setEnabled(!running && filmLength != 0);
    pauseAction->setEnabled(running);
    stopAction->setEnabled(running);
}

// "film.avi" is reported as format AVI; a name without a suffix gets the general wording instead.
QString FilmPlayerWindow::noDecoderMessage(const QString &filmPath)
{
    const QString format = QFileInfo(filmPath).suffix().toUpper();
    return tr("Nie można odtworzyć filmu: w systemie brak dekodera formatu %1.\n"
              "Filmy odtwarza biblioteka FFmpeg; dekodery dostarczają systemowe pakiety kodeków multimedialnych "
              "(w Debianie: libavcodec59).")
        .arg(format.isEmpty() ? tr("tego pliku") : format);
}

// Returns true only when the user agreed, the installer exists and its run was reported as
// successful; openAndPlay() then opens the film again.
bool FilmPlayerWindow::offerCodecInstall()
{
    // Only the file name counts: the installer lies beside the program whatever the configuration holds.
    const QString installer = m_context.programFolder + QFileInfo(m_context.config.codecInstaller).fileName();
    if (!m_context.seams.messages->ask(tr("Brak w systemie wymaganych kodeków.\nZainstalować brakujące kodeki?"),
                                       tr("Instalowanie kodeków")))
        return false;
    if (!QFileInfo(installer).isFile()) {
        m_context.seams.messages->showMessage(tr("Brak pliku instalatora:'") + installer + QLatin1Char('\''));
        return false;
    }
    return m_context.seams.process->runAndWait(installer);
}

} // namespace kolva
