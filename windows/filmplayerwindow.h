#pragma once

#include <QMediaPlayer>
#include <QWidget>

class QAction;
class QAudioOutput;
class QFrame;
class QGraphicsScene;
class QGraphicsVideoItem;
class QGraphicsView;
class QTimer;
class QToolBar;

namespace kolva {

struct AppContext;

// Chooses the media backend the films are played with, unless the environment names one. Call it before the
// application object exists.
void selectMediaBackend();

// The film player: shows a film from the content folder at its own frame size, with a progress bar and play, pause
// and stop buttons; rewinds at the end; offers the codec installer when the film cannot be decoded.
class FilmPlayerWindow : public QWidget
{
    Q_OBJECT
public:
    FilmPlayerWindow(AppContext &context, QWidget *parent = nullptr);
    ~FilmPlayerWindow() override;

    QString filmPath;
    QString filmTitle;
    qint64 filmLength = 0; // milliseconds
    qint64 filmPosition = 0;
    float progressPercent = 0.0f;

    QFrame *pictureArea = nullptr; // the picture area
    QFrame *controlBar = nullptr; // the bottom strip
    QToolBar *toolBar = nullptr;
    QFrame *progressTrack = nullptr; // the frame of the progress bar
    QFrame *progressBar = nullptr; // the progress bar
    QAction *playAction = nullptr;
    QAction *pauseAction = nullptr;
    QAction *stopAction = nullptr;
    QTimer *positionTimer = nullptr;
    QTimer *startTimer = nullptr;
    QMediaPlayer *player = nullptr; // made at the first film

    // Sets the film and shows the window, modal to the whole program; playing starts shortly after. Returns at once.
    void play(const QString &path, const QString &title);

    void prepareShow();
    void closeFilmWindow();
    void startFilm();
    void showPosition();
    void playFilm();
    void pauseFilm();
    void stopFilm();
    bool openAndPlay();
    void fitWindowToFilm();
    void updatePlayerActions();
    bool offerCodecInstall();
    QString noDecoderMessage(const QString &filmPath);

    // The open film's frame size; empty for a file without a picture.
    QSize frameSize() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPlayer();
    void waitForMedia();
    void setBarWidth(int width);
    void mediaError(QMediaPlayer::Error error, const QString &text);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void closeFilm();

    AppContext &m_context;
    QGraphicsView *m_view = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsVideoItem *m_video = nullptr;
    QAudioOutput *m_audio = nullptr;
    QMediaPlayer::Error m_error = QMediaPlayer::NoError;
    QString m_errorText;
    bool m_opening = false;
};

} // namespace kolva
