#pragma once

#include "pagecomposer.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QMenu;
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
QRect FitPicture(QSize picture, QSize panel);

// The link command a navigation stands for: the address's part after its last "/", "\" or ":".
QString LinkCommandOf(const QUrl &url);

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
class TFrame_Prezent : public QWidget
{
    Q_OBJECT
public:
    TFrame_Prezent(AppContext &context, Shell *shell, QWidget *parent = nullptr);
    ~TFrame_Prezent() override;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QAction *aWstecz = nullptr;
    QAction *aDalej = nullptr;
    QFrame *Panel1 = nullptr;
    PageBrowser *WB = nullptr;
    QFrame *Panel3 = nullptr;
    PictureView *Image1 = nullptr;
    QTimer *TimerPNG = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Kopiuj1 = nullptr;
    QAction *ZaznaczWszystko1 = nullptr;
    FbQuery *sqlPrezentacja = nullptr;
    FbQuery *sqlQuery1 = nullptr;

    QString dataFolder;
    QString slideFolder;
    int minKolej = 0;
    int maxKolej = 0;
    QString phrase;
    QString title;
    QString slideType;
    bool suppressLinks = false;
    // The slide counter goes to the status bar only in the module windows.
    bool showsStatus = false;
    // Set by the owners that follow the slides: the presentation window and the search window.
    std::function<void()> slideChanged;
    std::function<void(int masterId, int kolej)> trackSlide;

    void Start();
    void Stop();
    QString LoadPresentation(const QString &module, int id, int slideId, const QString &title, const QString &phrase);
    void ClearHighlight();
    void UpdateSlideActions();
    void ShowSlide();
    bool hasPicture() const { return !m_picture.isNull(); }
    int pictureRedraws() const { return m_redraws; }

    void aWsteczExecute();
    void aDalejExecute();
    void sqlPrezentacjaAfterScroll();
    void TimerPNGTimer();
    void WBBeforeNavigate2(const QUrl &url);
    void PopupMenu1Popup();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowHtmlSlide();
    void ShowPictureSlide();
    void DrawPicture();
    void ShowSlideStatus();
    void NotifyPresentationWindow();
    void attachAfterScroll(bool attach);

    AppContext &m_context;
    Shell *m_shell;
    PageComposer m_composer;
    QImage m_picture;
    int m_redraws = 0;
    bool m_afterScrollAttached = false;
};

} // namespace kolva
