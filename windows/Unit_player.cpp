/*
 * Plays one film at a time in a window that fits itself to the picture. Play shows the window, the
 * show event starts timerStart, and its first tick runs OpenAndPlay. That method creates the
 * player if needed, sets the source and waits in a local event loop for the outcome; m_opening
 * marks this time, when mediaError only records a failure. While the film runs, TimerAVI moves the
 * progress bar, and the toolbar takes an active TimerAVI as the sign of a running film. Closing
 * the window goes through FormClose, which stops both timers and removes the source.
 */
#include "Unit_player.h"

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

// Warnings are logged by default; lower levels have to be switched on by a logging rule.
Q_LOGGING_CATEGORY(lcPlayer, "kolva.player", QtWarningMsg)

const QColor kPanelGrey(128, 128, 128);
const QColor kBarColour(239, 239, 239);
// Opening is normally decided at once; a backend that never answers must not keep the window waiting for ever.
constexpr int kOpenTimeoutMs = 10000;

void fill(QWidget *widget, const QColor &colour)
{
    // A plain child widget does not paint its palette's window colour unless auto fill is on.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

// Has to run before the first use of Qt Multimedia, which picks its backend once. A
// QT_MEDIA_BACKEND that already has a value wins.
void SelectMediaBackend()
{
    // Qt's FFmpeg backend decodes with the libraries Qt Multimedia itself depends on; the GStreamer backend would
    // need plug-in packages of its own for the films.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

TForm_Player::TForm_Player(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TForm_Player"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(800, 616);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(player::kPictureBorder);
    Panel1->setMinimumSize(player::kMinimumPictureArea);
    fill(Panel1, kPanelGrey);
    auto *picture = new QVBoxLayout(Panel1);
    picture->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(16);
    auto *strip = new QHBoxLayout(Panel2);
    strip->setContentsMargins(1, 1, 1, 1);
    strip->setSpacing(0);
    layout->addWidget(Panel2);

    ToolBar2 = new QToolBar(Panel2);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setIconSize(QSize(8, 8));
    ToolBar2->setFixedHeight(14);
    ToolBar2->setStyleSheet(QStringLiteral("QToolBar { border: 0; margin: 0; padding: 0; spacing: 0; }"));
    const auto action = [this](const char *name, const QString &art, const QString &hint) {
        auto *a = new QAction(QIcon(QStringLiteral(":/art/") + art + QStringLiteral(".png")), hint, this);
        a->setObjectName(QString::fromLatin1(name));
        ToolBar2->addAction(a);
        // The toolbar makes the button inside addAction(), so it can be looked up only after that
        // call.
        QWidget *button = ToolBar2->widgetForAction(a);
        button->setObjectName(QStringLiteral("btn_") + a->objectName());
        button->setFixedSize(18, 14);
        // The hints name a key that nothing binds, so they are not shown.
        button->installEventFilter(this);
        return a;
    };
    aPlay = action("aPlay", QStringLiteral("player_play"), tr("Odtwarzanie (Spacja)"));
    aPause = action("aPause", QStringLiteral("player_pause"), tr("Pauza (Spacja)"));
    aStop = action("aStop", QStringLiteral("player_stop"), tr("Stop"));
    ToolBar2->addSeparator();
    strip->addWidget(ToolBar2);

    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    fill(Panel3, kPanelGrey);
    Panel3->installEventFilter(this);
    strip->addWidget(Panel3, 1);
    Panel4 = new QFrame(Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    fill(Panel4, kBarColour);
    // Panel3 has no final height yet; the event filter corrects the bar's height when the layout
    // resizes the panel.
    setBarWidth(1);

    TimerAVI = new QTimer(this);
    TimerAVI->setObjectName(QStringLiteral("TimerAVI"));
    TimerAVI->setInterval(100);
    timerStart = new QTimer(this);
    timerStart->setObjectName(QStringLiteral("timerStart"));
    timerStart->setInterval(200);
    connect(TimerAVI, &QTimer::timeout, this, &TForm_Player::TimerAVI_OnTimer);
    connect(timerStart, &QTimer::timeout, this, &TForm_Player::timerStartTimer);
    connect(aPlay, &QAction::triggered, this, &TForm_Player::aPlayExecute);
    connect(aPause, &QAction::triggered, this, &TForm_Player::aPauseExecute);
    connect(aStop, &QAction::triggered, this, &TForm_Player::aStopExecute);
    UpdatePlayerActions();
}

TForm_Player::~TForm_Player()
{
    // The player goes before the picture it draws into.
    if (MP) {
        MP->stop();
        delete MP;
        MP = nullptr;
    }
}

void TForm_Player::createPlayer()
{
    // Made at the first film only: loading the media backend costs start-up time that most runs never use.
    MP = new QMediaPlayer(this);
    MP->setObjectName(QStringLiteral("MP"));
    m_scene = new QGraphicsScene(this);
    m_video = new QGraphicsVideoItem;
    m_scene->addItem(m_video);
    m_view = new QGraphicsView(m_scene, Panel1);
    m_view->setObjectName(QStringLiteral("FilmView"));
    m_view->setFrameShape(QFrame::NoFrame);
    // Puts the scene's origin in the view's top left corner, where the video item lies, instead of
    // centring the scene.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setBackgroundBrush(kPanelGrey);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setInteractive(false);
    Panel1->layout()->addWidget(m_view);
    MP->setVideoOutput(m_video);
    // Connected once, since the player is kept for later films and closeFilm only takes its source
    // away.
    connect(MP, &QMediaPlayer::errorOccurred, this, &TForm_Player::mediaError);
    connect(MP, &QMediaPlayer::mediaStatusChanged, this, &TForm_Player::mediaStatusChanged);
}

// A visible window is closed first: show() would send it no new show event, so the new film would
// not be opened. The close also stops the old film.
void TForm_Player::Play(const QString &path, const QString &title)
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

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored, and must not start the film again.
void TForm_Player::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_Player::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// On a resize of Panel3 the bar keeps its width and takes the new height. Returning true for a
// tooltip event ends it before the button sees it.
bool TForm_Player::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel3 && event->type() == QEvent::Resize)
        setBarWidth(Panel4->width());
    else if (event->type() == QEvent::ToolTip && watched != Panel3)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm_Player::FormShow()
{
    setWindowTitle(filmTitle);
    setBarWidth(1);
    UpdatePlayerActions();
    // The window paints itself before the film is opened.
    timerStart->start();
}

void TForm_Player::FormClose()
{
    // Still active if the window closes within the first 200 ms; it must not open the film
    // afterwards.
    timerStart->stop();
    TimerAVI->stop();
    closeFilm();
}

void TForm_Player::closeFilm()
{
    if (!MP)
        return;
    MP->stop();
    // Without a source in between, the same film set again would not be opened anew (after a codec installation,
    // or at the next showing).
    MP->setSource(QUrl());
}

void TForm_Player::timerStartTimer()
{
    // The timer repeats and OpenAndPlay runs an event loop: left active, it would fire in there
    // and open the film a second time.
    timerStart->stop();
    if (OpenAndPlay())
        UpdatePlayerActions();
    else
        close();
}

// Returns true with the film playing and TimerAVI active, false when the window should close.
// After a format error a successful codec installation starts the whole attempt again by
// recursion, which can lead to the same offer once more.
bool TForm_Player::OpenAndPlay()
{
    if (!MP)
        createPlayer();
    // Qt's FFmpeg backend crashes when it is given an audio output while the system has no audio device; without
    // one the film plays silently.
    const bool audioDevice = !QMediaDevices::defaultAudioOutput().isNull();
    if (audioDevice && !m_audio) {
        m_audio = new QAudioOutput(this);
        MP->setAudioOutput(m_audio);
    } else if (!audioDevice && m_audio) {
        MP->setAudioOutput(nullptr);
        delete m_audio;
        m_audio = nullptr;
    }

    // Until m_opening is cleared, mediaError stores a failure for this method to report instead of
    // showing it itself.
    m_opening = true;
    m_error = QMediaPlayer::NoError;
    m_errorText.clear();
    MP->setSource(QUrl::fromLocalFile(filmPath));
    waitForMedia();
    // The window can be closed while waitForMedia runs its event loop; then nothing is played or
    // reported.
    const bool closedMeanwhile = !isVisible();
    if (m_error == QMediaPlayer::NoError && !closedMeanwhile) {
        // Set before TimerAVI_OnTimer, which works out the bar from it. TimerAVI is not active
        // yet, so that call cannot stop the film.
        filmLength = qMax<qint64>(0, MP->duration());
        TimerAVI_OnTimer();
        FitWindowToFilm();
        // Starting can fail at once too, so m_error is tested again before the film counts as
        // running.
        MP->play();
        if (m_error == QMediaPlayer::NoError) {
            m_opening = false;
            TimerAVI->start();
            return true;
        }
    }
    m_opening = false;
    // Copied before closeFilm(), whose calls to the player could let mediaError overwrite the
    // members.
    const QMediaPlayer::Error error = m_error;
    const QString text = m_errorText;
    closeFilm();
    if (closedMeanwhile || error == QMediaPlayer::NoError)
        return false;
    // The backend's word for a stream it has no decoder for.
    if (error == QMediaPlayer::FormatError)
        return OfferCodecInstall() && OpenAndPlay();
    m_context.seams.messages->showMessage(tr("Błąd ") + QString::number(int(error)) + QLatin1Char('\n') + text);
    return false;
}

// Returns when loading ends, an error arrives or kOpenTimeoutMs has passed. A timeout leaves
// m_error untouched, so OpenAndPlay goes on as after a success.
void TForm_Player::waitForMedia()
{
    const auto loading = [this] {
        return m_error == QMediaPlayer::NoError && MP->mediaStatus() == QMediaPlayer::LoadingMedia;
    };
    // The outcome may already be settled inside setSource(); its signals would then be past, and
    // the loop would wait for the guard timer.
    if (!loading())
        return;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The local loop is the context object, so the connection ends with it and the captured
    // references cannot outlive this call.
    connect(MP, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
        if (!loading())
            loop.quit();
    });
    connect(MP, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    guard.start(kOpenTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TForm_Player::mediaError(QMediaPlayer::Error error, const QString &text)
{
    if (error == QMediaPlayer::NoError)
        return;
    qCWarning(lcPlayer) << "media error" << error << text;
    m_error = error;
    m_errorText = text;
    // During opening OpenAndPlay reports the stored error; a hidden window has no film to report
    // on.
    if (m_opening || !isVisible())
        return;
    // A failure while playing ends the film like a failed start; not from inside the player's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, error, text] {
            // The window may have closed between the signal and this queued call, for example
            // through an earlier queued failure.
            if (!isVisible())
                return;
            m_context.seams.messages->showMessage(tr("Błąd ") + QString::number(int(error)) + QLatin1Char('\n') + text);
            close();
        },
        Qt::QueuedConnection);
}

void TForm_Player::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    // The end is reported by the backend; a position equal to the length is not always reached.
    if (status == QMediaPlayer::EndOfMedia && !m_opening && isVisible())
        aStopExecute();
}

// Hides QWidget::frameSize(): here it is the size of the film's picture, not of the window. The
// metadata's resolution comes first, the video item's native size second; an invalid QSize means
// no video or no known size.
QSize TForm_Player::frameSize() const
{
    if (!MP || !MP->hasVideo())
        return QSize();
    QSize size = MP->metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.isEmpty() && m_video)
        size = m_video->nativeSize().toSize();
    return size.isEmpty() ? QSize() : size;
}

void TForm_Player::FitWindowToFilm()
{
    const QSize frame = frameSize();
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QSize decoration = frameGeometry().size() - size();
    const QSize chrome = decoration + QSize(0, Panel2->height());
    const QRect outer = player::FittedWindow(frame, chrome, screen->availableGeometry());
    // setFixedSize() counts without the window frame, move() with it. A decoration of 8 by 38 and
    // an outer size of 648 by 538 give a client area of 640 by 500, of which Panel2 takes 16 in
    // height.
    setFixedSize(outer.size() - decoration);
    move(outer.topLeft());
    if (m_video) {
        m_video->setSize(QSizeF(frame));
        m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(frame)));
    }
}

void TForm_Player::TimerAVI_OnTimer()
{
    filmPosition = MP ? MP->position() : 0;
    progressPercent = player::ProgressPercent(filmPosition, filmLength);
    setBarWidth(player::BarWidth(Panel3->width(), progressPercent));
    // Ends the film by position, beside the backend's own report. The isActive() test prevents
    // endless recursion, because aStopExecute stops the timer and then calls this method again.
    if (TimerAVI->isActive() && filmLength > 0 && filmPosition >= filmLength)
        aStopExecute();
}

void TForm_Player::setBarWidth(int width)
{
    // One pixel stays free at the left, above and below: a Panel3 height of 14 gives a bar of 12.
    // qMax covers a panel lower than 2 pixels.
    Panel4->setGeometry(1, 1, width, qMax(0, Panel3->height() - 2));
}

void TForm_Player::aPlayExecute()
{
    if (!MP)
        return;
    MP->play();
    TimerAVI->start();
    UpdatePlayerActions();
}

void TForm_Player::aPauseExecute()
{
    if (!MP)
        return;
    if (MP->playbackState() == QMediaPlayer::PlayingState)
        MP->pause();
    else if (MP->playbackState() == QMediaPlayer::PausedState)
        MP->play();
    // The state is read again after the call, so the timer follows what the player does and not
    // what was asked for.
    if (MP->playbackState() == QMediaPlayer::PlayingState)
        TimerAVI->start();
    else
        TimerAVI->stop();
    UpdatePlayerActions();
}

void TForm_Player::aStopExecute()
{
    // Stopping also rewinds to the start. Held paused there, the player keeps showing the first frame, where a
    // stopped one would leave the picture area empty.
    if (MP) {
        MP->stop();
        MP->pause();
    }
    TimerAVI->stop();
    TimerAVI_OnTimer();
    UpdatePlayerActions();
}

void TForm_Player::UpdatePlayerActions()
{
    // A paused film counts as not running, since its timer is off: Pause is then disabled and Play
    // resumes the film.
    const bool running = TimerAVI->isActive();
    aPlay->setEnabled(!running && filmLength != 0);
    aPause->setEnabled(running);
    aStop->setEnabled(running);
}

// programFolder has to end with a slash, as the name is appended directly: "tools/setup.exe" in
// the configuration becomes "setup.exe" in that folder. Returns false on refusal or a missing
// file, otherwise what runAndWait reports; only true makes OpenAndPlay try again.
bool TForm_Player::OfferCodecInstall()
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
