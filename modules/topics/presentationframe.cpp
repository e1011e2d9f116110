/*
 * Shows a presentation slide by slide from a query whose current row is the slide on show. The
 * arrow actions just move that row; the query's scroll signal then draws the slide, calls the
 * owners' callbacks and updates the arrows. HTML slides become pages in the browser, PNG slides
 * are scaled into a panel of their own, and the two panels take turns. A page's status text and
 * read mark wait until the browser reports the page as shown. start() has to come before
 * loadPresentation(), because it sets the data folder from which slide paths are built.
 */
#include "presentationframe.h"

#include "appcontext.h"
#include "contentfiles.h"
#include "contentqueries.h"
#include "dberror.h"
#include "fbdatabase.h"
#include "learnerstore.h"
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

// A 1600 x 1200 picture in an 808 x 608 panel gets scale 0.5, so 800 x 600 at (4, 4). The minimum
// is applied to each side on its own, so a very flat picture loses its proportions: 1600 x 100 in
// the same panel would be 800 x 50 and becomes 800 x 60.
QRect fitPicture(QSize picture, QSize panel)
{
    // Also keeps a zero width or height out of the divisions below.
    if (picture.isEmpty())
        return QRect((panel.width() - 80) / 2, (panel.height() - 60) / 2, 80, 60);
    const float s = std::min(float(panel.width() - 8) / float(picture.width()),
                             float(panel.height() - 8) / float(picture.height()));
    const int width = std::max(80, int(float(picture.width()) * s));
    const int height = std::max(60, int(float(picture.height()) * s));
    return QRect((panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

QString linkCommandOf(const QUrl &url)
{
    const QString text = url.toString();
    // lastIndexOf gives -1 for a missing character, so with none of the three the cut + 1 is 0 and
    // the whole text is the command. "about:abc" gives "abc"; an address that ends in "/" gives an
    // empty command.
    const qsizetype cut = std::max(
        {text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':'))});
    return text.mid(cut + 1);
}

void drawFocusMark(QPainter &painter, const QRect &rect, const QPalette &palette)
{
    constexpr int width = 2;
    painter.save();
    painter.setPen(QPen(palette.color(QPalette::Highlight), width));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on the line it draws, so the rectangle shrinks by half the pen width on
    // each side: with width 2 it moves in by 1 pixel and the whole band stays inside rect.
    painter.drawRect(QRectF(rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    painter.restore();
}

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(80, 60);
}

// The picture is not copied: the caller has to keep it alive until another one or null is set. The
// repaint is asked for even when the pointer is the same, because the image behind it may have
// changed.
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
        // Stretches to the widget without regard to proportions; those come from the geometry that
        // fitPicture() worked out.
        painter.drawImage(rect(), *m_picture);
    }
}

PresentationFrame::PresentationFrame(AppContext &context, Shell *shell, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_shell(shell)
    , m_linkThrottle(*context.seams.clock)
{
    setObjectName(QStringLiteral("PresentationFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(32, 32));
    previousAction = new QAction(QIcon(QStringLiteral(":/art/arrow_left.png")), tr("Wstecz"), this);
    previousAction->setObjectName(QStringLiteral("previousAction"));
    previousAction->setToolTip(tr("Poprzedni slajd"));
    nextAction = new QAction(QIcon(QStringLiteral(":/art/arrow_right.png")), tr("Dalej"), this);
    nextAction->setObjectName(QStringLiteral("nextAction"));
    nextAction->setToolTip(tr("Następny slajd"));
    previousButton = new QToolButton(toolBar);
    previousButton->setObjectName(QStringLiteral("previousButton"));
    previousButton->setDefaultAction(previousAction);
    nextButton = new QToolButton(toolBar);
    nextButton->setObjectName(QStringLiteral("nextButton"));
    nextButton->setDefaultAction(nextAction);
    nextButton->setLayoutDirection(Qt::RightToLeft); // the arrow right of the caption
    for (QToolButton *button : {previousButton, nextButton}) {
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedSize(120, 38);
        // A click on an arrow leaves the keyboard on the slide, where showSlide() looks for it.
        button->setFocusPolicy(Qt::NoFocus);
        toolBar->addWidget(button);
    }
    // At the top also while neither page nor picture is shown (a slide of an unknown type).
    layout->addWidget(toolBar, 0, Qt::AlignTop);
    connect(previousAction, &QAction::triggered, this, &PresentationFrame::showPreviousSlide);
    connect(nextAction, &QAction::triggered, this, &PresentationFrame::showNextSlide);

    pagePanel = new QFrame(this);
    pagePanel->setObjectName(QStringLiteral("pagePanel"));
    pagePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    pagePanel->setMinimumSize(80, 60);
    // The browser is in no layout: the filter sizes it whenever this panel is resized.
    pagePanel->installEventFilter(this);
    browser = new PageBrowser(pagePanel);
    browser->setObjectName(QStringLiteral("browser"));
    connect(browser, &PageBrowser::linkActivated, this, &PresentationFrame::followLink);
    connect(browser, &PageBrowser::pageShown, this, &PresentationFrame::pageShown);
    connect(browser, &PageBrowser::unresponsivePageStopped, this,
            [this] { m_context.seams.messages->showMessage(unresponsivePageMessage()); });
    pageMenu = new QMenu(this);
    pageMenu->setObjectName(QStringLiteral("pageMenu"));
    copyAction = pageMenu->addAction(tr("Kopiuj"));
    copyAction->setObjectName(QStringLiteral("copyAction"));
    selectAllAction = pageMenu->addAction(tr("Zaznacz wszystko"));
    selectAllAction->setObjectName(QStringLiteral("selectAllAction"));
    connect(pageMenu, &QMenu::aboutToShow, this, &PresentationFrame::updatePageMenu);
    connect(copyAction, &QAction::triggered, browser, &PageBrowser::copySelection);
    connect(selectAllAction, &QAction::triggered, browser, &PageBrowser::selectAllText);
    browser->setPopupMenu(pageMenu);

    picturePanel = new QFrame(this);
    picturePanel->setObjectName(QStringLiteral("picturePanel"));
    picturePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    picturePanel->setMinimumSize(80, 60);
    picturePanel->setAutoFillBackground(true);
    QPalette white = picturePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    picturePanel->setPalette(white);
    // The filter paints the focus mark on this panel and rescales the picture after a resize.
    picturePanel->installEventFilter(this);
    // A picture slide takes the focus as a page does, so that the slide keys go on working from it.
    picturePanel->setFocusPolicy(Qt::TabFocus);
    picturePanel->setAccessibleName(tr("Slajd"));
    pictureView = new PictureView(picturePanel);
    pictureView->setObjectName(QStringLiteral("pictureView"));
    layout->addWidget(pagePanel, 1);
    layout->addWidget(picturePanel, 1);

    pictureRedrawTimer = new QTimer(this);
    pictureRedrawTimer->setObjectName(QStringLiteral("pictureRedrawTimer"));
    pictureRedrawTimer->setInterval(200);
    connect(pictureRedrawTimer, &QTimer::timeout, this, &PresentationFrame::redrawPicture);

    slidesQuery = queries::slides(shell->database(), this);
    slideRangeQuery = queries::slideRange(shell->database(), this);
    // Neither panel shows until showSlide() knows the slide's type.
    pagePanel->hide();
    picturePanel->hide();
}

PresentationFrame::~PresentationFrame() = default;

void PresentationFrame::start()
{
    m_composer.start();
    browser->browserPage()->ownNavigation = false;
    m_picture = QImage();
    pictureView->setPicture(nullptr);
    dataFolder = m_shell->programFolder() + QStringLiteral("dane/");
    pagePanel->hide();
    picturePanel->hide();
    updateSlideActions();
}

void PresentationFrame::stop()
{
    try {
        // The handler goes before the query closes, so that closing cannot draw a slide through a
        // scroll signal.
        attachAfterScroll(false);
        slidesQuery->close();
        m_composer.stop();
        m_picture = QImage();
        pictureView->setPicture(nullptr);
    } catch (...) {
        // The wording users and their support know from every version; only the text is old, not the code.
        m_context.seams.messages->showMessage(QStringLiteral("blad przy TFrame_Prezent::Stop()"));
    }
}

// Returns the topic's name, or an empty string when there is no such topic or the wanted slide was
// not found. In the second case the user is told, and the presentation is still put on show.
// slideId 0 asks for no particular slide.
QString PresentationFrame::loadPresentation(const QString &module, int id, int slideId, const QString &newTitle,
                                            const QString &newPhrase)
{
    title = newTitle;
    phrase = newPhrase;
    m_module = module;
    m_presentationId = id;
    // The folder is the module's name in lower case: "PRAKTYK" gives "dane/praktyk/" below the
    // program folder. The closing slash matters, since file names are appended directly.
    slideFolder = dataFolder + module.toLower() + QLatin1Char('/');

    slideRangeQuery->close();
    queries::setTopicName(slideRangeQuery, module, id);
    slideRangeQuery->open();
    QString name = slideRangeQuery->isEmpty() ? QString() : slideRangeQuery->asString(QStringLiteral("NAZWA"));
    slideRangeQuery->close();

    // The same query object serves the name and then the range, so it is closed before its text is
    // replaced.
    queries::setSlideRange(slideRangeQuery, module, id);
    slideRangeQuery->open();
    firstSlideOrder = slideRangeQuery->asInteger(QStringLiteral("MIN"));
    lastSlideOrder = slideRangeQuery->asInteger(QStringLiteral("MAX"));
    slideRangeQuery->close();

    // Opening the query and locating a slide both move the row. With the handler detached neither
    // draws anything, and the slide is shown once, by the call below.
    attachAfterScroll(false);
    slidesQuery->close();
    queries::setSlides(slidesQuery, module, id);
    slidesQuery->open();

    if (slideId != 0 && !slidesQuery->locate(QStringLiteral("ID"), slideId)) {
        name.clear();
        QApplication::beep();
        m_context.seams.messages->showMessage(tr("Nie odnaleziono slajdu ID=") + QString::number(slideId));
    }

    attachAfterScroll(true);
    showSlide();
    updateSlideActions();
    // trackSlide is left out on loading; it is called when the row moves later.
    notifyPresentationWindow();
    return name;
}

void PresentationFrame::attachAfterScroll(bool attach)
{
    // A second connection would run slideChangedInQuery() twice for each move.
    if (attach == m_afterScrollAttached)
        return;
    if (attach)
        connect(slidesQuery, &FbQuery::afterScroll, this, &PresentationFrame::slideChangedInQuery);
    else
        disconnect(slidesQuery, &FbQuery::afterScroll, this, &PresentationFrame::slideChangedInQuery);
    m_afterScrollAttached = attach;
}

// Compares order values with the range read on loading, not row numbers, so gaps do no harm: with
// orders 2, 5 and 9, slide 2 has only "next", 5 has both and 9 only "previous". With no rows both
// are off.
void PresentationFrame::updateSlideActions()
{
    const bool open = slidesQuery->isOpen() && !slidesQuery->isEmpty();
    const int order = open ? slidesQuery->asInteger(QStringLiteral("KOLEJ")) : 0;
    previousAction->setEnabled(open && order > firstSlideOrder);
    nextAction->setEnabled(open && order < lastSlideOrder);
}

void PresentationFrame::showPreviousSlide()
{
    // Drawing follows from the query's afterScroll signal, so nothing else is called here.
    slidesQuery->prior();
}

void PresentationFrame::showNextSlide()
{
    slidesQuery->next();
}

void PresentationFrame::slideChangedInQuery()
{
    showSlide();
    // For slides, MASTERID is the id of the presentation they belong to, KOLEJ their place in it.
    if (trackSlide)
        trackSlide(slidesQuery->asInteger(QStringLiteral("MASTERID")), slidesQuery->asInteger(QStringLiteral("KOLEJ")));
    updateSlideActions();
    notifyPresentationWindow();
}

void PresentationFrame::showSlide()
{
    // An empty type counts as HTML, and so does a closed query, which leads to an empty page.
    slideType = slidesQuery->isOpen() ? slidesQuery->asString(QStringLiteral("TYP")) : QString();
    const bool html = slideType.isEmpty() || slideType == QLatin1String("HTML");
    const bool picture = slideType == QLatin1String("PNG");
    // The frame's updates are held while one panel takes the other's place, so that the switch does not flicker.
    // Letting them go repaints the whole frame: a page that follows a page, with nothing else changing, skips that.
    const bool holdUpdates = !html || pagePanel->isHidden();
    // Asked before any panel is shown or hidden, because hiding the focused one moves the focus
    // away.
    const bool keyboardOnSlide = slideHasFocus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (holdUpdates)
        setUpdatesEnabled(false);
    // A redraw still pending from a resize is dropped; a new picture is fitted to the current size
    // anyway.
    pictureRedrawTimer->stop();
    if (html)
        showHtmlSlide();
    else if (picture)
        showPictureSlide();
    else
        m_context.seams.messages->showMessage(tr("Nieznany typ slajdu: '") + slideType + QLatin1Char('\''));
    // The keyboard moves to the new slide before the other panel goes, which would send it out of the frame. Only
    // the panel of the other kind goes: a page that follows a page stays on screen until the next one is painted.
    if (keyboardOnSlide && (html || picture))
        (html ? static_cast<QWidget *>(browser) : picturePanel)->setFocus(Qt::OtherFocusReason);
    if (!html)
        pagePanel->hide();
    if (!picture)
        picturePanel->hide();
    if (holdUpdates)
        setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // With no row there is nothing to wait for: the empty page is neither counted nor given a
    // status later.
    m_waitingForPage = html && slidesQuery->isOpen() && !slidesQuery->isEmpty();
    if (m_waitingForPage) {
        // Status and last-slide answer are taken while the query stands on this slide, and used
        // when its page appears.
        m_pageStatus = slideStatus();
        m_pageIsLast = onLastSlide();
    } else {
        showSlideStatus();
        if (onLastSlide())
            recordProgress(m_module, m_presentationId);
    }
    emit slideShown();
}

void PresentationFrame::pageShown()
{
    // A page can be reported when none is awaited, for instance after a picture slide has replaced
    // it. Such a report must not bring back the old status or mark anything as read.
    if (!m_waitingForPage)
        return;
    m_waitingForPage = false;
    showStatus(m_pageStatus);
    if (m_pageIsLast)
        recordProgress(m_module, m_presentationId);
}

bool PresentationFrame::slideHasFocus() const
{
    const QWidget *focused = QApplication::focusWidget();
    // isAncestorOf() leaves out the panel itself, which is enough for pages because the focus is
    // given to the browser inside it.
    return focused && (focused == picturePanel || pagePanel->isAncestorOf(focused));
}

bool PresentationFrame::onLastSlide() const
{
    // Goes by row, not by KOLEJ: row 7 of 7 is the last, whatever its order value.
    return slidesQuery->isOpen() && !slidesQuery->isEmpty() && slidesQuery->recNo() == slidesQuery->recordCount();
}

void PresentationFrame::recordProgress(const QString &module, int presentationId)
{
    LearnerStore *learner = m_context.learner;
    if (!learner || module.isEmpty())
        return;
    // A presentation already read keeps its first entry, and presentationRead is not emitted
    // again.
    if (learner->isPresentationRead(module, presentationId))
        return;
    // The signal goes out only if the store reports success, so listeners never hear of a mark
    // that was not made.
    if (learner->markPresentationRead(module, presentationId, m_context.seams.clock->now()))
        emit presentationRead(module, presentationId);
}

void PresentationFrame::showHtmlSlide()
{
    pagePanel->show();
    // The folder goes into the page as a URL path: spaces and letters beyond ASCII percent-encoded, so that binding
    // one-letter words ("C:/Moje i Twoje") can never break a picture's address.
    // No presentation loaded yet (the highlight cleared before any was shown): an empty slide.
    const QString text = slidesQuery->isOpen() ? slidesQuery->asString(QStringLiteral("TRESC")) : QString();
    // The slash is exempt from encoding so that the path keeps its parts: "C:/Moje i Twoje/"
    // becomes "C%3A/Moje%20i%20Twoje/". An empty phrase is how clearHighlight() asks for a page
    // without marks.
    m_composer.composeSlidePage(text, phrase, QString::fromLatin1(QUrl::toPercentEncoding(slideFolder, "/")));
    browser->loadPage(m_composer.pageLines);
}

void PresentationFrame::showPictureSlide()
{
    const QString path = slideFolder + slidesQuery->asString(QStringLiteral("PLIK"));
    picturePanel->show();
    const QString file = resolveContentPath(path);
    // What the slide named is read only when it is a plain file in the module's folder.
    const ContentFileState state = contentFileState(file, slideFolder);
    // QImage is also null when the file cannot be decoded, which the last message below relies on.
    m_picture = state == ContentFileState::Usable ? QImage(file) : QImage();
    // No picture of an earlier slide stays on screen in place of this one.
    drawPicture();
    // Messages come after drawing, so the earlier picture is already replaced when one appears.
    // They quote the path built from the slide, not the resolved one.
    if (state == ContentFileState::Missing)
        m_context.seams.messages->showMessage(tr("Brak pliku: '") + path + QLatin1Char('\''));
    else if (state != ContentFileState::Usable)
        m_context.seams.messages->showMessage(refusedFileMessage(state, path));
    else if (m_picture.isNull())
        m_context.seams.messages->showMessage(tr("Nie można wyświetlić obrazu (uszkodzony albo za duży): '") + path +
                                              QLatin1Char('\''));
}

void PresentationFrame::drawPicture()
{
    // A null picture has an empty size, so the view shrinks to 80 x 60 and paints nothing.
    pictureView->setGeometry(fitPicture(m_picture.size(), picturePanel->size()));
    // The view points at the member itself, which lives as long as the frame; loading a new image
    // changes what it draws.
    pictureView->setPicture(&m_picture);
    ++m_redraws;
}

void PresentationFrame::redrawPicture()
{
    // The timer repeats by default, so it is stopped to make this a single redraw.
    pictureRedrawTimer->stop();
    if (hasPicture())
        drawPicture();
}

bool PresentationFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Painted before the panel draws its border, which the mark leaves alone.
    if (watched == picturePanel && event->type() == QEvent::Paint && picturePanel->hasFocus()) {
        QPainter painter(picturePanel);
        drawFocusMark(painter, picturePanel->rect().adjusted(1, 1, -1, -1), picturePanel->palette());
    }
    if (event->type() == QEvent::Resize) {
        if (watched == pagePanel) {
            // The browser starts 2 pixels outside the panel at the left and top and ends flush at
            // the right and bottom: in a 400 x 300 panel it covers x from -2 to 399 and y from -2
            // to 299.
            browser->setGeometry(-2, -2, pagePanel->width() + 2, pagePanel->height() + 2);
        } else if (watched == picturePanel && hasPicture()) {
            // Each resize restarts the 200 ms wait, so dragging the window's edge rescales the
            // picture once the size has settled, not at every step.
            pictureRedrawTimer->stop();
            pictureRedrawTimer->start();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The number is the slide's order value, the total is the row count: title "Temat", order 3 and 7
// rows give "Temat;  Slajd 3 z 7".
QString PresentationFrame::slideStatus() const
{
    const bool any = slidesQuery->isOpen() && !slidesQuery->isEmpty();
    const QString number = any ? QString::number(slidesQuery->asInteger(QStringLiteral("KOLEJ"))) : QString();
    return title + QStringLiteral(";  Slajd ") + number + QStringLiteral(" z ") +
           QString::number(slidesQuery->recordCount());
}

void PresentationFrame::showSlideStatus()
{
    showStatus(slideStatus());
}

void PresentationFrame::showStatus(const QString &status)
{
    if (!showsStatus)
        return;
    // Kept even when the frame is hidden, so that statusText() can supply it later.
    m_status = status;
    // A module starting behind another page keeps its status until its page is shown.
    if (isVisible())
        m_shell->showStatus(m_status);
}

// Puts the same slide on show again without the phrase, so a page is composed and awaited anew and
// slideShown is emitted once more. The row does not move, and trackSlide is not called.
void PresentationFrame::clearHighlight()
{
    phrase.clear();
    showSlide();
}

void PresentationFrame::followLink(const QUrl &url)
{
    // The throttle is asked second, so suppressed links never reach it.
    if (!suppressLinks && m_linkThrottle.allow())
        m_shell->runLinkCommand(linkCommandOf(url));
}

void PresentationFrame::updatePageMenu()
{
    copyAction->setEnabled(browser->hasSelection());
}

void PresentationFrame::notifyPresentationWindow()
{
    // The callback is optional: without an owner that follows the slides it stays empty, and
    // calling it would throw.
    if (slideChanged)
        slideChanged();
}

} // namespace kolva
