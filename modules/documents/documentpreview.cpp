/*
 * Shows one page picture in a scrollable, zoomable viewport with a tool bar below it. The decoded
 * picture is kept at full size, while a child widget's geometry holds the zoomed size and offset
 * and its bitmap is a scaled copy. A zoom request goes through the slider, whose change resizes
 * that widget at once and leaves the smooth scaling to a short timer. Scroll bars are derived from
 * the geometry and written quietly, so only moves of the bars themselves travel back to the
 * picture. An event filter on the child controls gathers pointer, focus, key, paint and resize
 * events, while wheel steps have to be passed in by a caller.
 */
#include "documentpreview.h"

#include "previewgeometry.h"

#include <QLocale>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva {

namespace {

// Wheel and arrow steps are in pixels, zoom steps in percentage points of the picture's full size.
constexpr int kWheelStep = 20;
constexpr int kZoomStep = 10;
constexpr int kFocusMarkWidth = 2;

QToolButton *toolButton(QToolBar *bar, const char *name, const QString &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    // Without a focus policy a click on the button leaves the keyboard focus where it was, so the
    // arrow keys go on working on the page.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// Sets a scroll bar quietly: only the user's moves (and the wheel) move the picture.
void setBar(QScrollBar *bar, int minimum, const preview::ScrollRange &range)
{
    // Without the blocker, setting the value would emit valueChanged, and the scroll handlers
    // would move the picture that these numbers were just taken from.
    const QSignalBlocker quiet(bar);
    // The bar's position runs up to the last place where a whole page still fits, as in a page-sized scroll bar.
    bar->setRange(minimum, qMax(minimum, range.maximum - range.page + 1));
    bar->setPageStep(qMax(1, range.page));
    // Comes after the range because a slider clamps its value to the range in force: a position of
    // 60 set while the maximum was still 40 would end up as 40.
    bar->setValue(range.position);
}

// Gives a null image when the file is missing or can't be decoded; showPicture turns that into its
// false result.
QImage decodePicture(const QString &file)
{
    QImageReader reader(file);
    // Orientation data stored in the file is ignored, so the page appears as its pixels are laid
    // out.
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull())
        return picture;
    // One format the scaler handles fast; a page without transparency needs no alpha.
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

} // namespace

PreviewImage::PreviewImage(QWidget *parent)
    : QWidget(parent)
{}

// An empty pixmap is valid here and makes the widget paint nothing.
void PreviewImage::setBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    update();
}

void PreviewImage::paintEvent(QPaintEvent *)
{
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    // Drawing into the whole rectangle stretches the bitmap to the widget's present size. Right
    // after a zoom the previous bitmap therefore fills the new size, a little coarse, until the
    // timer delivers one scaled to fit.
    painter.drawPixmap(rect(), m_bitmap);
}

DocumentPreview::DocumentPreview(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    viewportFrame = new QFrame(this);
    viewportFrame->setObjectName(QStringLiteral("viewportFrame"));
    viewportFrame->setFrameShape(QFrame::Box);
    viewportFrame->setLineWidth(1);
    // Only the frame itself, not the frames inside it.
    viewportFrame->setStyleSheet(QStringLiteral("#%1 { border: 1px solid #7A7A7A; }").arg(viewportFrame->objectName()));
    auto *grid = new QGridLayout(viewportFrame);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    viewportArea = new QWidget(viewportFrame);
    viewportArea->setObjectName(QStringLiteral("viewportArea"));
    viewportArea->setAutoFillBackground(true);
    QPalette grey = viewportArea->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    viewportArea->setPalette(grey);
    // Tracking delivers moves with no button held, which the event filter needs to know where the
    // pointer rests. The tool bar and its controls have it too, so that leaving the page for them
    // is noticed.
    viewportArea->setMouseTracking(true);
    viewportArea->setMinimumSize(1, 1);
    // Reached with Tab only: a click on the page zooms, and clears the focus as it always did.
    viewportArea->setFocusPolicy(Qt::TabFocus);
    viewportArea->setAccessibleName(tr("Podgląd dokumentu"));
    // Belongs to no layout: its geometry is set by hand in placeImage and is the one record of
    // where the page lies and how large it is drawn.
    image = new PreviewImage(viewportArea);
    image->setObjectName(QStringLiteral("image"));
    image->setMouseTracking(true);
    image->setGeometry(0, 0, 0, 0);
    verticalBar = new QScrollBar(Qt::Vertical, viewportFrame);
    verticalBar->setObjectName(QStringLiteral("verticalBar"));
    verticalBar->setFixedWidth(preview::kBar);
    verticalBar->setFocusPolicy(Qt::NoFocus);
    // The same minimum that updateScrollBars passes for this bar; the horizontal one starts at 0.
    verticalBar->setMinimum(1);
    verticalBar->setAccessibleName(tr("Przewijanie pionowe"));
    horizontalBarRow = new QWidget(viewportFrame);
    horizontalBarRow->setObjectName(QStringLiteral("horizontalBarRow"));
    horizontalBarRow->setFixedHeight(preview::kBar);
    auto *strip = new QHBoxLayout(horizontalBarRow);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    horizontalBar = new QScrollBar(Qt::Horizontal, horizontalBarRow);
    horizontalBar->setObjectName(QStringLiteral("horizontalBar"));
    horizontalBar->setFocusPolicy(Qt::NoFocus);
    horizontalBar->setAccessibleName(tr("Przewijanie poziome"));
    scrollCorner = new QWidget(horizontalBarRow);
    scrollCorner->setObjectName(QStringLiteral("scrollCorner"));
    scrollCorner->setFixedSize(preview::kBar, preview::kBar);
    strip->addWidget(horizontalBar, 1);
    strip->addWidget(scrollCorner);
    grid->addWidget(viewportArea, 0, 0);
    grid->addWidget(verticalBar, 0, 1);
    grid->addWidget(horizontalBarRow, 1, 0, 1, 2);
    // The viewport takes all room the bars leave, also while the vertical bar is hidden.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    layout->addWidget(viewportFrame, 1);

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setFixedHeight(26);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMouseTracking(true);
    magnifierPlusButton = toolButton(toolBar, "btnLupaPlus", QStringLiteral(":/art/lupa_plus.png"));
    magnifierPlusButton->setCheckable(true);
    magnifierPlusButton->setToolTip(tr("Kliknięcie obrazu powiększa"));
    magnifierPlusButton->setAccessibleName(magnifierPlusButton->toolTip());
    magnifierMinusButton = toolButton(toolBar, "btnLupaMinus", QStringLiteral(":/art/lupa_minus.png"));
    magnifierMinusButton->setCheckable(true);
    magnifierMinusButton->setToolTip(tr("Kliknięcie obrazu pomniejsza"));
    magnifierMinusButton->setAccessibleName(magnifierMinusButton->toolTip());
    toolBar->addSeparator();
    zoomOutButton = toolButton(toolBar, "btnPodgladMinus", QStringLiteral(":/art/zoom_out.png"));
    zoomOutButton->setAccessibleName(tr("Pomniejsz"));
    zoomSlider = new QSlider(Qt::Horizontal, toolBar);
    zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    zoomSlider->setRange(preview::kMinZoom, preview::kMaxZoom);
    // Set before valueChanged is connected, so nothing is zoomed while the preview is still being
    // built. The label's first text is written separately for the same reason.
    zoomSlider->setValue(20);
    zoomSlider->setSingleStep(5);
    zoomSlider->setPageStep(10);
    zoomSlider->setTickPosition(QSlider::TicksBelow);
    zoomSlider->setTickInterval(5);
    zoomSlider->setFocusPolicy(Qt::ClickFocus);
    zoomSlider->setFixedSize(75, 22);
    zoomSlider->setAccessibleName(tr("Powiększenie"));
    toolBar->addWidget(zoomSlider);
    zoomInButton = toolButton(toolBar, "btnPodgladPlus", QStringLiteral(":/art/zoom_in.png"));
    zoomInButton->setAccessibleName(tr("Powiększ"));
    toolBar->addSeparator();
    zoomLabel = new QLabel(QStringLiteral("20%"), toolBar);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel->setFixedSize(40, 22);
    zoomLabel->setAlignment(Qt::AlignCenter);
    zoomLabel->setMouseTracking(true);
    toolBar->addWidget(zoomLabel);
    documentName = new QLabel(toolBar);
    // Plain text keeps a name that contains markup characters from being interpreted as rich text.
    documentName->setTextFormat(Qt::PlainText);
    documentName->setObjectName(QStringLiteral("documentName"));
    QFont bold = documentName->font();
    bold.setBold(true);
    documentName->setFont(bold);
    documentName->setMouseTracking(true);
    toolBar->addWidget(documentName);
    layout->addWidget(toolBar);

    renderTimer = new QTimer(this);
    renderTimer->setObjectName(QStringLiteral("renderTimer"));
    // Single shot, started by the first zoom change and not restarted by those that follow within
    // the 200 ms. A long drag of the slider thus gets a fresh scaling about every 200 ms instead
    // of none until it ends.
    renderTimer->setSingleShot(true);
    renderTimer->setInterval(200);

    // Active only while the preview is on screen; the window's other controls may have the focus.
    const auto zoomKey = [this](const char *name, const QList<QKeySequence> &keys, void (DocumentPreview::*zoom)()) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, zoom);
        return action;
    };
    // Ctrl with the equals key serves keyboards on which plus needs Shift. The keypad keys are
    // listed separately because they carry the keypad modifier.
    zoomInAction = zoomKey("zoomInAction",
                           {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                            QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
                           &DocumentPreview::zoomIn);
    zoomOutAction = zoomKey("zoomOutAction",
                            {QKeySequence(Qt::CTRL | Qt::Key_Minus),
                             QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))},
                            &DocumentPreview::zoomOut);
    fitAction = zoomKey("fitAction",
                        {QKeySequence(Qt::CTRL | Qt::Key_0),
                         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))},
                        &DocumentPreview::zoomToFit);

    // The casts give the list one element type, as the controls are of different classes. The
    // filter is in place before the first layout, so the viewport's first resize is caught as
    // well.
    for (QObject *watched :
         {static_cast<QObject *>(image), static_cast<QObject *>(viewportArea), static_cast<QObject *>(zoomSlider),
          static_cast<QObject *>(toolBar), static_cast<QObject *>(zoomLabel), static_cast<QObject *>(documentName),
          static_cast<QObject *>(viewportFrame)})
        watched->installEventFilter(this);
    for (QToolButton *button : {magnifierPlusButton, magnifierMinusButton, zoomOutButton, zoomInButton}) {
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }

    // Connected to clicked, which setChecked doesn't emit, so the two handlers can set both
    // buttons without calling each other.
    connect(magnifierPlusButton, &QToolButton::clicked, this, &DocumentPreview::chooseMagnifierPlus);
    connect(magnifierMinusButton, &QToolButton::clicked, this, &DocumentPreview::chooseMagnifierMinus);
    connect(zoomInButton, &QToolButton::clicked, this, &DocumentPreview::zoomIn);
    connect(zoomOutButton, &QToolButton::clicked, this, &DocumentPreview::zoomOut);
    connect(zoomSlider, &QSlider::valueChanged, this, &DocumentPreview::zoomChanged);
    connect(horizontalBar, &QScrollBar::valueChanged, this, &DocumentPreview::horizontalScrolled);
    connect(verticalBar, &QScrollBar::valueChanged, this, &DocumentPreview::verticalScrolled);
    connect(renderTimer, &QTimer::timeout, this, &DocumentPreview::renderAfterZoom);

    // Gives the pair its starting state; before this neither button is checked and the page has no
    // magnifier cursor.
    chooseMagnifierPlus();
}

// The slider is the only store of the zoom level, so a change made by any route has to go through
// it.
int DocumentPreview::zoom() const
{
    return zoomSlider->value();
}

bool DocumentPreview::plusMode() const
{
    return magnifierPlusButton->isChecked();
}

QSize DocumentPreview::viewport() const
{
    return viewportArea->size();
}

// The old picture is dropped first, so two full-size pages needn't be in memory together. Fitting
// must come before rendering because the bitmap is scaled to the size that fitting gives the
// widget. The name is set even when decoding fails, and the result is then false.
bool DocumentPreview::showPicture(const QString &file, const QString &name)
{
    releasePicture();
    previewPicture = decodePicture(file);
    fitPreview();
    renderPreview();
    documentName->setText(name);
    return !previewPicture.isNull();
}

// Drops both the full picture and the scaled copy but leaves zoom and geometry alone. A render
// timer still running then finds a null picture and just clears the bitmap again.
void DocumentPreview::releasePicture()
{
    previewPicture = QImage();
    image->setBitmap(QPixmap());
}

void DocumentPreview::fitPreview()
{
    {
        // The slider emits only when its value changes, so a new picture that fits at the same
        // zoom would otherwise keep the old geometry. Blocking the signal and calling zoomChanged
        // directly gives exactly one update in either case.
        const QSignalBlocker quiet(zoomSlider);
        zoomSlider->setValue(preview::fitZoom(previewPicture.width(), viewport().width()));
    }
    zoomChanged();
    // A page too tall for the viewport starts at its top margin instead of wherever zooming about
    // the anchor left it.
    if (image->height() > viewport().height() - preview::kBar)
        placeImage(QRect(QPoint(image->x(), preview::kMargin), image->size()));
}

// Applies the slider's value to the page. The anchor, under the pointer or at the viewport's
// centre, is worked out from the old geometry, so it must be computed before the page is placed;
// the bars read the new geometry and so come last.
void DocumentPreview::zoomChanged()
{
    const int percent = zoom();
    const QSize size = preview::zoomedSize(previewPicture.size(), percent);
    const QPoint anchor =
        preview::zoomAnchor(mouseOverPreview, QPoint(lastMouseX, lastMouseY), image->geometry(), viewport());
    placeImage(preview::zoom(image->geometry(), size, anchor, viewport()));
    // An active timer is left running, not restarted, so steady zooming can't put off the smooth
    // rendering for ever.
    if (!renderTimer->isActive())
        renderTimer->start();
    zoomLabel->setText(QLocale().toString(percent) + QLocale().percent());
    zoomInButton->setEnabled(percent < preview::kMaxZoom);
    zoomOutButton->setEnabled(percent > preview::kMinZoom);
    updateScrollBars();
}

void DocumentPreview::placeImage(QRect rect)
{
    image->setGeometry(rect);
}

void DocumentPreview::updateScrollBars()
{
    const QRect bounds = image->geometry();
    const preview::ScrollRange horizontal = preview::scrollRangeFor(bounds.width(), viewport().width(), bounds.left());
    setBar(horizontalBar, 0, horizontal);
    horizontalBarRow->setVisible(horizontal.shown);
    const preview::ScrollRange vertical = preview::scrollRangeFor(bounds.height(), viewport().height(), bounds.top());
    setBar(verticalBar, 1, vertical);
    verticalBar->setVisible(vertical.shown);
}

// Keeps the zoom and only pulls the offset back within bounds. Showing or hiding a bar changes the
// viewport's size in turn, which leads here again through the event filter.
void DocumentPreview::viewportResized()
{
    placeImage(QRect(preview::clampOffset(image->pos(), image->size(), viewport()), image->size()));
    updateScrollBars();
}

// Scales from the full picture each time, never from the bitmap on screen, so repeated zooming
// doesn't add up losses.
void DocumentPreview::renderPreview()
{
    const QSize size = image->size();
    if (previewPicture.isNull() || size.isEmpty()) {
        image->setBitmap(QPixmap());
        return;
    }
    // The widget's size already carries the proportions, so the ratio is ignored to get exactly
    // that many pixels. At full size the picture is used as it is.
    const QImage scaled = size == previewPicture.size()
                              ? previewPicture
                              : previewPicture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image->setBitmap(QPixmap::fromImage(scaled));
}

void DocumentPreview::renderAfterZoom()
{
    renderTimer->stop();
    renderPreview();
}

void DocumentPreview::chooseMagnifierPlus()
{
    // A click on a checkable button toggles it, so clicking the magnifier already chosen would
    // switch it off; setting both states here keeps exactly one on.
    magnifierPlusButton->setChecked(true);
    magnifierMinusButton->setChecked(false);
    image->setCursor(QCursor(QPixmap(QStringLiteral(":/art/cur_lupa_plus.png")), 13, 13));
}

void DocumentPreview::chooseMagnifierMinus()
{
    magnifierPlusButton->setChecked(false);
    magnifierMinusButton->setChecked(true);
    image->setCursor(QCursor(QPixmap(QStringLiteral(":/art/cur_lupa_minus.png")), 13, 13));
}

void DocumentPreview::setZoom(int percent)
{
    // A value equal to the present one emits nothing, so a step past either limit leaves the page
    // and the timer untouched.
    zoomSlider->setValue(preview::boundZoom(percent));
}

// The pointer may rest over the page while a key is pressed: the step still keeps the viewport's centre in place.
void DocumentPreview::zoomAboutCentre(int percent)
{
    // The slider's signal is handled within setValue, so zoomChanged sees the cleared flag; the
    // real one returns when the function ends.
    const QScopedValueRollback<bool> centre(mouseOverPreview, false);
    setZoom(percent);
}

void DocumentPreview::zoomIn()
{
    zoomAboutCentre(zoom() + kZoomStep);
}

void DocumentPreview::zoomOut()
{
    zoomAboutCentre(zoom() - kZoomStep);
}

void DocumentPreview::zoomToFit()
{
    const QScopedValueRollback<bool> centre(mouseOverPreview, false);
    fitPreview();
}

// Moves the page as the scroll bars would, a wheel step for an arrow and a viewport less the bar for a page, but
// never further than the 8-pixel margin; a page smaller than the viewport stays centred.
bool DocumentPreview::scrollByKey(const QKeyEvent *key)
{
    // The keypad flag is let through so that the keypad's arrows work too. With Ctrl, Shift or Alt
    // the key isn't taken and goes on to its usual handling.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QSize view = viewport();
    const QRect bounds = image->geometry();
    const int page = std::max(kWheelStep, view.height() - preview::kBar);
    QPoint offset = bounds.topLeft();
    switch (key->key()) {
    case Qt::Key_Left:
        // The offset is that of the page, so looking further left means moving the page right,
        // hence the plus; the other directions follow the same rule.
        offset.rx() += kWheelStep;
        break;
    case Qt::Key_Right:
        offset.rx() -= kWheelStep;
        break;
    case Qt::Key_Up:
        offset.ry() += kWheelStep;
        break;
    case Qt::Key_Down:
        offset.ry() -= kWheelStep;
        break;
    case Qt::Key_PageUp:
        offset.ry() += page;
        break;
    case Qt::Key_PageDown:
        offset.ry() -= page;
        break;
    case Qt::Key_Home:
        offset.setY(preview::kMargin);
        break;
    case Qt::Key_End:
        // Puts the page's lower edge one margin above the viewport's. With a viewport 600 high, a
        // page of 1000 and a margin of 8, the top goes to -408 and the bottom to 592.
        offset.setY(view.height() - bounds.height() - preview::kMargin);
        break;
    default:
        return false;
    }
    placeImage(QRect(preview::clampOffset(offset, bounds.size(), view), bounds.size()));
    updateScrollBars();
    return true;
}

// A band in the highlight colour over the frame's line and margin round the viewport and its scroll bars.
void DocumentPreview::paintFocusMark()
{
    QPainter painter(viewportFrame);
    painter.setPen(QPen(viewportFrame->palette().color(QPalette::Highlight), kFocusMarkWidth));
    // A pen is centred on its path, so the rectangle is drawn in by half the pen's width. With a
    // width of 2 the inset is 1, and the band covers the outermost 2 pixels without being cut off.
    painter.drawRect(
        QRectF(viewportFrame->rect())
            .adjusted(kFocusMarkWidth / 2.0, kFocusMarkWidth / 2.0, -kFocusMarkWidth / 2.0, -kFocusMarkWidth / 2.0));
}

void DocumentPreview::imagePressed()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The pointer is normally over the page here, so unlike the buttons and shortcuts this zooms
    // about the point clicked.
    setZoom(zoom() + (plusMode() ? kZoomStep : -kZoomStep));
}

// Moves the page only and doesn't update the bars, since this bar's value is where the move came
// from.
void DocumentPreview::horizontalScrolled()
{
    placeImage(QRect(QPoint(preview::kBar - horizontalBar->value(), image->y()), image->size()));
}

void DocumentPreview::verticalScrolled()
{
    placeImage(QRect(QPoint(image->x(), preview::kBar - verticalBar->value()), image->size()));
}

void DocumentPreview::handleWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    // Takes the focus from the slider even when the pointer is elsewhere and the wheel then does
    // nothing more.
    if (zoomSlider->hasFocus())
        zoomSlider->clearFocus();
    if (!mouseOverPreview)
        return;
    if (modifiers & Qt::ControlModifier) {
        setZoom(zoom() + (delta >= 0 ? -kZoomStep : kZoomStep));
        return;
    }
    // Asks for the bar's own hidden state, set by updateScrollBars when the whole height fits, and
    // not whether it is on screen at the moment.
    if (verticalBar->isHidden())
        return;
    // Down only while the bar is short of its end (its last place less one).
    const int end = verticalBar->maximum() - 1;
    // The bar isn't blocked here, so its signal moves the page through verticalScrolled. With a
    // maximum of 71 the end is 70: from 60 a step down asks for 80 and is clamped to 71, while
    // from 70 nothing happens.
    if (delta > 0)
        verticalBar->setValue(verticalBar->value() - kWheelStep);
    else if (verticalBar->value() < end)
        verticalBar->setValue(verticalBar->value() + kWheelStep);
}

void DocumentPreview::trackPointerOver(QObject *control)
{
    mouseOverPreview = control == viewportArea || control == image;
}

bool DocumentPreview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == image) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Kept in the page's own coordinates. Moves over the grey area round it still count as
            // over the preview but leave the last position as it was.
            lastMouseX = pos.x();
            lastMouseY = pos.y();
        }
        trackPointerOver(watched);
        break;
    case QEvent::MouseButtonPress:
        if (watched == image) {
            imagePressed();
            // The press is used up here and doesn't reach the image widget.
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A quick second click is one more zoom step, as every press is.
        if (watched == image) {
            imagePressed();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Once the slider has the focus, its changes zoom about the viewport's centre and not
        // about the pointer's last place on the page.
        if (watched == zoomSlider)
            mouseOverPreview = false;
        // The focus mark is painted on the frame, not on the viewport that holds the focus, so the
        // frame has to be repainted both when focus comes and when it goes.
        if (watched == viewportArea)
            viewportFrame->update();
        break;
    case QEvent::FocusOut:
        if (watched == viewportArea)
            viewportFrame->update();
        break;
    case QEvent::KeyPress:
        if (watched == viewportArea && scrollByKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::Paint:
        // Drawn over the frame's own line, so the frame paints first.
        if (watched == viewportFrame && viewportArea->hasFocus()) {
            // Calling event directly bypasses the filter, so this doesn't recurse. The cast is
            // needed because event is public in QObject but protected in the widget class.
            // Returning true afterwards stops the frame from painting again over the mark.
            static_cast<QObject *>(viewportFrame)->event(event);
            paintFocusMark();
            return true;
        }
        break;
    case QEvent::Resize:
        if (watched == viewportArea)
            viewportResized();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kolva
