#pragma once

#include "linkthrottle.h"
#include "pagecomposer.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QMenu;
class QPainter;
class QTimer;
class QToolBar;
class QToolButton;

namespace kolva {

struct AppContext;
class FbQuery;
class PageBrowser;
class Shell;

// Where a picture of size picture goes in a panel of size panel: scaled up or down to the panel less 8 pixels,
// proportions kept, centred; never smaller than 80 x 60.
QRect fitPicture(QSize picture, QSize panel);

// The link command a navigation stands for: the address's part after its last "/", "\" or ":".
QString linkCommandOf(const QUrl &url);

// The keyboard focus on a control that paints itself: a band in the highlight colour inside its edge.
void drawFocusMark(QPainter &painter, const QRect &rect, const QPalette &palette);

// Draws the held picture scaled into its whole area.
class PictureView : public QWidget
{
public:
    explicit PictureView(QWidget *parent);
    void setPicture(const QImage *picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *m_picture = nullptr;
};

// Shows one presentation slide by slide: HTML slides composed into pages, picture slides fitted to the panel.
class PresentationFrame : public QWidget
{
    Q_OBJECT
public:
    PresentationFrame(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~PresentationFrame() override;

    QToolBar *toolBar = nullptr;
    QToolButton *previousButton = nullptr;
    QToolButton *nextButton = nullptr;
    QAction *previousAction = nullptr;
    QAction *nextAction = nullptr;
    QFrame *pagePanel = nullptr;
    PageBrowser *browser = nullptr;
    QFrame *picturePanel = nullptr;
    PictureView *pictureView = nullptr;
    QTimer *pictureRedrawTimer = nullptr;
    QMenu *pageMenu = nullptr;
    QAction *copyAction = nullptr;
    QAction *selectAllAction = nullptr;
    FbQuery *slidesQuery = nullptr;
    FbQuery *slideRangeQuery = nullptr;

    QString dataFolder;
    QString slideFolder;
    int firstSlideOrder = 0;
    int lastSlideOrder = 0;
    QString phrase;
    QString title;
    QString slideType;
    bool suppressLinks = false;
    // The slide counter goes to the status bar only in the module windows.
    bool showsStatus = false;
    // What the status bar says about the slide shown: "<title>;  Slajd n z m".
    QString statusText() const { return m_status; }
    // Set by the owners that follow the slides: the presentation window and the search window.
    std::function<void()> slideChanged;
    std::function<void(int masterId, int slideOrder)> trackSlide;

    void start();
    void stop();
    // The presentation on show and its module ("PRAKTYK", "RADY"); 0 before one is loaded.
    int presentationId() const { return m_presentationId; }
    QString module() const { return m_module; }
    QString loadPresentation(const QString &module, int id, int slideId, const QString &title, const QString &phrase);
    void clearHighlight();
    void updateSlideActions();
    void showSlide();
    bool hasPicture() const { return !m_picture.isNull(); }
    int pictureRedraws() const { return m_redraws; }

    void showPreviousSlide();
    void showNextSlide();
    void slideChangedInQuery();
    void redrawPicture();
    void followLink(const QUrl &url);
    void updatePageMenu();

signals:
    // The last slide of a presentation not read before was shown.
    void presentationRead(const QString &module, int presentationId);
    // A slide has been put on show (any slide, also the same one again).
    void slideShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the keyboard is on the slide: in the page, or on the picture.
    bool slideHasFocus() const;
    void showHtmlSlide();
    void showPictureSlide();
    void drawPicture();
    QString slideStatus() const;
    void showSlideStatus();
    void showStatus(const QString &status);
    void notifyPresentationWindow();
    bool onLastSlide() const;
    // The learner has seen the last slide: the presentation counts as read in the learner's store.
    void recordProgress(const QString &module, int presentationId);
    // A page slide counts only once its page is on screen: one that hangs is neither the slide in the status bar
    // nor read.
    void pageShown();
    void attachAfterScroll(bool attach);

    AppContext &m_context;
    Shell *m_shell;
    PageComposer m_composer;
    LinkThrottle m_linkThrottle;
    QImage m_picture;
    int m_redraws = 0;
    bool m_afterScrollAttached = false;
    QString m_module;
    int m_presentationId = 0;
    QString m_status;
    bool m_waitingForPage = false;
    QString m_pageStatus;
    bool m_pageIsLast = false;
};

} // namespace kolva
