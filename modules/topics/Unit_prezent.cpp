/*
 * Shows a presentation one slide at a time, either as a page in WB or as a picture in Image1.
 * Start() sets the data folder and must run before LoadPresentation(), which opens sqlPrezentacja
 * and shows the first or the requested slide. From then on the query's current row is the state:
 * the two actions only move it, and its afterScroll signal redraws the slide, reports it and
 * updates the actions. Stop() detaches that signal and closes the query.
 */
#include "Unit_prezent.h"

#include "appcontext.h"
#include "contentfiles.h"
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"
#include "pagebrowser.h"
#include "shell.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

// Scales the picture to the panel less 8 pixels each way, keeping its proportions, and centres it.
// A 1600 by 900 picture in a panel of 808 by 608 gets the smaller factor, 0.5, so it becomes 800
// by 450 at (4, 79). Small pictures are enlarged too.
QRect FitPicture(QSize picture, QSize panel)
{
    // Avoids dividing by zero when the picture has no size.
    if (picture.isEmpty())
        return QRect((panel.width() - 80) / 2, (panel.height() - 60) / 2, 80, 60);
    const float s = std::min(float(panel.width() - 8) / float(picture.width()),
                             float(panel.height() - 8) / float(picture.height()));
    // The lower bounds of 80 and 60 win over the proportions in a very small panel.
    const int width = std::max(80, int(float(picture.width()) * s));
    const int height = std::max(60, int(float(picture.height()) * s));
    return QRect((panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

// Gives the part after the last slash, backslash or colon: "about:show/12" gives "12". With none
// of them each search returns -1, so the whole text comes back.
QString LinkCommandOf(const QUrl &url)
{
    const QString text = url.toString();
    const qsizetype cut = std::max(
        {text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':'))});
    return text.mid(cut + 1);
}

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(80, 60);
}

// Keeps the pointer, not a copy, so the image must live on until another one or null is set.
void PictureView::setPicture(const QImage *picture)
{
    m_picture = picture;
    update();
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture && !m_picture->isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretches the image over the whole widget; the right proportions come from the geometry
        // that FitPicture() worked out.
        painter.drawImage(rect(), *m_picture);
    }
}

TFrame_Prezent::TFrame_Prezent(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("TFrame_Prezent"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    aWstecz = new QAction(QIcon(QStringLiteral(":/art/arrow_left.png")), tr("Wstecz"), this);
    aWstecz->setObjectName(QStringLiteral("aWstecz"));
    aWstecz->setToolTip(tr("Poprzedni slajd"));
    aDalej = new QAction(QIcon(QStringLiteral(":/art/arrow_right.png")), tr("Dalej"), this);
    aDalej->setObjectName(QStringLiteral("aDalej"));
    aDalej->setToolTip(tr("Następny slajd"));
    SpeedButton1 = new QToolButton(ToolBar1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // The buttons take caption, icon and enabled state from their actions, so only the actions
    // need updating later.
    SpeedButton1->setDefaultAction(aWstecz);
    SpeedButton2 = new QToolButton(ToolBar1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setDefaultAction(aDalej);
    SpeedButton2->setLayoutDirection(Qt::RightToLeft); // the arrow right of the caption
    for (QToolButton *button : {SpeedButton1, SpeedButton2}) {
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedSize(120, 38);
        button->setFocusPolicy(Qt::NoFocus);
        ToolBar1->addWidget(button);
    }
    // At the top also while neither page nor picture is shown (a slide of an unknown type).
    layout->addWidget(ToolBar1, 0, Qt::AlignTop);
    connect(aWstecz, &QAction::triggered, this, &TFrame_Prezent::aWsteczExecute);
    connect(aDalej, &QAction::triggered, this, &TFrame_Prezent::aDalejExecute);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setMinimumSize(80, 60);
    // Neither panel has a layout for its child, so eventFilter() fits the child whenever its panel
    // is resized.
    Panel1->installEventFilter(this);
    WB = new PageBrowser(Panel1);
    WB->setObjectName(QStringLiteral("WB"));
    connect(WB, &PageBrowser::linkActivated, this, &TFrame_Prezent::WBBeforeNavigate2);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Kopiuj1 = PopupMenu1->addAction(tr("Kopiuj"));
    Kopiuj1->setObjectName(QStringLiteral("Kopiuj1"));
    ZaznaczWszystko1 = PopupMenu1->addAction(tr("Zaznacz wszystko"));
    ZaznaczWszystko1->setObjectName(QStringLiteral("ZaznaczWszystko1"));
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFrame_Prezent::PopupMenu1Popup);
    connect(Kopiuj1, &QAction::triggered, WB, &PageBrowser::CopySelection);
    connect(ZaznaczWszystko1, &QAction::triggered, WB, &PageBrowser::SelectAllText);
    WB->setPopupMenu(PopupMenu1);

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel3->setMinimumSize(80, 60);
    // Without this the white window colour set below would not be painted.
    Panel3->setAutoFillBackground(true);
    QPalette white = Panel3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel3->setPalette(white);
    Panel3->installEventFilter(this);
    Image1 = new PictureView(Panel3);
    Image1->setObjectName(QStringLiteral("Image1"));
    layout->addWidget(Panel1, 1);
    layout->addWidget(Panel3, 1);

    TimerPNG = new QTimer(this);
    TimerPNG->setObjectName(QStringLiteral("TimerPNG"));
    TimerPNG->setInterval(200);
    connect(TimerPNG, &QTimer::timeout, this, &TFrame_Prezent::TimerPNGTimer);

    sqlPrezentacja = queries::sqlPrezentacja(shell->database(), this);
    sqlQuery1 = queries::sqlQuery1(shell->database(), this);
    Panel1->hide();
    Panel3->hide();
}

TFrame_Prezent::~TFrame_Prezent() = default;

void TFrame_Prezent::Start()
{
    m_composer.Start();
    WB->browserPage()->ownNavigation = false;
    m_picture = QImage();
    Image1->setPicture(nullptr);
    // The folder name is appended directly, so programFolder() has to end in a separator.
    dataFolder = m_shell->programFolder() + QStringLiteral("dane/");
    Panel1->hide();
    Panel3->hide();
    UpdateSlideActions();
}

void TFrame_Prezent::Stop()
{
    try {
        // Detached before closing, so that no row signal can draw a slide while the query goes
        // away.
        attachAfterScroll(false);
        sqlPrezentacja->close();
        m_composer.Stop();
        m_picture = QImage();
        Image1->setPicture(nullptr);
    } catch (...) {
        m_context.seams.messages->showMessage(QStringLiteral("blad przy TFrame_Prezent::Stop()"));
    }
}

// Returns the topic's name, or an empty string when the topic or the requested slide is not found.
// In the latter case the slide the query stands on is still shown.
QString TFrame_Prezent::LoadPresentation(const QString &module, int id, int slideId, const QString &newTitle,
                                         const QString &newPhrase)
{
    title = newTitle;
    phrase = newPhrase;
    slideFolder = dataFolder + module.toLower() + QLatin1Char('/');

    sqlQuery1->close();
    queries::setTopicName(sqlQuery1, module, id);
    sqlQuery1->open();
    QString name = sqlQuery1->isEmpty() ? QString() : sqlQuery1->asString(QStringLiteral("NAZWA"));
    sqlQuery1->close();

    queries::setSlideRange(sqlQuery1, module, id);
    sqlQuery1->open();
    minKolej = sqlQuery1->asInteger(QStringLiteral("MIN"));
    maxKolej = sqlQuery1->asInteger(QStringLiteral("MAX"));
    sqlQuery1->close();

    // open() and locate() move the current row. With the signal attached they would draw passing
    // slides and report them to trackSlide; instead, ShowSlide() is called once below, when the
    // row is settled.
    attachAfterScroll(false);
    sqlPrezentacja->close();
    queries::setSlides(sqlPrezentacja, module, id);
    sqlPrezentacja->open();

    // An ID of 0 asks for no particular slide and leaves the query where open() put it.
    if (slideId != 0 && !sqlPrezentacja->locate(QStringLiteral("ID"), slideId)) {
        name.clear();
        QApplication::beep();
        m_context.seams.messages->showMessage(tr("Nie odnaleziono slajdu ID=") + QString::number(slideId));
    }

    attachAfterScroll(true);
    ShowSlide();
    UpdateSlideActions();
    NotifyPresentationWindow();
    return name;
}

void TFrame_Prezent::attachAfterScroll(bool attach)
{
    // Guards against a second connection, which would draw each slide twice per move.
    if (attach == m_afterScrollAttached)
        return;
    if (attach)
        connect(sqlPrezentacja, &FbQuery::afterScroll, this, &TFrame_Prezent::sqlPrezentacjaAfterScroll);
    else
        disconnect(sqlPrezentacja, &FbQuery::afterScroll, this, &TFrame_Prezent::sqlPrezentacjaAfterScroll);
    m_afterScrollAttached = attach;
}

// Compares the current KOLEJ with the range read at loading: in a range of 1 to 5, slide 1 allows
// only forward and slide 5 only back. With no open slide both actions are off.
void TFrame_Prezent::UpdateSlideActions()
{
    const bool open = sqlPrezentacja->isOpen() && !sqlPrezentacja->isEmpty();
    const int kolej = open ? sqlPrezentacja->asInteger(QStringLiteral("KOLEJ")) : 0;
    aWstecz->setEnabled(open && kolej > minKolej);
    aDalej->setEnabled(open && kolej < maxKolej);
}

void TFrame_Prezent::aWsteczExecute()
{
    sqlPrezentacja->prior();
}

void TFrame_Prezent::aDalejExecute()
{
    sqlPrezentacja->next();
}

void TFrame_Prezent::sqlPrezentacjaAfterScroll()
{
    ShowSlide();
    if (trackSlide)
        trackSlide(sqlPrezentacja->asInteger(QStringLiteral("MASTERID")),
                   sqlPrezentacja->asInteger(QStringLiteral("KOLEJ")));
    UpdateSlideActions();
    NotifyPresentationWindow();
}

// Hides both panels first, so a slide of an unknown type leaves neither visible.
void TFrame_Prezent::ShowSlide()
{
    slideType = sqlPrezentacja->isOpen() ? sqlPrezentacja->asString(QStringLiteral("TYP")) : QString();
    Panel1->hide();
    Panel3->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds back painting until the new panel is filled, so the change is not seen in steps.
    setUpdatesEnabled(false);
    // A redraw still waiting from a resize belongs to the slide being left.
    TimerPNG->stop();
    // An empty type counts as HTML, which also covers the case of no open query.
    if (slideType.isEmpty() || slideType == QLatin1String("HTML"))
        ShowHtmlSlide();
    else if (slideType == QLatin1String("PNG"))
        ShowPictureSlide();
    else
        m_context.seams.messages->showMessage(tr("Nieznany typ slajdu: '") + slideType + QLatin1Char('\''));
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    ShowSlideStatus();
}

void TFrame_Prezent::ShowHtmlSlide()
{
    Panel1->show();
    // The folder goes into the page as a URL path: spaces and letters beyond ASCII percent-encoded, so that binding
    // one-letter words ("C:/Moje i Twoje") can never break a picture's address.
    // No presentation loaded yet (the highlight cleared before any was shown): an empty slide.
    const QString text = sqlPrezentacja->isOpen() ? sqlPrezentacja->asString(QStringLiteral("TRESC")) : QString();
    m_composer.ComposeSlidePage(text, phrase, QString::fromLatin1(QUrl::toPercentEncoding(slideFolder, "/")));
    WB->LoadPageIntoBrowser(m_composer.pageLines);
}

void TFrame_Prezent::ShowPictureSlide()
{
    const QString path = slideFolder + sqlPrezentacja->asString(QStringLiteral("PLIK"));
    Panel3->show();
    // The resolved path is used for reading, while the message names the path as the content gives
    // it.
    const QString file = resolveContentPath(path);
    if (!QFileInfo::exists(file)) {
        m_context.seams.messages->showMessage(tr("Brak pliku: '") + path + QLatin1Char('\''));
        return;
    }
    m_picture = QImage(file);
    DrawPicture();
}

// Fits to the panel's present size; if the layout resizes the panel afterwards, the resize event
// leads back here through the timer.
void TFrame_Prezent::DrawPicture()
{
    Image1->setGeometry(FitPicture(m_picture.size(), Panel3->size()));
    Image1->setPicture(&m_picture);
    ++m_redraws;
}

void TFrame_Prezent::TimerPNGTimer()
{
    TimerPNG->stop();
    if (hasPicture())
        DrawPicture();
}

bool TFrame_Prezent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == Panel1) {
            // In a panel of 800 by 600 the browser becomes 802 by 602 at (-2, -2): its top and
            // left edges are cut off by two pixels, and its right and bottom edges meet the
            // panel's.
            WB->setGeometry(-2, -2, Panel1->width() + 2, Panel1->height() + 2);
        } else if (watched == Panel3 && hasPicture()) {
            // Restarting the 200 ms wait on each resize means that dragging a border rescales the
            // picture once, after the last change.
            TimerPNG->stop();
            TimerPNG->start();
        }
    }
    // The event is passed on, so the panel still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TFrame_Prezent::ShowSlideStatus()
{
    if (!showsStatus)
        return;
    const bool any = sqlPrezentacja->isOpen() && !sqlPrezentacja->isEmpty();
    const QString number = any ? QString::number(sqlPrezentacja->asInteger(QStringLiteral("KOLEJ"))) : QString();
    // Reads like "Title;  Slajd 3 z 12": the first number is the slide's KOLEJ, the second the
    // count of records. Without a slide the first is left blank.
    m_shell->ShowStatus(title + QStringLiteral(";  Slajd ") + number + QStringLiteral(" z ") +
                        QString::number(sqlPrezentacja->recordCount()));
}

// Composes the current slide again with an empty phrase; the query does not move, so trackSlide is
// not called.
void TFrame_Prezent::ClearHighlight()
{
    phrase.clear();
    ShowSlide();
}

void TFrame_Prezent::WBBeforeNavigate2(const QUrl &url)
{
    if (!suppressLinks)
        m_shell->RunLinkCommand(LinkCommandOf(url));
}

void TFrame_Prezent::PopupMenu1Popup()
{
    // Checked each time the menu opens, as the selection may have changed since.
    Kopiuj1->setEnabled(WB->HasSelection());
}

void TFrame_Prezent::NotifyPresentationWindow()
{
    if (slideChanged)
        slideChanged();
}

} // namespace kolva
